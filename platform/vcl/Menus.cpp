/*
 * Keeps a tree of menu items and mirrors it into Qt actions and menus, and converts shortcuts
 * between key codes and text. Property setters store the value and push it to the item's action
 * through ApplyLook; changes to the tree go through Insert and Unlink, which refill the parent's
 * Qt menu through Rebuild, and at the root also tell the menu through RootChanged. Choices made in
 * Qt and shortcuts found by IsShortCut both end in Click, which fires OnClick. An item deletes the
 * items it still holds, and nothing is fired while the item or one of its owners is being
 * destroyed.
 */
#include "platform/vcl/Menus.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/QtDialogs.h"
#include "platform/win/WinApi.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <array>
#include <utility>

// --- Shortcuts -----------------------------------------------------------------------------

namespace {

struct KeyName {
    WORD Key;
    const char* Name;
};
// Names for keys other than letters, digits and function keys. Both directions of the conversion
// use this table, through KeyToText.
constexpr std::array<KeyName, 20> KeyNames{{
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"},   {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},  {VK_NEXT, "PgDn"},   {VK_END, "End"},      {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},       {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
    {VK_MULTIPLY, "*"},  {VK_ADD, "+"},       {VK_SUBTRACT, "-"},   {VK_DECIMAL, "."},    {VK_DIVIDE, "/"},
}};

AnsiString KeyToText(WORD key)
{
    // The virtual key codes of letters and digits equal their ASCII codes.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return AnsiString(std::string(1, static_cast<char>(key)));
    // F1 to F12: VK_F1 + 11 gives 11 + 1, "F12".
    if (key >= VK_F1 && key <= VK_F1 + 11)
        return "F" + AnsiString(std::to_string(key - VK_F1 + 1));
    for (const auto& k : KeyNames)
        if (k.Key == key)
            return k.Name;
    return AnsiString();
}

// Inverts KeyToText by trying each code of the low byte, so the two cannot disagree. Case is
// ignored; 0 means no key has that name, which is why the search starts at 1.
WORD TextToKey(const AnsiString& text)
{
    const AnsiString upper = text.UpperCase();
    for (WORD key = 1; key < 256; ++key) {
        const AnsiString name = KeyToText(key);
        if (!name.IsEmpty() && name.UpperCase() == upper)
            return key;
    }
    return 0;
}

}  // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    // The high byte is reserved for the shift bits, so a wider key code has no shortcut.
    if (Key & 0xFF00)
        return 0;
    TShortCut s = Key;
    if (Shift.Contains(ssShift))
        s |= scShift;
    if (Shift.Contains(ssCtrl))
        s |= scCtrl;
    if (Shift.Contains(ssAlt))
        s |= scAlt;
    return s;
}

// Strips prefixes in any order and case until a pass finds none, then looks up the rest.
// "Ctrl+Shift+Del" loses "Ctrl+" in the first pass and "Shift+" in the second; "Del" is 0x2E, so
// the result is 0x602E.
TShortCut TextToShortCut(const AnsiString& Text)
{
    static constexpr std::array<std::pair<const char*, TShortCut>, 3> Prefixes{
        {{"SHIFT+", scShift}, {"CTRL+", scCtrl}, {"ALT+", scAlt}}};
    std::string rest = Text.str();
    TShortCut shift = 0;
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : Prefixes) {
            const std::string p = prefix;
            // The size must be strictly greater, so something is left to name the key. "Ctrl++"
            // thus becomes Ctrl with the key "+".
            if (rest.size() > p.size() && AnsiString(rest.substr(0, p.size())).UpperCase() == AnsiString(p)) {
                shift |= bit;
                rest = rest.substr(p.size());
                found = true;
            }
        }
    }
    const WORD key = TextToKey(AnsiString(rest));
    // Without a known key the shift bits are dropped as well.
    return key == 0 ? 0 : static_cast<TShortCut>(key | shift);
}

// The prefixes come out in the fixed order Shift, Ctrl, Alt, whatever order a parsed text had:
// 0x602E gives "Shift+Ctrl+Del".
AnsiString ShortCutToText(TShortCut ShortCut)
{
    const AnsiString key = KeyToText(ShortCut & 0xFF);
    if (key.IsEmpty())
        return AnsiString();
    AnsiString text;
    if (ShortCut & scShift)
        text += "Shift+";
    if (ShortCut & scCtrl)
        text += "Ctrl+";
    if (ShortCut & scAlt)
        text += "Alt+";
    return text + key;
}

// --- TMenuItem -------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), action_(std::make_unique<QAction>())
{
    QObject::connect(action_.get(), &QAction::triggered, [this] {
        // OnClick may delete this item. The action goes with it and clears the pointer, which
        // tells whether members may still be used afterwards.
        QPointer<QAction> alive(action_.get());
        CallGuarded([this] { Click(); });
        if (alive)
            ApplyLook();  // Qt toggled its own check mark; ours is the one shown
    });
}

