// The builder of the main window's layout: reads the layout tables region
// by region and creates each component on the form with its design settings.
#include "app/MainFormLayout.h"

#include "app/Pictograms.h"
#include "app/XTreeView.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DdeServer.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The "Key=Value;Key" settings of a row.
class TSettings {
public:
    // Splits the text at semicolons and each piece at its first equals sign. "Min=0;Wrap" gives
    // Min the value "0" and Wrap an empty value. Spaces are kept, a repeated key keeps its last
    // value, and a null text leaves no settings.
    explicit TSettings(const char* text)
    {
        if (!text)
            return;
        std::string all(text);
        size_t start = 0;
        // The bound includes the end itself: the last piece sets start to size + 1, which ends the
        // loop. A closing semicolon yields one more, empty piece, which is skipped.
        while (start <= all.size()) {
            size_t end = all.find(';', start);
            if (end == std::string::npos)
                end = all.size();
            const std::string pair = all.substr(start, end - start);
            if (!pair.empty()) {
                const size_t eq = pair.find('=');
                // Without an equals sign eq is npos, so substr takes the whole piece as the key. A
                // value may itself contain equals signs, but no semicolon.
                values_[pair.substr(0, eq)] = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
            }
            start = end + 1;
        }
    }
    // Asking is also recording: the key counts as known from here on, whether or not the row has
    // it. CheckAllUsed depends on this, so every lookup has to pass through here.
    bool Has(const std::string& key)
    {
        used_.push_back(key);
        return values_.count(key) != 0;
    }
    // A missing key and a key without a value both give an empty string; callers that must tell
    // them apart call Has first.
    std::string Text(const std::string& key) { return Has(key) ? values_[key] : std::string(); }
    // Base 0 lets the table write decimal or hexadecimal: "24" is 24 and "0x18" is 24 too, while a
    // leading zero means octal, so "010" is 8. Missing or non-numeric text gives 0.
    int Number(const std::string& key) { return static_cast<int>(std::strtol(Text(key).c_str(), nullptr, 0)); }
    // Empty fields are kept, so "a,,b" gives three items. A missing key gives one empty item
    // rather than none, which is why ApplyItems tests Has beforehand.
    std::vector<std::string> List(const std::string& key)
    {
        std::vector<std::string> items;
        const std::string all = Text(key);
        size_t start = 0;
        while (start <= all.size()) {
            size_t end = all.find(',', start);
            if (end == std::string::npos)
                end = all.size();
            items.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return items;
    }
    // A key that no part of the builder asked for is a fault of the table.
    void CheckAllUsed(const char* name) const
    {
        // Meaningful only after the component is set up, since the lookups made there fill used_.
        // A key that is valid for another class is refused as well, because only that class's
        // branch asks for it.
        for (const auto& [key, value] : values_)
            if (std::find(used_.begin(), used_.end(), key) == used_.end())
                throw std::logic_error(std::string("layout: unknown setting ") + key + " of " + name);
    }

private:
    std::map<std::string, std::string> values_;
    // May hold repeated keys and keys the row lacks; only membership matters.
    std::vector<std::string> used_;
};

// Sees only components already created on the form, so a row can refer to earlier rows but not to
// later ones. A wrong name stops the build instead of yielding null.
TComponent* Find(TForm& form, const char* name)
{
    TComponent* c = form.FindComponent(name);
    if (!c)
        throw std::logic_error(std::string("layout: no component ") + name);
    return c;
}

// The cast accepts derived classes too: asking for TWinControl finds any windowed control of that
// name.
template <class T>
T* FindAs(TForm& form, const std::string& name)
{
    T* c = dynamic_cast<T*>(Find(form, name.c_str()));
    if (!c)
        throw std::logic_error("layout: " + name + " is of another class");
    return c;
}

// A row without a Parent sits directly on the form. A named parent must be a windowed control; a
// label, for example, cannot hold others.
TWinControl* ParentControl(TForm& form, const TLayoutRow& row)
{
    if (!row.Parent)
        return &form;
    auto* parent = dynamic_cast<TWinControl*>(Find(form, row.Parent));
    if (!parent)
        throw std::logic_error(std::string("layout: ") + row.Parent + " cannot hold " + row.Name);
    return parent;
}

// The parent may be a menu, which takes the item at its top level, or another item, which takes it
// into its submenu. With no Parent in the row both casts give null and the build stops.
void PutMenuItem(TForm& form, const TLayoutRow& row, TMenuItem* item)
{
    TComponent* parent = row.Parent ? Find(form, row.Parent) : nullptr;
    if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(item);
    else if (auto* parentItem = dynamic_cast<TMenuItem*>(parent))
        parentItem->Add(item);
    else
        throw std::logic_error(std::string("layout: menu item ") + row.Name + " has no menu");
    item->SetCaption(row.Caption ? row.Caption : row.Role);
    if (row.ShortCut) {
        const TShortCut shortCut = TextToShortCut(row.ShortCut);
        // TextToShortCut answers 0 for text it cannot read; without this test a misspelt key would
        // just leave the item without its shortcut.
        if (shortCut == 0)
            throw std::logic_error(std::string("layout: shortcut ") + row.ShortCut + " names no key");
        item->SetShortCut(shortCut);
    }
    // Only the low eight bits survive the cast, so groups must stay within 0 to 255. Group and
    // radio flag precede the tick because in the VCL ticking a radio item unticks the others of
    // its group.
    item->SetGroupIndex(static_cast<BYTE>(row.Group));
    item->SetRadioItem((row.State & lsRadioItem) != 0);
    item->SetChecked((row.State & lsTicked) != 0);
    item->SetImageIndex(row.ImageIndex);
    item->SetVisible((row.State & lsHidden) == 0);
    item->SetEnabled((row.State & lsDisabled) == 0);
}

// The form becomes the owner of each component, so it frees them and can find them by name.
// Parent, name and settings are given later. A new kind needs a case here and in IsLayoutKind.
TComponent* Create(TForm& form, const TLayoutRow& row)
{
    using K = TLayoutKind;
    switch (row.Kind) {
    case K::Panel: return new TPanel(&form);
    case K::StatusBar: return new TStatusBar(&form);
    case K::SpeedButton: return new TSpeedButton(&form);
    case K::Button: return new TButton(&form);
    case K::Edit: return new TEdit(&form);
    case K::UpDown: return new TUpDown(&form);
    case K::TrackBar: return new TTrackBar(&form);
    case K::RadioGroup: return new TRadioGroup(&form);
    case K::RadioButton: return new TRadioButton(&form);
    case K::CheckBox: return new TCheckBox(&form);
    case K::GroupBox: return new TGroupBox(&form);
    case K::Label: return new TLabel(&form);
    case K::ComboBox: return new TComboBox(&form);
    case K::ListBox: return new TListBox(&form);
    case K::ScrollBar: return new TScrollBar(&form);
    case K::ScrollBox: return new TScrollBox(&form);
    case K::TreeView: return new TTreeView(&form);
    case K::XTreeView: return new TXTreeView(&form);
    case K::StringGrid: return new TStringGrid(&form);
    case K::Image: return new TImage(&form);
    case K::PageControl: return new TPageControl(&form);
    case K::TabSheet: return new TTabSheet(&form);
    case K::ToolBar: return new TToolBar(&form);
    case K::ToolButton: return new TToolButton(&form);
    case K::MainMenu: return new TMainMenu(&form);
    case K::PopupMenu: return new TPopupMenu(&form);
    case K::MenuItem: return new TMenuItem(&form);
    case K::Timer: return new TTimer(&form);
    case K::OpenDialog: return new TOpenDialog(&form);
    case K::SaveDialog: return new TSaveDialog(&form);
    case K::OpenPictureDialog: return new TOpenPictureDialog(&form);
    case K::SavePictureDialog: return new TSavePictureDialog(&form);
    case K::PrintDialog: return new TPrintDialog(&form);
    case K::ImageList: return new TImageList(&form);
    case K::DdeServerConv: return new TDdeServerConv(&form);
    case K::DdeServerItem: return new TDdeServerItem(&form);
    }
    // Reached only when the kind matches no case above.
    throw std::logic_error("layout: unknown kind");
}

// Without the key the list stays as it was; with it the old entries are replaced. An "Items=" with
// nothing after it leaves one blank entry.
void ApplyItems(TStrings* items, TSettings& settings)
{
    if (!settings.Has("Items"))
        return;
    items->Clear();
    for (const std::string& item : settings.List("Items"))
        items->Add(AnsiString(item.c_str()));
}

// Works in stages: placing, settings common to all controls, settings of the class, then enabled
// and visible state. In the class chain the first matching cast wins, so a derived class with
// settings of its own must be tested before its base.
void SetUpControl(TForm& form, const TLayoutRow& row, TControl* control, TSettings& s)
{
    // A sheet is attached through its page control, which must be named as the row's Parent and
    // created earlier. The row's bounds are not used, as the page control sizes its sheets.
    if (auto* sheet = dynamic_cast<TTabSheet*>(control)) {
        sheet->SetPageControl(FindAs<TPageControl>(form, row.Parent));
        if (row.State & lsActive)
            sheet->PageControl()->SetActivePage(sheet);
        // A hidden page keeps its sheet but shows no tab.
        if (row.State & lsHidden)
            sheet->SetTabVisible(false);
    } else {
        // The parent comes before the class settings because VCL list and combo boxes keep their
        // items in the window, which cannot be created without a parent.
        control->SetParent(ParentControl(form, row));
        // A tool bar arranges and sizes its own buttons, so their bounds in the row are passed
        // over.
        if (!dynamic_cast<TToolButton*>(control))
            control->SetBounds(row.Left, row.Top, row.Width, row.Height);
    }
    control->SetCaption(row.Caption ? row.Caption : row.Role);
    if (s.Has("Hint"))
        control->SetHint(s.Text("Hint").c_str());
    control->SetShowHint(true);
    // A VCL colour holds blue, green and red from the high byte down, so 0x0000FF is red.
    if (s.Has("Color"))
        control->SetColor(static_cast<TColor>(s.Number("Color")));
    // The table gives a positive size; the minus sign makes the VCL take it as character height
    // without the leading. Font=12 becomes a height of -12.
    if (s.Has("Font"))
        control->Font()->SetHeight(-s.Number("Font"));
    if (s.Has("FontColor"))
        control->Font()->SetColor(static_cast<TColor>(s.Number("FontColor")));
    if (s.Has("PopupMenu"))
        control->SetPopupMenu(FindAs<TPopupMenu>(form, s.Text("PopupMenu")));

    // The group is set before the down state because a VCL speed button outside any group cannot
    // stay down.
    if (auto* b = dynamic_cast<TSpeedButton*>(control)) {
        b->SetGroupIndex(row.Group);
        b->SetAllowAllUp((row.State & lsAllowAllUp) != 0);
        b->SetDown((row.State & lsDown) != 0);
        if (s.Has("Glyph")) {
            TBitmap glyph;
            // The picture is sized from the shorter side less 6 pixels: a button of 28 by 24 gets
            // one of 18. The caption set earlier is then emptied, so only the picture shows.
            if (!DrawPictogram(s.Text("Glyph"), std::min(row.Width, row.Height) - 6, glyph))
                throw std::logic_error(std::string("layout: no pictogram for ") + row.Name);
            b->SetGlyph(&glyph);
            b->SetCaption("");
        }
    } else if (auto* p = dynamic_cast<TPanel*>(control)) {
        // For Dock, Bevel, Alignment and Dro only the presence of the key counts; a value after it
        // is ignored.
        if (s.Has("Dock")) {
            p->SetDragKind(dkDock);
            p->SetDragMode(dmAutomatic);
        }
        if (s.Has("Bevel"))
            p->SetBevelOuter(bvNone);
        if (s.Has("Alignment"))
            p->SetAlignment(taLeftJustify);
        // Comes last so that it overrides Bevel, Alignment, Color and FontColor from the same row.
        if (s.Has("Dro")) {
            p->SetAlignment(taRightJustify);
            p->SetBevelOuter(bvLowered);
            p->SetColor(clBlack);
            p->Font()->SetColor(clLime);
        }
    } else if (auto* bar = dynamic_cast<TToolBar*>(control)) {
        if (s.Has("Images"))
            bar->SetImages(FindAs<TImageList>(form, s.Text("Images")));
        if (s.Has("ButtonWidth"))
            bar->SetButtonWidth(s.Number("ButtonWidth"));
        if (s.Has("ButtonHeight"))
            bar->SetButtonHeight(s.Number("ButtonHeight"));
        bar->SetWrapable(s.Has("Wrap"));
    } else if (auto* button = dynamic_cast<TToolButton*>(control)) {
        button->SetImageIndex(row.ImageIndex);
        // "Check" gives a check button and every other value a drop-down one; without the key the
        // style is left alone.
        if (s.Has("Style"))
            button->SetStyle(s.Text("Style") == "Check" ? tbsCheck : tbsDropDown);
        if (s.Has("DropdownMenu"))
            button->SetDropdownMenu(FindAs<TPopupMenu>(form, s.Text("DropdownMenu")));
    } else if (auto* track = dynamic_cast<TTrackBar*>(control)) {
        if (s.Has("Vertical"))
            track->SetOrientation(trVertical);
        if (s.Has("Min"))
            track->SetMin(s.Number("Min"));
        if (s.Has("Max"))
            track->SetMax(s.Number("Max"));
        // Position follows the range because the VCL clips it to the current limits: Position=50
        // set before Max=100 would be cut to the default maximum of 10.
        if (s.Has("Position"))
            track->SetPosition(s.Number("Position"));
        if (s.Has("Frequency"))
            track->SetFrequency(s.Number("Frequency"));
    } else if (auto* scroll = dynamic_cast<TScrollBar*>(control)) {
        if (s.Has("Min"))
            scroll->SetMin(s.Number("Min"));
        if (s.Has("Max"))
            scroll->SetMax(s.Number("Max"));
    } else if (auto* updown = dynamic_cast<TUpDown*>(control)) {
        if (s.Has("Min"))
            updown->SetMin(s.Number("Min"));
        if (s.Has("Max"))
            updown->SetMax(s.Number("Max"));
        if (s.Has("Position"))
            updown->SetPosition(s.Number("Position"));
        // Associated last, since a VCL up-down writes its position into an edit when the two are
        // joined; range and position should be final by then.
        if (s.Has("Associate"))
            updown->SetAssociate(FindAs<TWinControl>(form, s.Text("Associate")));
    } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
        if (s.Has("Style"))
            combo->SetStyle(csDropDownList);
        ApplyItems(combo->Items(), s);
    } else if (auto* list = dynamic_cast<TListBox*>(control)) {
        if (s.Has("ItemHeight"))
            list->SetItemHeight(s.Number("ItemHeight"));
        ApplyItems(list->Items(), s);
    } else if (auto* group = dynamic_cast<TRadioGroup*>(control)) {
        ApplyItems(group->Items(), s);
    } else if (auto* radio = dynamic_cast<TRadioButton*>(control)) {
        radio->SetChecked((row.State & lsTicked) != 0);
    } else if (auto* check = dynamic_cast<TCheckBox*>(control)) {
        check->SetChecked((row.State & lsTicked) != 0);
    } else if (auto* pages = dynamic_cast<TPageControl*>(control)) {
        // Reading through Text marks the key as known, so any other value passes the final check
        // and leaves the tabs where they are.
        if (s.Text("TabPosition") == "Right")
            pages->SetTabPosition(tpRight);
    } else if (auto* grid = dynamic_cast<TStringGrid*>(control)) {
        // These four are read without a test, so a missing one counts as 0. Totals come before
        // fixed parts because the VCL demands fewer fixed columns than columns: FixedCols=6 would
        // fail against the default of 5, even with Cols=8 to follow.
        grid->SetColCount(s.Number("Cols"));
        grid->SetRowCount(s.Number("Rows"));
        grid->SetFixedCols(s.Number("FixedCols"));
        grid->SetFixedRows(s.Number("FixedRows"));
        if (s.Has("ColWidth"))
            grid->SetDefaultColWidth(s.Number("ColWidth"));
        if (s.Has("RowHeight"))
            grid->SetDefaultRowHeight(s.Number("RowHeight"));
    } else if (auto* tree = dynamic_cast<TCustomTreeView*>(control)) {
        if (s.Has("Images"))
            tree->SetImages(FindAs<TImageList>(form, s.Text("Images")));
    } else if (auto* image = dynamic_cast<TImage*>(control)) {
        if (s.Has("Fill")) {
            TBitmap* bitmap = image->Picture()->Bitmap();
            bitmap->SetSize(row.Width, row.Height);
            // Any value other than "Black" fills with white.
            bitmap->Canvas()->Brush()->SetColor(s.Text("Fill") == "Black" ? clBlack : clWhite);
            bitmap->Canvas()->FillRect(TRect(0, 0, row.Width, row.Height));
        }
    }
    control->SetEnabled((row.State & lsDisabled) == 0);
    // A page shows through its page control.
    if (!dynamic_cast<TTabSheet*>(control))
        control->SetVisible((row.State & lsHidden) == 0);
}

