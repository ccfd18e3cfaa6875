// The main window's design layout as data: one table per region, each row a
// component with its class, its parent, place and size, design caption and
// hint, design states, group, picture and shortcut, and the further design
// settings the component has. One builder reads the tables in order and
// creates the components on the form.
#pragma once

#include <span>
#include <string_view>

class TComponent;
class TForm;

enum class TLayoutKind {
    Panel, StatusBar, SpeedButton, Button, Edit, UpDown, TrackBar, RadioGroup, RadioButton, CheckBox, GroupBox,
    Label, ComboBox, ListBox, ScrollBar, ScrollBox, TreeView, XTreeView, StringGrid, Image, PageControl, TabSheet,
    ToolBar, ToolButton, MainMenu, PopupMenu, MenuItem, Timer, OpenDialog, SaveDialog, OpenPictureDialog,
    SavePictureDialog, PrintDialog, ImageList, DdeServerConv, DdeServerItem,
};

// Design states.
enum TLayoutState : unsigned {
    lsNone = 0,
    lsHidden = 1u << 0,
    lsDisabled = 1u << 1,
    lsTicked = 1u << 2,     // a menu item's check mark, a radio button or check box checked
    lsDown = 1u << 3,       // a speed button pressed
    lsAllowAllUp = 1u << 4, // a speed button group that may have all its buttons up
    lsRadioItem = 1u << 5,  // a menu item of a radio group
    lsActive = 1u << 6,     // the page shown first
};

struct TLayoutRow {
    const char* Name;
    TLayoutKind Kind;
    // The control, menu or menu item that holds it; nullptr for the form.
    const char* Parent;
    int Left, Top, Width, Height;
    // Design caption; nullptr: the English text the re-labelling gives the
    // control, or else the Role.
    const char* Caption;
    // What the item is for, in plain words.
    const char* Role;
    unsigned State;
    int Group;
    int ImageIndex;       // -1 for none
    const char* ShortCut; // "Ctrl+N", nullptr for none
    // Further design settings, "Key=Value;Key=Value" (see the builder).
    const char* Settings;
};

struct TLayoutRegion {
    const char* Name;
    std::span<const TLayoutRow> Rows;
};

// Every region of the window, in the order the builder creates them.
std::span<const TLayoutRegion> MainFormLayout();
// The row of a component, nullptr when the layout has none.
const TLayoutRow* FindLayoutRow(std::string_view name);

// Creates every component of the layout on the form, owned by the form.
// Throws std::logic_error for a row whose parent does not exist or cannot
// hold it, or a setting the builder does not know.
void BuildMainFormLayout(TForm& form);

// Whether the component is of the class the kind stands for.
bool IsLayoutKind(const TComponent* component, TLayoutKind kind);
// The component that holds it in the layout's sense: the parent control,
// the parent menu item, the menu of a top-level item; nullptr for none.
TComponent* LayoutParentOf(const TComponent* component);
