// The responder: every message box, modal form, file dialog and input query
// of the layer goes through it. In the running program it shows the real Qt
// dialog. Scripted (tests), it shows nothing: it answers from the scripted
// answers in order, or from a handler, records everything shown with the
// answer given, and answers a dialog with nothing scripted with its safe
// default (OK on an OK-only box, else Cancel, No or false), recorded as
// unanswered. Used on the main thread.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Types.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class TForm;

enum class TDialogKind {
    MessageBox,   // TApplication::MessageBox
    ShowMessage,
    MessageDlg,
    InputQuery,   // InputQuery and InputBox
    OpenDialog,
    SaveDialog,
    ColorDialog,
    FontDialog,
    ModalForm,    // TForm::ShowModal
};
const char* DialogKindName(TDialogKind kind);

// What a dialog shows.
struct TDialogRequest {
    TDialogKind Kind = TDialogKind::MessageBox;
    AnsiString Text;        // message or prompt
    AnsiString Caption;     // box caption, dialog title or form caption
    unsigned Flags = 0;     // MessageBox, ShowMessage: MB_ flags; MessageDlg: the button set's bits;
                            // file dialogs: the option set's bits; colour dialog: the colour
    int DlgType = 0;        // MessageDlg: the TMsgDlgType
    AnsiString Value;       // input query: the text it starts with; file dialogs: the file name
    AnsiString Filter;      // file dialogs
    AnsiString InitialDir;  // file dialogs
    AnsiString DefaultExt;  // file dialogs
    TForm* Form = nullptr;  // modal form: the form shown
    std::vector<int> Results;  // the results the operator can give (the buttons); empty: any
    int DefaultResult = 0;     // the safe answer of a dialog nobody answers
};

// What the operator answered.
struct TDialogAnswer {
    int Result = 0;     // ID code or modal result; IDOK/IDCANCEL for input, file and colour dialogs;
                        // modal form: 0 takes the form's ModalResult as its handlers left it
    AnsiString Text;    // typed text or chosen file name
    int Value = 0;      // colour dialog: the colour; file dialogs: the filter index (0 keeps it)
};

struct TDialogRecord {
    TDialogRequest Request;
    TDialogAnswer Answer;
    bool Answered = false;
};

class TResponder {
public:
    using TAnswerCall = std::function<TDialogAnswer(const TDialogRequest&)>;
    using THandler = std::function<std::optional<TDialogAnswer>(const TDialogRequest&)>;

    void SetScripted(bool on) { scripted_ = on; }
    bool Scripted() const { return scripted_; }

    // Scripted answers, taken in order by the next dialogs. The kind-bound
    // forms record a problem when a dialog of another kind takes them.
    // Answer(IDOK) to an input, file or colour dialog accepts what it shows.
    TResponder& Answer(int result);
    TResponder& Answer(TDialogKind kind, int result);
    TResponder& AnswerText(const AnsiString& text);      // an input query, OK with this text
    TResponder& AnswerFile(const AnsiString& fileName);  // a file dialog, accepted with this name
    TResponder& AnswerColor(TColor color);               // a colour dialog, accepted
    TResponder& Dismiss();                               // any dialog, closed with its safe answer
    TResponder& AnswerWith(TAnswerCall call);            // any dialog; the call may drive a modal form
    // Answers every dialog that finds no scripted answer, unless it declines.
    void SetHandler(THandler handler) { handler_ = std::move(handler); }

    // Says that this test lets dialogs go unanswered.
    void ExpectUnanswered() { unansweredExpected_ = true; }
    bool UnansweredExpected() const { return unansweredExpected_; }

    const std::vector<TDialogRecord>& Shown() const { return shown_; }
    const TDialogRecord* Last() const { return shown_.empty() ? nullptr : &shown_.back(); }
    size_t PendingAnswers() const { return queue_.size(); }
    std::vector<TDialogRecord> Unanswered() const;
    // Scripted answers that did not fit the dialog that took them.
    const std::vector<AnsiString>& Problems() const { return problems_; }
    // For the layer: a scripted answer that did not do what a dialog needs.
    void ReportProblem(const AnsiString& problem) { problems_.push_back(problem); }
    // Forgets answers, records, problems and the handler; keeps the mode.
    void Reset();

    // For the layer: answers the request. Not scripted, showReal shows the
    // real dialog and its answer is returned.
    TDialogAnswer Ask(const TDialogRequest& request, const std::function<TDialogAnswer()>& showReal);

private:
    struct ScriptedAnswer {
        std::vector<TDialogKind> Kinds;  // empty: any kind
        std::optional<TDialogAnswer> Answer;
        TAnswerCall Call;                // when no fixed answer
        bool Dismiss = false;
        bool KeepValue = false;          // the dialog keeps the text or colour it started with
    };
    TResponder& Push(ScriptedAnswer s);

    bool scripted_ = false;
    bool unansweredExpected_ = false;
    std::deque<ScriptedAnswer> queue_;
    THandler handler_;
    std::vector<TDialogRecord> shown_;
    std::vector<AnsiString> problems_;
};

TResponder& Responder();