// Chooses the set-up by class. Kinds that match no branch, such as the print dialog, need nothing
// more, and any setting on their rows is then refused as unknown.
void SetUpComponent(TForm& form, const TLayoutRow& row, TComponent* component, TSettings& s)
{
    if (auto* item = dynamic_cast<TMenuItem*>(component)) {
        PutMenuItem(form, row, item);
        if (s.Has("SubMenuImages"))
            item->SetSubMenuImages(FindAs<TImageList>(form, s.Text("SubMenuImages")));
    } else if (auto* control = dynamic_cast<TControl*>(component)) {
        SetUpControl(form, row, control, s);
    } else if (auto* timer = dynamic_cast<TTimer*>(component)) {
        timer->SetEnabled((row.State & lsDisabled) == 0);
        // A missing Interval reads as 0, with which a VCL timer does not fire.
        timer->SetInterval(static_cast<DWORD>(s.Number("Interval")));
    } else if (auto* dialog = dynamic_cast<TOpenDialog*>(component)) {
        dialog->SetFilter(s.Text("Filter").c_str());
        if (s.Has("DefaultExt"))
            dialog->SetDefaultExt(s.Text("DefaultExt").c_str());
    } else if (auto* item = dynamic_cast<TDdeServerItem*>(component)) {
        item->SetServerConv(FindAs<TDdeServerConv>(form, s.Text("ServerConv")));
    } else if (auto* list = dynamic_cast<TImageList*>(component)) {
        // For an image list the row's width and height are the size of one picture. They must be
        // set before filling, as resizing a VCL image list discards its pictures.
        list->SetWidth(row.Width);
        list->SetHeight(row.Height);
        if (!FillImageList(row.Name, *list))
            throw std::logic_error(std::string("layout: no pictures for ") + row.Name);
    } else if (auto* menu = dynamic_cast<TMenu*>(component)) {
        if (s.Has("Images"))
            menu->SetImages(FindAs<TImageList>(form, s.Text("Images")));
        // Only a main menu is attached to the form; a popup menu waits for a row that names it in
        // PopupMenu or DropdownMenu.
        if (auto* main = dynamic_cast<TMainMenu*>(menu))
            form.SetMenu(main);
    }
}

}  // namespace

