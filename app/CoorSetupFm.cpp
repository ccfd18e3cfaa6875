/*
 * Builds the coordinate setup dialog, reads the typed angle and writes the three offsets back on
 * OK. Execute fills the captions and edits and shows the dialog; FormShow runs after that and sets
 * the edits back to the start text unless cbDefault is checked. While A is typed, Edit3Change
 * keeps AngleDegrees up to date through ParseDegreesText. Btn_OKClick reads the texts afresh and
 * stores the angle in radians, although the dialog shows and takes degrees.
 */
#include "app/CoorSetupFm.h"

#include "geometry/Grid.h"
#include "geometry/TextHelpers.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <string>

namespace {

constexpr const char* StartText = "0.0";
constexpr const char* FixedCaption = "Dravo";
// Degrees per radian as the dialog shows the stored angle, and pi as OK
// stores the typed one.
constexpr double DegreesPerHalfTurnOverPi = 0.3183098861837907;
constexpr double Pi = 3.141592653589793;
constexpr long double PerMinute = 1.0L / 60.0L;
constexpr long double PerSecond = 1.0L / 3600.0L;

// Slots of CoordinateSetupTexts.
enum { TextCaption, TextTranslate, TextRotate, TextDefault };

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, int left, int top, const char* caption)
{
    auto* label = new TLabel(owner, parent);
    label->SetBounds(left, top, 20, 13);
    label->SetCaption(caption);
    return label;
}

TEdit* MakeEdit(TComponent* owner, TWinControl* parent, int left, int top)
{
    auto* edit = new TEdit(owner, parent);
    edit->SetBounds(left, top, 100, 21);
    edit->SetText(StartText);
    return edit;
}

// Characters first .. last (1-based, both included) of the text; empty
// when last < first.
std::string Part(const std::string& text, size_t first, size_t last)
{
    // Part("30.15", 4, 5) gives "15". The bounds are tested first because first - 1 would wrap at
    // 0.
    if (first < 1 || last < first || first > text.size())
        return {};
    return text.substr(first - 1, last - first + 1);
}

// 1-based position of the character, 0 when absent.
size_t Position(const std::string& text, char c)
{
    const size_t at = text.find(c);
    return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

TAngleParse ParseDegreesText(const AnsiString& input, double& value)
{
    std::string text = input.str();
    if (text.empty())
        return TAngleParse::Empty;
    size_t q = Position(text, '"');
    size_t m = Position(text, '\'');
    if (q != 0 && m != 0 && q < m)
        return TAngleParse::MarkOrder;
    // Without a mark the dot is a decimal point: "30.5" is thirty and a half degrees, while
    // "30.5'" is 30 degrees 5 minutes.
    if (q == 0 && m == 0) {
        double whole = 0.0;
        if (!TryStrToFloat(AnsiString(text), whole))
            return TAngleParse::NotNumber;
        value = whole;
        return TAngleParse::Whole;
    }
    // A leading minus sign turns the whole angle, minutes and seconds too.
    const bool negative = text[0] == '-';
    if (negative) {
        // Dropping the sign moves the characters one place down, so the mark positions found
        // earlier move with them.
        text.erase(0, 1);
        q = q ? q - 1 : 0;
        m = m ? m - 1 : 0;
    }
    // For 30.15'20" the dot is at 3, the minutes mark at 6 and the seconds mark at 9, so the parts
    // are 30, 15 and 20 and the angle is 30 + 15/60 + 20/3600, about 30.2556.
    const size_t d = Position(text, '.');
    const size_t n = text.size();
    // A missing minutes mark falls back on the dot, which leaves the minutes part empty: 30.20"
    // has m = d = 3 and reads as 30 degrees 20 seconds.
    if (m == 0)
        m = d;
    // Without a seconds mark the reading ends at the minutes mark: for 30.15' both are 6, the
    // text's length, and the seconds part is empty.
    if (q == 0)
        q = m;
    long double angle = 0.0L;
    // Writes value even for a faulty text, so the caller gets the sum of the parts read before the
    // fault.
    const auto finish = [&](TAngleParse result) {
        value = static_cast<double>(negative ? -angle : angle);
        return result;
    };
    const struct {
        std::string Text;
        long double Factor;
    } parts[] = {
        {Part(text, 1, d == 0 ? 0 : d - 1), 1.0L},
        {Part(text, d + 1, m == 0 ? 0 : m - 1), PerMinute},
        {Part(text, m + 1, q == 0 ? 0 : q - 1), PerSecond},
    };
    for (const auto& part : parts) {
        if (part.Text.empty())
            continue;
        double number = 0.0;
        if (!TryStrToFloat(AnsiString(part.Text), number))
            return finish(TAngleParse::NotNumber);
        angle += number * part.Factor;
    }
    if (q < n)
        return finish(TAngleParse::TrailingText);
    return finish(TAngleParse::Whole);
}

TCoorSetupFm::TCoorSetupFm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("CoorSetupFm");
    SetCaption("Coordinate Setup");
    Font()->SetName("MS Sans Serif");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 260, 236);

    Panel1 = new TPanel(this, this);
    Panel1->SetBounds(0, 0, 252, 200);
    Panel1->SetCaption("");
    gbTranslate = new TGroupBox(this, Panel1);
    gbTranslate->SetBounds(8, 8, 236, 80);
    gbTranslate->SetCaption("Translate");
    Label1 = MakeLabel(this, gbTranslate, 16, 24, "X :");
    Edit1 = MakeEdit(this, gbTranslate, 48, 20);
    Label2 = MakeLabel(this, gbTranslate, 16, 52, "Y :");
    Edit2 = MakeEdit(this, gbTranslate, 48, 48);
    gbRotate = new TGroupBox(this, Panel1);
    gbRotate->SetBounds(8, 92, 236, 52);
    gbRotate->SetCaption("Rotate");
    Label3 = MakeLabel(this, gbRotate, 16, 24, "A :");
    Edit3 = MakeEdit(this, gbRotate, 48, 20);
    cbDefault = new TCheckBox(this, Panel1);
    cbDefault->SetBounds(16, 156, 120, 17);
    cbDefault->SetCaption("Default");
    Btn_OK = new TSpeedButton(this, this);
    Btn_OK->SetBounds(40, 204, 80, 25);
    Btn_OK->SetCaption("OK");
    Btn_Cancel = new TSpeedButton(this, this);
    Btn_Cancel->SetBounds(136, 204, 80, 25);
    Btn_Cancel->SetCaption("Cancel");

    FormatMessage = "not correct format!";

    OnShow = [this](TObject* s) { FormShow(s); };
    cbDefault->OnClick = [this](TObject* s) { cbDefaultClick(s); };
    // Only X and Y filter their keys; the angle also takes minutes and seconds marks.
    Edit1->OnKeyPress = [this](TObject* s, char& key) { EditKeyPress(s, key); };
    Edit2->OnKeyPress = [this](TObject* s, char& key) { EditKeyPress(s, key); };
    // Connected after MakeEdit has set the start text, so building the dialog does not run the
    // parser.
    Edit3->OnChange = [this](TObject* s) { Edit3Change(s); };
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel->OnClick = [this](TObject* s) { Btn_CancelClick(s); };
}

