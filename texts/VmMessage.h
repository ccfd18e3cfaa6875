// The message table: every caption, hint, prompt and message text of the
// program in one language at a time (English, Traditional Chinese or
// Simplified Chinese), refilled in place when the language changes.
//
// Code reaches the table in use through the global pointer VmMessage and reads
// a text at the moment it shows it, for example
//     AnsiString text = VmMessage->StatusTexts[42];
// and never keeps the table's address: the SPC window replaces the table once
// at start-up. A text is named by its group and its index within the group;
// Slot() reaches it by its slot number (0 to 1303) instead.
#pragma once

#include <string>

#include "platform/vcl/AnsiString.h"
#include "texts/MessageGroups.h"

class TVmMessage {
public:
    // Language codes of the table (the main window numbers its languages
    // the other way round: table code = 2 - main-window index).
    static constexpr unsigned char SimplifiedChinese = 0;
    static constexpr unsigned char TraditionalChinese = 1;
    static constexpr unsigned char English = 2;

    // All texts empty, the four strings at their start values, then
    // SetLanguage(languageCode).
    explicit TVmMessage(unsigned char languageCode);
    TVmMessage(const TVmMessage&) = delete;
    TVmMessage& operator=(const TVmMessage&) = delete;

    // Code 0 fills Simplified Chinese, 1 Traditional Chinese, 2 English; any
    // other code fills nothing. The code is stored in Language either way.
    void SetLanguage(unsigned char languageCode);
    void FillEnglish();
    void FillTraditionalChinese();
    void FillSimplifiedChinese();

    // The text of a slot by its number; throws std::out_of_range outside 0..1303.
    std::string& Slot(int slot);
    const std::string& Slot(int slot) const;

    // The texts, in slot order (see MessageGroups.h for first slots and counts).
    std::string SmallDialogTexts[6];
    std::string CoordinateSetupTexts[4];
    std::string FundamentalSetupTexts[9];
    std::string LearningSetupTexts[13];
    std::string DigitSetupTexts[2];
    std::string RatioCalibrationTexts[2];
    std::string RelativeCoordinateTexts[4];
    std::string OkText;
    std::string CancelText;
    std::string CcdSetupTexts[15];
    std::string AngleSetupText;
    std::string CopyTexts[6];
    std::string DepthWizardTexts[3];
    std::string DistanceMethodTexts[2];
    std::string ExportFormatTexts[49];
    std::string MainMenuCaptions[137];
    std::string ManualInputTexts[6];
    std::string CompensationTexts[12];
    std::string ToleranceTexts[10];
    std::string SpcTexts[21];
    std::string ImageProcessTexts[31];
    std::string UISetupTexts[24];
    std::string ToolMenuTexts[84];
    std::string ElementErrorTexts[15];
    std::string SpcItemTexts[87];
    std::string CalibrationResultTexts[5];
    std::string GeneralMessages[11];
    std::string ResultTexts[100];
    std::string StatusTexts[200];
    // MessageBoxTexts and StepDescriptions are one run of 212 texts:
    // StepDescriptions[i] is text 50 + i of it.
    std::string MessageBoxTexts[50];
    std::string StepDescriptions[162];
    std::string CalibrationFileTexts[6];
    // Row 0: names of three-dimensional elements and their values; row 1:
    // how to measure them. CmmElementNames[r][i] is slot 1079 + 100 r + i.
    std::string CmmElementNames[2][100];
    std::string ReportTexts[25];

    // Number pattern of lengths, coordinates and element values on display.
    AnsiString DroFormat;
    // Product and edition name; the title of nearly every message box.
    AnsiString EditionCaption;
    AnsiString VersionText;
    AnsiString BuildText;
    // Code of the language last set.
    unsigned char Language;

private:
    // Copies one language's column of the text rows into the slots; a null
    // entry leaves its slot as it is.
    template <class Pick>
    void FillFrom(Pick pick);
};

// The table in use. It points at a Traditional Chinese table built before any
// other static object; the SPC window's constructor replaces it by an English
// table on the heap, which every later read and switch then uses.
extern TVmMessage* VmMessage;

// Makes a table in the language on the heap and puts it in use (VmMessage).
// The table in use before stays alive (it is only no longer read), and every
// table made here is kept by this module until the process ends. The SPC
// window's constructor calls it.
TVmMessage& UseNewMessageTable(unsigned char languageCode);

// The text of a message about a file: the file's name, then the text, on
// the next line unless the text starts with its own line break.
AnsiString FileMessageText(const AnsiString& path, const AnsiString& text);