// Handles the rows strictly in table order, so parents, menus and image lists must stand before
// the rows that name them. An exception ends the build midway, and the components created so far
// stay with the form.
void BuildMainFormLayout(TForm& form)
{
    for (const TLayoutRegion& region : MainFormLayout()) {
        for (const TLayoutRow& row : region.Rows) {
            // Tested before creation, so a repeated name adds no second component.
            if (form.FindComponent(row.Name))
                throw std::logic_error(std::string("layout: ") + row.Name + " twice");
            TComponent* component = Create(form, row);
            // The name is given before the set-up because a VCL control may take its name as
            // caption; the row's caption then replaces it.
            component->SetName(row.Name);
            TSettings settings(row.Settings);
            SetUpComponent(form, row, component, settings);
            settings.CheckAllUsed(row.Name);
        }
    }
}

// The casts accept derived classes and turn null into false, so a null component is of no kind.
bool IsLayoutKind(const TComponent* c, TLayoutKind kind)
{
    using K = TLayoutKind;
    switch (kind) {
    case K::Panel: return dynamic_cast<const TPanel*>(c);
    case K::StatusBar: return dynamic_cast<const TStatusBar*>(c);
    case K::SpeedButton: return dynamic_cast<const TSpeedButton*>(c);
    case K::Button: return dynamic_cast<const TButton*>(c);
    case K::Edit: return dynamic_cast<const TEdit*>(c);
    case K::UpDown: return dynamic_cast<const TUpDown*>(c);
    case K::TrackBar: return dynamic_cast<const TTrackBar*>(c);
    case K::RadioGroup: return dynamic_cast<const TRadioGroup*>(c);
    case K::RadioButton: return dynamic_cast<const TRadioButton*>(c);
    case K::CheckBox: return dynamic_cast<const TCheckBox*>(c);
    case K::GroupBox: return dynamic_cast<const TGroupBox*>(c);
    case K::Label: return dynamic_cast<const TLabel*>(c);
    case K::ComboBox: return dynamic_cast<const TComboBox*>(c);
    case K::ListBox: return dynamic_cast<const TListBox*>(c);
    case K::ScrollBar: return dynamic_cast<const TScrollBar*>(c);
    case K::ScrollBox: return dynamic_cast<const TScrollBox*>(c);
    case K::TreeView: return dynamic_cast<const TTreeView*>(c);
    case K::XTreeView: return dynamic_cast<const TXTreeView*>(c);
    case K::StringGrid: return dynamic_cast<const TStringGrid*>(c);
    case K::Image: return dynamic_cast<const TImage*>(c);
    case K::PageControl: return dynamic_cast<const TPageControl*>(c);
    case K::TabSheet: return dynamic_cast<const TTabSheet*>(c);
    case K::ToolBar: return dynamic_cast<const TToolBar*>(c);
    case K::ToolButton: return dynamic_cast<const TToolButton*>(c);
    case K::MainMenu: return dynamic_cast<const TMainMenu*>(c);
    case K::PopupMenu: return dynamic_cast<const TPopupMenu*>(c);
    case K::MenuItem: return dynamic_cast<const TMenuItem*>(c);
    case K::Timer: return dynamic_cast<const TTimer*>(c);
    // A save dialog or picture dialog also passes the cast to TOpenDialog, so those classes are
    // excluded to keep them from being reported as plain open dialogs.
    case K::OpenDialog: return dynamic_cast<const TOpenDialog*>(c) && !dynamic_cast<const TSaveDialog*>(c) &&
                               !dynamic_cast<const TOpenPictureDialog*>(c);
    case K::SaveDialog: return dynamic_cast<const TSaveDialog*>(c) && !dynamic_cast<const TSavePictureDialog*>(c);
    case K::OpenPictureDialog: return dynamic_cast<const TOpenPictureDialog*>(c);
    case K::SavePictureDialog: return dynamic_cast<const TSavePictureDialog*>(c);
    case K::PrintDialog: return dynamic_cast<const TPrintDialog*>(c);
    case K::ImageList: return dynamic_cast<const TImageList*>(c);
    case K::DdeServerConv: return dynamic_cast<const TDdeServerConv*>(c);
    case K::DdeServerItem: return dynamic_cast<const TDdeServerItem*>(c);
    }
    return false;
}

// Gives the parent in the terms of the layout rows: null stands for a component placed directly on
// the form, and also for one that has no parent, such as a timer.
TComponent* LayoutParentOf(const TComponent* component)
{
    if (auto* item = dynamic_cast<const TMenuItem*>(component)) {
        TMenuItem* parent = item->Parent();
        // A VCL menu keeps its top items under a hidden root item that has no parent. For an item
        // File directly in the menu the parent is that root, so the menu is returned; for Open
        // below File, File itself is.
        if (parent && parent->Parent() == nullptr)
            return parent->GetParentMenu();
        return parent;
    }
    // Tested before the general control case, since a sheet is a control too.
    if (auto* sheet = dynamic_cast<const TTabSheet*>(component))
        return sheet->PageControl();
    if (auto* control = dynamic_cast<const TControl*>(component)) {
        TWinControl* parent = control->Parent();
        // Create makes the form the owner, so a parent equal to the owner is the form, which a row
        // expresses by leaving Parent null.
        return parent == control->Owner() ? nullptr : parent;
    }
    return nullptr;
}