void TCoorSetupFm::Execute(int /*language*/, TGrid* record)
{
    SetCaption(VmMessage->CoordinateSetupTexts[TextCaption]);
    gbTranslate->SetCaption(VmMessage->CoordinateSetupTexts[TextTranslate]);
    gbRotate->SetCaption(VmMessage->CoordinateSetupTexts[TextRotate]);
    cbDefault->SetCaption(VmMessage->CoordinateSetupTexts[TextDefault]);
    Btn_OK->SetCaption(VmMessage->OkText);
    Btn_Cancel->SetCaption(VmMessage->CancelText);
    Offset = record;
    if (Offset) {
        Edit1->SetText(FloatToStr(Offset->OffsetX));
        Edit2->SetText(FloatToStr(Offset->OffsetY));
        // The record holds radians: an offset of 0.5236 shows as about 30.
        Edit3->SetText(FloatToStr(Offset->OffsetAngle * 180.0 * DegreesPerHalfTurnOverPi));
    }
    ShowModal();
}

void TCoorSetupFm::FormShow(TObject*)
{
    // The record is written by OK only: a glance at the dialog that ends in
    // Cancel leaves the offsets the part systems use as they were.
    if (cbDefault->Checked())
        return;
    Edit1->SetText(StartText);
    Edit2->SetText(StartText);
    Edit3->SetText(StartText);
}

void TCoorSetupFm::cbDefaultClick(TObject*)
{
    const bool editable = !cbDefault->Checked();
    Edit1->SetEnabled(editable);
    Edit2->SetEnabled(editable);
    Edit3->SetEnabled(editable);
}

void TCoorSetupFm::EditKeyPress(TObject* Sender, char& Key)
{
    if (auto* edit = dynamic_cast<TEdit*>(Sender))
        FilterNumericKey(edit->Text(), Key);
}

void TCoorSetupFm::Edit3Change(TObject*)
{
    // Typing passes through texts that are no angle yet ("-", "30.1'"):
    // the angle read so far stays, and only the two format faults are said.
    const TAngleParse result = ParseDegreesText(Edit3->Text(), AngleDegrees);
    if (result == TAngleParse::MarkOrder || result == TAngleParse::TrailingText)
        ShowFormatMessage();
}

void TCoorSetupFm::Btn_OKClick(TObject*)
{
    // All three texts are read before anything is written: a text that is
    // no number keeps the dialog open and the record as it was.
    double x = 0.0;
    double y = 0.0;
    // StrToFloat throws on a text that is no number; catching it here shows the fault and skips
    // the writes below.
    try {
        x = StrToFloat(Edit1->Text());
        y = StrToFloat(Edit2->Text());
    } catch (const EConvertError& error) {
        Application->ShowException(&error);
        return;
    }
    // Parsed into a copy, so a refused text leaves AngleDegrees alone. An empty angle is refused
    // too, since only Whole passes.
    double degrees = AngleDegrees;
    if (ParseDegreesText(Edit3->Text(), degrees) != TAngleParse::Whole) {
        ShowFormatMessage();
        return;
    }
    AngleDegrees = degrees;
    // Without a record OK still closes the dialog as accepted and writes nothing.
    if (Offset) {
        Offset->OffsetX = x;
        Offset->OffsetY = y;
        // 90 degrees are stored as about 1.5708.
        Offset->OffsetAngle = (1.0 / 180.0) * AngleDegrees * Pi;
    }
    Accepted = true;
    SetModalResult(mrOk);
}

void TCoorSetupFm::Btn_CancelClick(TObject*)
{
    // AngleDegrees may already hold a typed angle here; what Cancel leaves alone is the record.
    Accepted = false;
    SetModalResult(mrCancel);
}

void TCoorSetupFm::ShowFormatMessage() const
{
    Application->MessageBox(FormatMessage, FixedCaption, MB_OK);
}
