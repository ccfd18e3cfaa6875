/*
 * Builds a form with one row of controls per axis, opens the counter card last, then carries
 * values between the Tessal calls and the controls. Wherever a Pci_ result is tested, 0 means
 * failure. The timer refreshes Position and the first column of panels, while the axis buttons
 * pass an index from 0 to 3 to FindReference or ResetAxis. Failed position reads, searches and
 * resets leave through CloseAndEnd; a failed resolution or multiplier call only shows a message.
 * cardOpen_ tells the destructor whether a session is still to be closed.
 */
#include "tools/pellam/Form1.h"

#include "drivers/tessal/Tessal.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"

#include <string>

namespace {

constexpr int LargeFont = 18;  // points
// Indexed by the same axis number that goes to the Pci_ calls, so the order must stay that of the
// card's axes.
constexpr char AxisLetters[4] = {'X', 'Y', 'Z', 'U'};

// Texts of the window, as the card's maker wrote them.
constexpr const char* ReferenceCaptions[4] = {"X轴找尺中", "Y轴找尺中", "Z轴找尺中", "U轴找尺中"};
constexpr const char* ResetCaptions[4] = {"X轴清零", "Y轴清零", "Z轴清零", "U轴清零"};
constexpr const char* RowTitles[4] = {"X:", "Y:", "Z:", "U:"};
constexpr const char* ErrorCaption = "Count Deivce error";

TLabel* MakeLabel(TForm* form, int left, int top, const char* caption, TColor colour)
{
    auto* label = new TLabel(form, form);
    label->SetBounds(left, top, 40, 30);
    label->SetCaption(caption);
    label->Font()->SetSize(LargeFont);
    label->Font()->SetColor(colour);
    return label;
}

TPanel* MakePanel(TForm* form, int left, int top)
{
    auto* panel = new TPanel(form, form);
    panel->SetBounds(left, top, 180, 36);
    panel->SetCaption("0.000");
    panel->Font()->SetSize(LargeFont);
    return panel;
}

TButton* MakeButton(TForm* form, int left, int top, int width, const char* caption)
{
    auto* button = new TButton(form, form);
    button->SetBounds(left, top, width, 30);
    button->SetCaption(caption);
    return button;
}

}  // namespace

// The controls come first and the card last, because the failure paths already use Timer1 and the
// first reading needs the panels.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Form1");
    SetBounds(0, 0, 696, 512);
    SetColor(clBackground);

    // Addresses of the members, not their values: the pointers are still unset here and the loop
    // below fills them through these tables.
    TLabel** const titles[4] = {&Label1, &Label2, &Label3, &Label4};
    TLabel** const secondTitles[4] = {&Label5, &Label6, &Label7, &Label8};
    TPanel** const counts[4] = {&Panel1, &Panel2, &Panel3, &Panel4};
    TPanel** const secondCounts[4] = {&Panel5, &Panel6, &Panel7, &Panel8};
    TButton** const references[4] = {&Button1, &Button2, &Button3, &Button4};
    TButton** const resets[4] = {&Button5, &Button6, &Button7, &Button8};
    // Rows are 52 apart: axis 0 has top 24, axis 3 has 24 + 156 = 180. Panels sit 4 higher than
    // their labels and buttons.
    for (int a = 0; a < 4; ++a) {
        const int top = 24 + 52 * a;
        *titles[a] = MakeLabel(this, 16, top, RowTitles[a], clAqua);
        *counts[a] = MakePanel(this, 60, top - 4);
        *references[a] = MakeButton(this, 256, top, 100, ReferenceCaptions[a]);
        *resets[a] = MakeButton(this, 366, top, 90, ResetCaptions[a]);
        *secondTitles[a] = MakeLabel(this, 470, top, RowTitles[a], clYellow);
        *secondCounts[a] = MakePanel(this, 510, top - 4);
        (*secondCounts[a])->SetWidth(160);
    }

    Button9 = MakeButton(this, 16, 250, 110, "设分辨率");
    Edit1 = new TEdit(this, this);
    Edit1->SetBounds(136, 254, 110, 21);
    Edit1->SetText("0.001");
    Button10 = MakeButton(this, 16, 292, 110, "设分辨率倍数");
    Edit2 = new TEdit(this, this);
    Edit2->SetBounds(136, 296, 110, 21);
    Edit2->SetText("1");
    Button11 = MakeButton(this, 16, 400, 110, "关闭设备");

    GroupBox1 = new TGroupBox(this, this);
    GroupBox1->SetBounds(300, 250, 200, 90);
    GroupBox1->SetCaption("触发信号选择");
    // Owned by the form but placed in the group box, so the bounds count from the box's corner,
    // not the window's.
    CheckBox1 = new TCheckBox(this, GroupBox1);
    CheckBox1->SetBounds(16, 24, 120, 20);
    CheckBox1->SetCaption("探针");
    CheckBox2 = new TCheckBox(this, GroupBox1);
    CheckBox2->SetBounds(16, 52, 120, 20);
    CheckBox2->SetCaption("脚踏开关");

    Timer1 = new TTimer(this);
    Timer1->SetInterval(100);
    Timer1->SetEnabled(true);

    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
    Button7->OnClick = [this](TObject* s) { Button7Click(s); };
    Button8->OnClick = [this](TObject* s) { Button8Click(s); };
    Button9->OnClick = [this](TObject* s) { Button9Click(s); };
    Button10->OnClick = [this](TObject* s) { Button10Click(s); };
    Button11->OnClick = [this](TObject* s) { Button11Click(s); };
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };

    if (Pci_OpenSession_SCALE() == 0) {
        // No card: the program ends at once, without a word.
        Timer1->SetEnabled(false);
        Application->RequestExit(1);
        return;
    }
    // Set before the first read, so that from here on every way out knows there is a session to
    // close.
    cardOpen_ = true;
    if (Pci_Read_XYZU_Position(&Position[0], &Position[1], &Position[2], &Position[3]) == 0) {
        Application->MessageBox("Read four Axis error", ErrorCaption, MB_RETRYCANCEL);
        CloseAndEnd();
        return;
    }
    for (int a = 0; a < 4; ++a)
        CountPanel(a)->SetCaption(FloatToStr(Position[a]));
}

