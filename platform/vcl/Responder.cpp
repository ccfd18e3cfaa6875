/*
 * Answers the layer's dialog requests, either by running the real dialog or from a script. The
 * answer methods build queue entries through Push and return the responder, so calls can be
 * chained. Ask tries the front entry, then the handler, then the request's default, and keeps a
 * record of each scripted request. Queue, handler and records live in the one object behind
 * Responder() and carry over from one use to the next until Reset.
 */
#include "platform/vcl/Responder.h"

#include "platform/vcl/Modality.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<TDialogKind, const char*>, 9> KindNames{{
    {TDialogKind::MessageBox, "message box"},
    {TDialogKind::ShowMessage, "ShowMessage"},
    {TDialogKind::MessageDlg, "message dialog"},
    {TDialogKind::InputQuery, "input query"},
    {TDialogKind::OpenDialog, "open dialog"},
    {TDialogKind::SaveDialog, "save dialog"},
    {TDialogKind::ColorDialog, "colour dialog"},
    {TDialogKind::FontDialog, "font dialog"},
    {TDialogKind::ModalForm, "modal form"},
}};

constexpr int AcceptResult = 1;  // IDOK, mrOk

AnsiString Describe(const TDialogRequest& r)
{
    AnsiString s = DialogKindName(r.Kind);
    s += " \"" + r.Caption + "\"";
    if (!r.Text.IsEmpty())
        s += ": \"" + r.Text + "\"";
    return s;
}

}  // namespace

const char* DialogKindName(TDialogKind kind)
{
    for (const auto& [k, name] : KindNames)
        if (k == kind)
            return name;
    return "dialog";
}

TResponder& Responder()
{
    static TResponder responder;
    return responder;
}

TResponder& TResponder::Push(ScriptedAnswer s)
{
    queue_.push_back(std::move(s));
    return *this;
}

TResponder& TResponder::Answer(int result)
{
    // An empty kind list fits any dialog. The last flag is KeepValue: the result is fixed here,
    // but the text or colour is filled in from the request when Ask takes the entry.
    return Push({{}, TDialogAnswer{result, {}, 0}, {}, false, true});
}

TResponder& TResponder::Answer(TDialogKind kind, int result)
{
    return Push({{kind}, TDialogAnswer{result, {}, 0}, {}, false, true});
}

TResponder& TResponder::AnswerText(const AnsiString& text)
{
    return Push({{TDialogKind::InputQuery}, TDialogAnswer{AcceptResult, text, 0}, {}, false});
}

TResponder& TResponder::AnswerFile(const AnsiString& fileName)
{
    return Push({{TDialogKind::OpenDialog, TDialogKind::SaveDialog}, TDialogAnswer{AcceptResult, fileName, 0}, {},
                 false});
}

TResponder& TResponder::AnswerColor(TColor color)
{
    return Push({{TDialogKind::ColorDialog}, TDialogAnswer{AcceptResult, {}, color}, {}, false});
}

TResponder& TResponder::Dismiss()
{
    return Push({{}, std::nullopt, {}, true});
}

TResponder& TResponder::AnswerWith(TAnswerCall call)
{
    return Push({{}, std::nullopt, std::move(call), false});
}

std::vector<TDialogRecord> TResponder::Unanswered() const
{
    std::vector<TDialogRecord> out;
    for (const auto& r : shown_)
        if (!r.Answered)
            out.push_back(r);
    return out;
}

void TResponder::Reset()
{
    queue_.clear();
    handler_ = nullptr;
    shown_.clear();
    problems_.clear();
    unansweredExpected_ = false;
}

TDialogAnswer TResponder::Ask(const TDialogRequest& request, const std::function<TDialogAnswer()>& showReal)
{
    // The real path leaves no record and does not touch the queue; without showReal the request's
    // default comes back.
    if (!scripted_)
        return showReal ? showReal() : TDialogAnswer{request.DefaultResult, request.Value, 0};

    // A box is open while it is answered: the program's forms take no input
    // (a modal form opens its own scope for itself).
    std::optional<TModalScope> box;
    if (request.Kind != TDialogKind::ModalForm)
        box.emplace(nullptr);

    // Recorded before it is answered, so a call that drives a modal form and
    // opens further dialogs leaves them in the order they were shown.
    const size_t index = shown_.size();
    shown_.push_back({request, {}, false});

    std::optional<TDialogAnswer> answer;
    if (!queue_.empty()) {
        // An entry of the wrong kind stays at the front, so it is offered again to the next dialog
        // and holds back those behind it. This request goes on to the handler or its default.
        const ScriptedAnswer& next = queue_.front();
        if (!next.Kinds.empty() && std::find(next.Kinds.begin(), next.Kinds.end(), request.Kind) == next.Kinds.end()) {
            problems_.push_back("the scripted answer meant for the " + AnsiString(DialogKindName(next.Kinds.front())) +
                                " was offered to the " + Describe(request));
        } else {
            // The entry leaves the queue before its call runs, because that call may open further
            // dialogs, which come back into Ask and must find the next entry.
            ScriptedAnswer s = std::move(queue_.front());
            queue_.pop_front();
            if (s.Dismiss)
                answer = TDialogAnswer{request.DefaultResult, request.Value, 0};
            else if (s.Answer) {
                answer = s.Answer;
                if (s.KeepValue) {
                    answer->Text = request.Value;
                    // A colour dialog carries its starting colour in Flags; for other kinds the
                    // value is 0, which keeps a file dialog's filter index.
                    answer->Value = request.Kind == TDialogKind::ColorDialog ? static_cast<int>(request.Flags) : 0;
                }
            }
            else if (s.Call)
                answer = s.Call(request);
        }
    }
    if (!answer && handler_)
        answer = handler_(request);

    // The record is looked up by index only now: a nested Ask may have grown shown_ and moved its
    // elements, so a reference taken before the call could dangle.
    TDialogRecord& record = shown_[index];
    if (!answer) {
        record.Answer = {request.DefaultResult, request.Value, 0};
        return record.Answer;
    }
    // A modal form may answer 0 though it is not in Results. For a message box with Results {1,
    // 2}, an answer of 6 is refused: the problem is noted, the default is returned and the record
    // stays unanswered.
    const bool anyResult = request.Results.empty() || (request.Kind == TDialogKind::ModalForm && answer->Result == 0);
    if (!anyResult && std::find(request.Results.begin(), request.Results.end(), answer->Result) == request.Results.end()) {
        problems_.push_back("the answer " + AnsiString(answer->Result) + " is not a button of the " + Describe(request));
        record.Answer = {request.DefaultResult, request.Value, 0};
        return record.Answer;
    }
    record.Answer = *answer;
    record.Answered = true;
    return record.Answer;
}
