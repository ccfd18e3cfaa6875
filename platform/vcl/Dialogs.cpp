/*
 * Shows message boxes, input queries, file dialogs and the colour dialog through one path. A
 * TDialogRequest describes the dialog, including the results it may give and the one that stands
 * for cancelling, and goes to Responder().Ask with a callback that runs the real Qt dialog. The
 * caller then acts on the TDialogAnswer alone, so an answer that came without Qt is treated the
 * same. The callbacks capture locals by reference and must therefore run before Ask returns.
 * Texts, file names and colours of the caller change after IDOK and stay as they were otherwise.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtDialogs.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include "platform/vcl/Modality.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>

#include <array>

namespace {

struct DlgButton {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Qt;
    int Result;
};
// Row order is button order: MessageDlg walks this table and not the caller's list, so {mbCancel,
// mbYes} still puts Yes at index 0.
constexpr std::array<DlgButton, 11> DlgButtons{{
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::YesAll, mrAll},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrNone},
}};

struct DlgType {
    TMsgDlgType Type;
    const char* Caption;
    QMessageBox::Icon Icon;
};
// A null caption stands for the application's title.
constexpr std::array<DlgType, 5> DlgTypes{{
    {mtWarning, "Warning", QMessageBox::Warning},
    {mtError, "Error", QMessageBox::Critical},
    {mtInformation, "Information", QMessageBox::Information},
    {mtConfirmation, "Confirm", QMessageBox::Question},
    {mtCustom, nullptr, QMessageBox::NoIcon},
}};

// The button Enter presses and the one Escape presses (also the answer of
// a dialog nobody answers), as the class library chooses them.
constexpr std::array<TMsgDlgBtn, 3> DefaultOrder{mbOK, mbYes, mbRetry};
// The first one present wins: Yes, No and Cancel give Cancel, Yes and No give No, and OK alone
// gives OK, so Escape there confirms.
constexpr std::array<TMsgDlgBtn, 3> CancelOrder{mbCancel, mbNo, mbOK};

AnsiString TitleCaption()
{
    AnsiString title = Application->Title();
    if (title.IsEmpty()) {
        // As the class library: the program's name without its extension.
        title = Application->ExeName();
        // Positions count from 1 and 0 means not found, so a name without a slash is kept whole.
        // "/opt/tool.bin" has its last slash at 5 and leaves "tool.bin"; the dot at 5 then leaves
        // "tool".
        title = title.SubString(title.LastDelimiter("/") + 1, title.Length());
        if (const int dot = title.LastDelimiter("."); dot > 1)
            title = title.SubString(1, dot - 1);
    }
    return title;
}

// The dot must come after the last slash: "/tmp.d/log" has its dot at 5 and its slash at 7, so it
// has no extension.
bool HasExtension(const AnsiString& name)
{
    const int dot = name.LastDelimiter(".");
    return dot > 0 && dot > name.LastDelimiter("/");
}

// "Text|*.txt;*.log" becomes "Text (*.txt *.log)". A last description without a pattern is
// dropped, and an empty filter gives an empty list.
QStringList QtFilters(const AnsiString& filter)
{
    QStringList out;
    const QStringList parts = ToQString(filter).split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return out;
}

}  // namespace

void ShowMessage(const AnsiString& Msg)
{
    TDialogRequest request;
    request.Kind = TDialogKind::ShowMessage;
    request.Text = Msg;
    request.Caption = TitleCaption();
    request.Flags = MB_OK;
    request.Results = {IDOK};
    request.DefaultResult = IDOK;
    Responder().Ask(request, [&] {
        return TDialogAnswer{RunQtMessageBox(QMessageBox::NoIcon, Msg, request.Caption, {{QMessageBox::Ok, IDOK}}, 0, IDOK), {}, 0};
    });
}

int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    TDialogRequest request;
    request.Kind = TDialogKind::MessageDlg;
    request.Text = Msg;
    request.DlgType = DlgType;
    request.Flags = static_cast<unsigned>(Buttons.ToInt());
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    for (const auto& t : DlgTypes)
        if (t.Type == DlgType) {
            request.Caption = t.Caption ? AnsiString(t.Caption) : TitleCaption();
            icon = t.Icon;
        }
    std::vector<TQtBoxButton> buttons;
    for (const auto& b : DlgButtons)
        if (Buttons.Contains(b.Button)) {
            buttons.push_back({b.Qt, b.Result});
            request.Results.push_back(b.Result);
        }
    auto resultOf = [](TMsgDlgBtn button) {
        for (const auto& b : DlgButtons)
            if (b.Button == button)
                return b.Result;
        return mrNone;
    };
    // An index into buttons, not into the table. Abort, Retry and Ignore become 0, 1 and 2; OK and
    // Yes are absent, so Retry makes it 1.
    int defaultIndex = 0;
    for (TMsgDlgBtn b : DefaultOrder)
        if (Buttons.Contains(b)) {
            for (size_t i = 0; i < buttons.size(); ++i)
                if (buttons[i].Result == resultOf(b))
                    defaultIndex = static_cast<int>(i);
            break;
        }
    // Used when none of Cancel, No and OK is there: Abort, Retry and Ignore give mrAbort, an empty
    // set gives mrCancel.
    request.DefaultResult = buttons.empty() ? mrCancel : buttons.front().Result;
    for (TMsgDlgBtn b : CancelOrder)
        if (Buttons.Contains(b)) {
            request.DefaultResult = resultOf(b);
            break;
        }
    return Responder()
        .Ask(request,
             [&] {
                 return TDialogAnswer{
                     RunQtMessageBox(icon, Msg, request.Caption, buttons, defaultIndex, request.DefaultResult), {}, 0};
             })
        .Result;
}

bool InputQuery(const AnsiString& ACaption, const AnsiString& APrompt, AnsiString& Value)
{
    TDialogRequest request;
    request.Kind = TDialogKind::InputQuery;
    request.Text = APrompt;
    request.Caption = ACaption;
    request.Value = Value;
    request.Results = {IDOK, IDCANCEL};
    request.DefaultResult = IDCANCEL;
    const TDialogAnswer answer = Responder().Ask(request, [&] {
        QInputDialog dialog;
        dialog.setWindowTitle(ToQString(ACaption));
        dialog.setLabelText(ToQString(APrompt));
        dialog.setTextValue(ToQString(Value));
        const bool ok = RunDialogModal(dialog) == QDialog::Accepted;
        return TDialogAnswer{ok ? IDOK : IDCANCEL, FromQString(dialog.textValue()), 0};
    });
    if (answer.Result != IDOK)
        return false;
    Value = answer.Text;
    return true;
}

AnsiString InputBox(const AnsiString& ACaption, const AnsiString& APrompt, const AnsiString& ADefault)
{
    AnsiString value = ADefault;
    return InputQuery(ACaption, APrompt, value) ? value : ADefault;
}

// --- File dialogs ----------------------------------------------------------------------

bool TOpenDialog::Execute() { return Run(false); }
bool TSaveDialog::Execute() { return Run(true); }

bool TOpenDialog::Run(bool save)
{
    TDialogRequest request;
    request.Kind = save ? TDialogKind::SaveDialog : TDialogKind::OpenDialog;
    request.Caption = title_.IsEmpty() ? AnsiString(save ? "Save As" : "Open") : title_;
    request.Value = fileName_;
    request.Filter = filter_;
    request.InitialDir = initialDir_;
    request.DefaultExt = defaultExt_;
    request.Flags = static_cast<unsigned>(options_.ToInt());
    request.Results = {IDOK, IDCANCEL};
    request.DefaultResult = IDCANCEL;
    const TDialogAnswer answer = Responder().Ask(request, [&] {
        QFileDialog dialog(nullptr, ToQString(request.Caption), ToQString(initialDir_));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Only opening with ofFileMustExist insists on an existing file; saving must accept a new
        // name.
        dialog.setFileMode(save || !options_.Contains(ofFileMustExist) ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QStringList filters = QtFilters(filter_);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // An index outside the list leaves the choice to Qt.
            if (filterIndex_ >= 1 && filterIndex_ <= filters.size())
                dialog.selectNameFilter(filters[filterIndex_ - 1]);
        }
        dialog.setDefaultSuffix(ToQString(defaultExt_));
        // Qt asks before overwriting by default, so the question is switched off unless the option
        // wants it.
        if (!options_.Contains(ofOverwritePrompt))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!fileName_.IsEmpty())
            dialog.selectFile(ToQString(fileName_));
        if (RunDialogModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return TDialogAnswer{IDCANCEL, fileName_, 0};
        // indexOf gives -1 for a filter not in the list, so the value is 0 then, which the code
        // below reads as no filter; the second filter gives 2.
        return TDialogAnswer{IDOK, FromQString(dialog.selectedFiles().front()),
                             static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
    });
    if (answer.Result != IDOK)
        return false;
    fileName_ = answer.Text;
    // An answer that did not pass through Qt's default suffix still gets the extension: "report"
    // with "txt" becomes "report.txt", while "report.csv" stays.
    if (!defaultExt_.IsEmpty() && !fileName_.IsEmpty() && !HasExtension(fileName_))
        fileName_ += "." + defaultExt_;
    if (answer.Value > 0)
        filterIndex_ = answer.Value;
    return true;
}

// --- Colour dialog ---------------------------------------------------------------------

bool TColorDialog::Execute()
{
    TDialogRequest request;
    request.Kind = TDialogKind::ColorDialog;
    request.Caption = "Color";
    // The current colour travels in Flags, and the chosen one comes back in the answer's Value.
    request.Flags = static_cast<unsigned>(color_);
    request.Results = {IDOK, IDCANCEL};
    request.DefaultResult = IDCANCEL;
    const TDialogAnswer answer = Responder().Ask(request, [&] {
        QColorDialog dialog(QColorFromColor(color_));
        // An invalid QColor stands for cancelling, so one test below covers both outcomes.
        const QColor chosen = RunDialogModal(dialog) == QDialog::Accepted ? dialog.selectedColor() : QColor();
        return TDialogAnswer{chosen.isValid() ? IDOK : IDCANCEL, {}, chosen.isValid() ? ColorFromQColor(chosen) : color_};
    });
    if (answer.Result != IDOK)
        return false;
    color_ = answer.Value;
    return true;
}