TForm1::~TForm1()
{
    // False after a failed open, after CloseAndEnd and after a successful Button11Click, so an
    // ended session is not closed a second time.
    if (cardOpen_)
        Pci_CloseSession_SCALE();
}

// Takes axis 0 to 3 without a check, and is usable only once the constructor's loop has made the
// panels.
TPanel* TForm1::CountPanel(int axis) const
{
    TPanel* const panels[4] = {Panel1, Panel2, Panel3, Panel4};
    return panels[axis];
}

void TForm1::CloseAndEnd()
{
    // The timer would only find the card closed until the process is gone.
    Timer1->SetEnabled(false);
    Pci_CloseSession_SCALE();
    cardOpen_ = false;
    Application->RequestExit(1);
}

void TForm1::Timer1Timer(TObject*)
{
    // All four axes are read before any is stored. If axis 2 fails, Position and the panels keep
    // the previous complete set instead of mixing two readings.
    float values[4];
    for (int a = 0; a < 4; ++a)
        if (Pci_Read_Position(a, &values[a]) == 0) {
            CloseAndEnd();
            return;
        }
    for (int a = 0; a < 4; ++a) {
        Position[a] = values[a];
        CountPanel(a)->SetCaption(FloatToStrF(Position[a], ffGeneral, 7, 4));
    }
}

void TForm1::FindReference(int axis)
{
    // Success only leads to the prompt to move the ruler; nothing here waits for the reference
    // mark.
    if (Pci_Ref_Zero(axis) != 0) {
        Application->MessageBox("move ruler for finding rulecenter", "Count Deivce", MB_OK);
        return;
    }
    const std::string text = std::string("Could not find ") + AxisLetters[axis] + "-axis rulercenter.";
    // Retry and Cancel end the same way.
    Application->MessageBox(text, ErrorCaption, MB_RETRYCANCEL);
    CloseAndEnd();
}

void TForm1::ResetAxis(int axis)
{
    // A successful reset is silent: Position and the panel change with the next timer tick, about
    // 100 ms later.
    if (Pci_Axis_Reset(axis) != 0)
        return;
    const std::string text = std::string("Could not reset ") + AxisLetters[axis] + " axis - retry?";
    Application->MessageBox(text, ErrorCaption, MB_RETRYCANCEL);
    CloseAndEnd();
}

void TForm1::Button1Click(TObject*) { FindReference(0); }
void TForm1::Button2Click(TObject*) { FindReference(1); }
void TForm1::Button3Click(TObject*) { FindReference(2); }
void TForm1::Button4Click(TObject*) { FindReference(3); }
void TForm1::Button5Click(TObject*) { ResetAxis(0); }
void TForm1::Button6Click(TObject*) { ResetAxis(1); }
void TForm1::Button7Click(TObject*) { ResetAxis(2); }
void TForm1::Button8Click(TObject*) { ResetAxis(3); }

void TForm1::Button9Click(TObject*)
{
    // Should the conversion throw, neither Resolution nor the card has been touched yet.
    Resolution = static_cast<float>(StrToFloat(Edit1->Text()));
    if (Pci_Set_Display_Resolution(Resolution) == 0)
        Application->MessageBox("设置分辨率错误1!!!", "Count Device", MB_OK);
    // The read-back runs even after a failed set, so the edit shows the value the library reports,
    // not the one typed.
    float stored = 0.0f;
    if (Pci_Get_Display_Resolution(&stored) == 0)
        Application->MessageBox("设置分辨率错误2!!!", "Count Device", MB_OK);
    // Seven digits hide the rounding of float: 0.001 is held as about 0.00100000005 and still
    // shows as 0.001.
    Edit1->SetText(FloatToStrF(stored, ffGeneral, 7, 4));
}

void TForm1::Button10Click(TObject*)
{
    MulFactor = static_cast<float>(StrToFloat(Edit2->Text()));
    if (Pci_Set_Resolution_Mul_Factor(MulFactor) == 0)
        Application->MessageBox("设置分辨率倍数错误1!!!", "Count Device Error", MB_OK);
    float stored = 0.0f;
    if (Pci_Get_Resolution_Mul_Factor(&stored) == 0)
        Application->MessageBox("设置分辨率倍数错误2!!!", "Count Device Error", MB_OK);
    Edit2->SetText(FloatToStr(stored));
}

void TForm1::Button11Click(TObject*)
{
    // Stopped before the close, since a tick on a closed card would fail its read and run
    // CloseAndEnd.
    Timer1->SetEnabled(false);
    if (Pci_CloseSession_SCALE() != 0) {
        cardOpen_ = false;
        Application->RequestExit(1);
        return;
    }
    // cardOpen_ is still true here, so the destructor tries the close once more.
    Application->MessageBox("计数卡设备不能关闭!!!", "Count Device Error", MB_OK);
}
