// The user-interface customisation dialog: eleven check lists on seven
// pages, one item per tool button or drop-down menu item of the main
// window, whose tick is that control's visibility. It is made once at
// start-up after the main window, loads "Dravo.cfg" from the program folder
// and applies it at once, so the window starts with the saved layout; it is
// modeless and a tick takes effect at once. The layout reaches the file
// only through "Save settings". Its texts are not translated.
#pragma once

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

// The lists in the order they are saved and loaded.
#define DRAVO_UI_SETUP_LISTS(X) \
    X(clDDMFile) X(clbtnEdit) X(clDDMEdit) X(clbtnGeo) X(clDDMGeo) X(clbtnImage) X(clDDMImage) X(clbtnCoor) \
    X(clDDMCoor) X(clDDMCalibration) X(clDDMLang)

// The settings file in the program folder: 155 lines "0" or "1", each with
// a line feed, in list and item order.
inline constexpr const char* UISettingsFileName = "Dravo.cfg";
inline constexpr int UISettingsItemCount = 155;
// Only this much of the file is read: 155 tokens need 310 bytes, and a
// damaged file of any size must not stall the start.
inline constexpr size_t UISettingsReadLimit = 64 * 1024;

class TUISetupForm : public TForm {
public:
    explicit TUISetupForm(TComponent* AOwner);

    // tsImage becomes the active page; every item takes the state of its
    // control as the window stands now (checked without a control), then
    // LoadUISettings.
    void FormCreate(TObject* Sender);
    // Each item's control shown or hidden by its tick; then the image tool
    // bar 60 and afterwards 156 pixels wide. The geometry tool bar keeps its
    // layout size, which holds its buttons.
    void btnApplyClick(TObject* Sender);
    void btnSaveSettingsClick(TObject* Sender);
    // Hides the dialog.
    void btnCloseClick(TObject* Sender);

#define DRAVO_UI_SETUP_LIST_MEMBERS(List) \
    TCheckListBox* List = nullptr; \
    TLabel* lb##List = nullptr; \
    TButton* btnSA##List = nullptr; \
    TButton* btnRA##List = nullptr; \
    /* "Select all" and "Remove all" tick or untick the list; the window \
       changes at the next Apply or tick. */ \
    void btnSA##List##Click(TObject* Sender); \
    void btnRA##List##Click(TObject* Sender); \
    /* The operator's tick: applied at once. */ \
    void List##ClickCheck(TObject* Sender);
    DRAVO_UI_SETUP_LISTS(DRAVO_UI_SETUP_LIST_MEMBERS)
#undef DRAVO_UI_SETUP_LIST_MEMBERS

    TPageControl* PageControl1 = nullptr;
    TTabSheet* tsFile = nullptr;
    TTabSheet* tsEdit = nullptr;
    TTabSheet* tsGeo = nullptr;
    TTabSheet* tsImage = nullptr;
    TTabSheet* tsCoor = nullptr;
    TTabSheet* tsCalibration = nullptr;
    TTabSheet* tsLang = nullptr;
    TButton* btnApply = nullptr;
    TButton* btnSaveSettings = nullptr;
    TButton* btnClose = nullptr;

    // The list of item i (0 to 154, in file order) and the item's line in it.
    TCheckListBox* ItemList(int item) const;
    int ItemLine(int item) const;
    // The ticks of all 155 items as the file holds them, "1\n" or "0\n" each.
    std::string SettingsText() const;
};

// Writes "Dravo.cfg" in the program folder from the dialog's ticks, as one
// atomic replacement; a failed write is told with the file name.
void SaveUISettings(TUISetupForm* dialog);
// Reads "Dravo.cfg" into the ticks, up to the first token that is not "0"
// or "1" (the items from there keep their ticks), then applies them. A
// missing or unreadable file gives no values; nothing is told.
void LoadUISettings(TUISetupForm* dialog);