TMenuItem::~TMenuItem()
{
    // Comes before the items are deleted: each of them unlinks itself from this one, and Unlink
    // skips the rebuild of a parent that is being destroyed.
    BeginDestroy();
    while (!items_.empty())
        delete items_.back();  // leaves items_ and its owner's list
    Unlink();
}

// Takes the item out of its parent's list without destroying it; does nothing for an item that has
// no parent.
void TMenuItem::Unlink()
{
    if (!parent_)
        return;
    TMenuItem* parent = parent_;
    std::erase(parent->items_, this);
    parent_ = nullptr;
    if (!parent->Destroying())
        parent->Rebuild();
}

// An item with a submenu is shown by that submenu's own action, and action_ is then out of use.
// The submenu stays once made, even when its last item is taken out.
QAction* TMenuItem::Action() const { return subMenu_ ? subMenu_->menuAction() : action_.get(); }

// Only the root item has menu_ set, so the search climbs to the top first.
TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->menu_;
}

void TMenuItem::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    ApplyLook();
}

void TMenuItem::SetShortCut(TShortCut shortCut)
{
    shortCut_ = shortCut;
    ApplyLook();
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    // Unchecking does not touch the group, so a group may have no checked item.
    if (checked && radioItem_)
        UncheckGroup();
    ApplyLook();
}

void TMenuItem::SetRadioItem(bool on)
{
    radioItem_ = on;
    // An item that was checked before it became a radio item takes over the group now.
    if (on && checked_)
        UncheckGroup();
    ApplyLook();
}

// A group is the radio items with the same groupIndex_ under one parent; an item without a parent
// has no group.
void TMenuItem::UncheckGroup()
{
    if (!parent_)
        return;
    for (TMenuItem* sibling : parent_->items_)
        if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_ && sibling->checked_) {
            sibling->checked_ = false;
            sibling->ApplyLook();
        }
}

void TMenuItem::SetVisible(bool visible)
{
    visible_ = visible;
    ApplyLook();
}

void TMenuItem::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    ApplyLook();
}

void TMenuItem::SetImageIndex(int index)
{
    imageIndex_ = index;
    ApplyLook();
}

void TMenuItem::SetHint(const AnsiString& hint)
{
    hint_ = hint;
    ApplyLook();
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item)
{
    // The root item of a menu belongs to that menu and cannot be moved into another item.
    if (!item || item == this || item->menu_)
        return;
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (p == item)
            return;  // an item cannot hold its own parents
    // Has to come before the clamp, because a move within the same parent shortens the list:
    // adding A again to A, B, C passes index 3, which becomes 2 once A is out, giving B, C, A.
    item->Unlink();
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    if (!subMenu_) {
        // The first item: this one opens a menu from now on.
        subMenu_ = std::make_unique<QMenu>();
        QObject::connect(subMenu_.get(), &QMenu::aboutToShow, [this] {
            if (EventsAllowed())
                CallGuarded([this] {
                    // The root of a pop-up menu reports to the menu's OnPopup, while an ordinary
                    // item gets its own OnClick before its submenu opens. The root of any other
                    // menu fires nothing.
                    if (auto* popup = dynamic_cast<TPopupMenu*>(menu_)) {
                        if (popup->OnPopup)
                            popup->OnPopup(popup);
                    } else if (!menu_) {
                        Click();
                    }
                });
        });
        // Action() has just switched to the submenu's action, which still lacks the caption and
        // the other properties. The parent must also be refilled, since it still shows the old
        // action.
        ApplyLook();
        if (parent_)
            parent_->Rebuild();
        else if (menu_)
            menu_->RootChanged();
    }
    // Pictures can come from the new parent or its menu, so the whole moved subtree is refreshed.
    item->ApplyLookDeep();
    Rebuild();
}

void TMenuItem::Delete(int index)
{
    if (TMenuItem* item = Items(index))
        item->Unlink();
}

// Checks only this item's own state; IsShortCut checks the items above it before it calls here. A
// hidden item can still fire.
void TMenuItem::Click()
{
    if (enabled_ && OnClick && EventsAllowed())
        OnClick(this);
}

// Searches depth first, each item before the items below it, and does not test the item it is
// called on.
TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut)
{
    // 0 is what items without a shortcut hold, so searching for it would match the first of them.
    if (shortCut == 0)
        return nullptr;
    for (TMenuItem* item : items_) {
        if (item->shortCut_ == shortCut)
            return item;
        if (TMenuItem* found = item->FindShortCut(shortCut))
            return found;
    }
    return nullptr;
}

// Follows the owners, not the parent items, so a form that is being destroyed silences the items
// it owns.
bool TMenuItem::EventsAllowed() const
{
    for (const TComponent* c = this; c; c = c->Owner())
        if (c->Destroying())
            return false;
    return true;
}

