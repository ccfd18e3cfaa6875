// Message dialogs, input queries and the common dialogs. All are answered
// through the responder: the real Qt dialogs in the running program,
// scripted answers in tests.
#pragma once

#include "platform/vcl/Controls.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// A box with the text and an OK button, captioned with the application's title.
void ShowMessage(const AnsiString& Msg);
// A box captioned by its type ("Warning", "Error", "Information", "Confirm";
// the application's title for mtCustom) with the buttons given; returns the
// modal result of the button pressed (mrYes for mbYes ...).
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
// Asks for a text; on OK Value takes it and the result is true.
bool InputQuery(const AnsiString& ACaption, const AnsiString& APrompt, AnsiString& Value);
// As InputQuery; returns the text, or ADefault when cancelled.
AnsiString InputBox(const AnsiString& ACaption, const AnsiString& APrompt, const AnsiString& ADefault);

enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
    ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
    ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;

// The file open dialog. Filter is "Description|pattern|Description|pattern",
// patterns separated by ';'; FilterIndex counts from 1. A name chosen without
// an extension gets DefaultExt, when there is one.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

    AnsiString FileName() const { return fileName_; }
    void SetFileName(const AnsiString& name) { fileName_ = name; }
    AnsiString Filter() const { return filter_; }
    void SetFilter(const AnsiString& filter) { filter_ = filter; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    AnsiString DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const AnsiString& ext) { defaultExt_ = ext; }
    AnsiString InitialDir() const { return initialDir_; }
    void SetInitialDir(const AnsiString& dir) { initialDir_ = dir; }
    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& title) { title_ = title; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions options) { options_ = options; }

    // True when the operator chose a file; FileName holds it then.
    virtual bool Execute();

protected:
    bool Run(bool save);

private:
    AnsiString fileName_;
    AnsiString filter_;
    int filterIndex_ = 1;
    AnsiString defaultExt_;
    AnsiString initialDir_;
    AnsiString title_;
    TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    bool Execute() override;
};

// The picture dialogs are the file dialogs with their own look elsewhere.
class TOpenPictureDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
};

class TSavePictureDialog : public TSaveDialog {
public:
    using TSaveDialog::TSaveDialog;
};

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    // True when the operator chose a colour; Color holds it then.
    bool Execute();

private:
    TColor color_ = clBlack;
};

// The print dialog as a component of a form; the program does not print yet,
// so nothing opens it.
class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {}
};
