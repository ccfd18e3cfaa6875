// Menus: the items, the main menu of a form and the pop-up menu.
//
// The items are kept here (caption, shortcut, check mark, visibility ...);
// Qt's menus only show them. Shortcuts are the layer's own: a form passes
// every key press to its main menu, which finds the first item in menu
// order with that shortcut, hidden ones included, and runs it when it is
// enabled. Qt never sees the shortcuts, so it cannot drop those of hidden
// items.
#pragma once

#include "platform/vcl/Controls.h"

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class TCustomImageList;
class TMenu;

// A key with its shift state: the virtual key code in the low byte and
// these bits for Shift, Ctrl and Alt.
using TShortCut = WORD;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

TShortCut ShortCut(WORD Key, TShiftState Shift);
// "Ctrl+Shift+Alt+F12", "Esc", "R", "Del", "Ctrl+Del" ...; 0 for a text
// that names no key.
TShortCut TextToShortCut(const AnsiString& Text);
AnsiString ShortCutToText(TShortCut ShortCut);

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    // Destroys the items it holds and leaves its parent.
    ~TMenuItem() override;

    // "&" marks the access letter; "-" makes the item a separator.
    AnsiString Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    // Checking a RadioItem unchecks the other radio items of its GroupIndex
    // under the same parent.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool on);
    BYTE GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(BYTE index) { groupIndex_ = index; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // A picture of the menu's Images; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    AnsiString Hint() const { return hint_; }
    void SetHint(const AnsiString& hint);
    // The pictures of this item's own items, in place of the menu's Images;
    // none leaves them the menu's.
    TCustomImageList* SubMenuImages() const { return subMenuImages_; }
    void SetSubMenuImages(TCustomImageList* images);

    int Count() const { return static_cast<int>(items_.size()); }
    // nullptr outside 0 .. Count() - 1.
    TMenuItem* Items(int index) const;
    int IndexOf(const TMenuItem* item) const;
    // Adds the item (taken from its present parent) as the last one.
    void Add(TMenuItem* item);
    // Puts the item in at the index (clamped to 0 .. Count()).
    void Insert(int index, TMenuItem* item);
    // Takes the item at the index out; it is not destroyed. Ignored outside.
    void Delete(int index);
    TMenuItem* Parent() const { return parent_; }
    // The menu whose tree holds the item; nullptr while it hangs in none.
    TMenu* GetParentMenu() const;

    // The operator chose the item, or its submenu is about to open.
    TNotifyEvent OnClick;
    // Fires OnClick when the item is enabled.
    virtual void Click();

    // For the layer: the action that shows the item in its parent's menu,
    // and the menu of its items (made with the first item).
    QAction* Action() const;
    QMenu* SubMenu() const { return subMenu_.get(); }
    // The first item of this tree, in menu order, with the shortcut.
    TMenuItem* FindShortCut(TShortCut shortCut);
    // Shows the items again after a change of the menu's images.
    void ApplyLookDeep();

private:
    friend class TMenu;
    void ApplyLook();
    void Rebuild();
    void Unlink();
    void UncheckGroup();
    bool EventsAllowed() const;
    bool IsSeparator() const { return caption_ == "-"; }

    AnsiString caption_;
    AnsiString hint_;
    TShortCut shortCut_ = 0;
    bool checked_ = false;
    bool radioItem_ = false;
    BYTE groupIndex_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    int imageIndex_ = -1;
    TCustomImageList* subMenuImages_ = nullptr;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // for the root item of a menu
    std::vector<TMenuItem*> items_;
    std::unique_ptr<QAction> action_;
    std::unique_ptr<QMenu> subMenu_;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item: its items are the menu's top-level items.
    TMenuItem* Items() const { return items_.get(); }
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);

    // Runs the first item in menu order with the shortcut, when that item
    // and the items above it are enabled; true when an item ran.
    bool IsShortCut(TShortCut shortCut);

protected:
    friend class TMenuItem;
    // The root's items changed: the menu shows them again.
    virtual void RootChanged() {}

private:
    std::unique_ptr<TMenuItem> items_;
    TCustomImageList* images_ = nullptr;
};

// A form's menu bar (TForm::SetMenu). A top-level item with items fires
// its OnClick each time its menu is about to open.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    // For the layer: the bar that shows the menu.
    QMenuBar* Bar() const { return bar_.get(); }

protected:
    void RootChanged() override;

private:
    std::unique_ptr<QMenuBar> bar_;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // A right click on a control that names the menu opens it.
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool on) { autoPopup_ = on; }
    // The control that opened the menu last.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* component) { popupComponent_ = component; }
    // Fires OnPopup and opens the menu at the screen position; the chosen
    // item's OnClick runs from the event loop.
    void Popup(int X, int Y);
    TNotifyEvent OnPopup;

    // For the layer: whether the menu is open, and the Qt menu.
    bool Shown() const;
    QMenu* Menu() const;

private:
    bool autoPopup_ = true;
    TComponent* popupComponent_ = nullptr;
};