void TMenuItem::Rebuild()
{
    if (menu_)
        menu_->RootChanged();
    if (!subMenu_)
        return;
    // Removing an action does not delete it; the actions belong to the items. actions() returns a
    // copy of the list, so removing inside the loop is fine.
    for (QAction* a : subMenu_->actions())
        subMenu_->removeAction(a);
    for (TMenuItem* item : items_)
        subMenu_->addAction(item->Action());
}

void TMenuItem::ApplyLook()
{
    if (menu_)
        return;  // the root is not shown itself
    QAction* a = Action();
    // A separator is a line with no text: its caption "-" only marks it.
    QString text = IsSeparator() ? QString() : ToQString(caption_);
    // Qt shows the text after a tab in the shortcut column; no key is bound by it.
    if (shortCut_ != 0 && !IsSeparator())
        text += "\t" + ToQString(ShortCutToText(shortCut_));
    a->setText(text);
    a->setSeparator(IsSeparator());
    // A plain unchecked item is not checkable, so Qt does not put a check mark on it when it is
    // clicked.
    a->setCheckable(checked_ || radioItem_);
    a->setChecked(checked_);
    a->setVisible(visible_);
    a->setEnabled(enabled_);
    a->setToolTip(ToQString(hint_));
    a->setStatusTip(ToQString(hint_));
    QIcon icon;
    // The parent's SubMenuImages come first, then the Images of the menu. Without a picture the
    // icon stays null, which clears an earlier one.
    const TCustomImageList* images = parent_ ? parent_->subMenuImages_ : nullptr;
    if (!images)
        if (const TMenu* menu = GetParentMenu())
            images = menu->Images();
    if (images)
        if (const QImage* picture = images->Picture(imageIndex_))
            icon = QIcon(QPixmap::fromImage(*picture));
    a->setIcon(icon);
}

void TMenuItem::SetSubMenuImages(TCustomImageList* images)
{
    subMenuImages_ = images;
    // Going one level down is enough, since ApplyLook asks only the direct parent for these
    // pictures.
    for (TMenuItem* item : items_)
        item->ApplyLook();
}

void TMenuItem::ApplyLookDeep()
{
    ApplyLook();
    for (TMenuItem* item : items_)
        item->ApplyLookDeep();
}

// --- TMenu -------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr))
{
    // Marks the root item: ApplyLook then skips it, Insert refuses to move it, and GetParentMenu
    // finds this menu through it.
    items_->menu_ = this;
}

TMenu::~TMenu()
{
    BeginDestroy();
    // Deletes the whole item tree, since each item deletes the items it still holds.
    items_.reset();
}

void TMenu::SetImages(TCustomImageList* images)
{
    images_ = images;
    // Items at any depth may use these pictures, so the whole tree is refreshed.
    items_->ApplyLookDeep();
}

// Only the first match counts: when it or an item above it is disabled, a later item with the same
// shortcut is not tried. A match without an OnClick still returns true, so the key counts as used.
bool TMenu::IsShortCut(TShortCut shortCut)
{
    TMenuItem* item = items_->FindShortCut(shortCut);
    if (!item)
        return false;
    for (const TMenuItem* i = item; i && i != items_.get(); i = i->Parent())
        if (!i->Enabled())
            return false;
    CallGuarded([item] { item->Click(); });
    return true;
}

// --- TMainMenu -----------------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner), bar_(std::make_unique<QMenuBar>()) {}

TMainMenu::~TMainMenu()
{
    BeginDestroy();
    // A form that shows the menu goes on without it.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TForm* form = Screen->Forms(i); form->Menu() == this)
            form->SetMenu(nullptr);
    // The actions belong to the items, which outlive the bar: bar_ is destroyed before the TMenu
    // destructor deletes them.
    if (bar_)
        for (QAction* a : bar_->actions())
            bar_->removeAction(a);
}

// Refills the bar with the current actions of the top-level items, in order. Needed also when an
// item gets its first submenu, since its action is then a different one.
void TMainMenu::RootChanged()
{
    if (Destroying())
        return;
    for (QAction* a : bar_->actions())
        bar_->removeAction(a);
    for (int i = 0; i < Items()->Count(); ++i)
        bar_->addAction(Items()->Items(i)->Action());
}

// --- TPopupMenu --------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() { BeginDestroy(); }

// Null until the first item is inserted, because the Qt menu is made then.
QMenu* TPopupMenu::Menu() const { return Items()->SubMenu(); }

bool TPopupMenu::Shown() const { return Menu() && Menu()->isVisible(); }

void TPopupMenu::Popup(int X, int Y)
{
    if (!Menu()) {
        // Nothing to show; the program still hears of it.
        if (OnPopup)
            OnPopup(this);
        return;
    }
    // Returns at once without waiting for a choice. OnPopup is not called here because the menu's
    // aboutToShow signal, connected in Insert, fires it.
    Menu()->popup(QPoint(X, Y));
}
