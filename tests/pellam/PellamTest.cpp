// The counter-card test window over the simulated machine's PCI counter card,
// driven through its bound events; the virtual clock runs its timer.
#include "tools/pellam/Form1.h"

#include "support/Operator.h"

#include "drivers/tessal/Tessal.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPciCounterCard.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The machine and the library's card session are shared by the tests and outlive each fixture,
// while the form belongs to one test. SetUp and TearDown therefore both bring the shared parts
// back to a known state.
class Pellam : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.Reset();
        // A session left open by an earlier test would make SessionOpen true before any window
        // exists.
        Pci_CloseSession_SCALE();
    }
    void TearDown() override
    {
        // The form goes first, because its destruction closes the card. The explicit close then
        // covers tests whose form is gone but whose session might remain.
        form.reset();
        Pci_CloseSession_SCALE();
    }

    // The result of Find is dereferenced unchecked, so call this only while the card is plugged
    // in.
    SimPciCounterCard& Card() { return *machine.Find<SimPciCounterCard>(); }
    void Open() { form = std::make_unique<TForm1>(nullptr); }
    // Whether the library still holds a session on the card.
    static bool SessionOpen()
    {
        // The version query serves as a probe: a nonzero return means that the library accepted
        // the call, which it does only with an open session.
        uint16_t version = 0;
        return Pci_Version_SCALE(&version) != 0;
    }
    // Counts of X, Y, Z from power-up.
    void CountsAt(double x, double y, double z)
    {
        // Offsets are taken from the power-up position, where the counters read zero. One unit is
        // 1000 counts, so x = 1.234 shows as 1234.
        const SimPosition start = SimMachine::StartPosition;
        machine.SetPosition({start.X + x, start.Y + y, start.Z + z});
    }
    std::vector<std::string> Panels() const
    {
        return {form->Panel1->Caption().str(), form->Panel2->Caption().str(), form->Panel3->Caption().str(),
                form->Panel4->Caption().str()};
    }
    static std::vector<TDialogRequest> Boxes()
    {
        // Other kinds of dialog are dropped here. A test that must prove total silence checks
        // Responder().Shown() instead.
        std::vector<TDialogRequest> boxes;
        for (const TDialogRecord& r : Responder().Shown())
            if (r.Request.Kind == TDialogKind::MessageBox)
                boxes.push_back(r.Request);
        return boxes;
    }
    static void Press(TControl* control) { op::Click(control->Widget()); }

    SimMachine& machine = SimMachine::Instance();
    std::unique_ptr<TForm1> form;
};

}  // namespace

TEST_F(Pellam, TheWindowHoldsItsControlsWithTheirTexts)
{
    Open();
    EXPECT_EQ(form->Width(), 696);
    EXPECT_EQ(form->Height(), 512);
    EXPECT_EQ(form->Color(), clBackground);
    EXPECT_EQ(form->Label1->Caption(), "X:");
    EXPECT_EQ(form->Label4->Caption(), "U:");
    EXPECT_EQ(form->Label1->Font()->Color(), clAqua);
    EXPECT_EQ(form->Label8->Font()->Color(), clYellow);
    EXPECT_EQ(form->Panel8->Caption(), "0.000");
    EXPECT_EQ(form->Button2->Caption(), "Y轴找尺中");
    EXPECT_EQ(form->Button8->Caption(), "U轴清零");
    EXPECT_EQ(form->Button10->Caption(), "设分辨率倍数");
    EXPECT_EQ(form->Button11->Caption(), "关闭设备");
    EXPECT_EQ(form->GroupBox1->Caption(), "触发信号选择");
    EXPECT_EQ(form->CheckBox2->Caption(), "脚踏开关");
    EXPECT_EQ(form->Edit1->Text(), "0.001");
    EXPECT_EQ(form->Edit2->Text(), "1");
    // The tick tests rely on this pair: the timer runs from the start and fires every 100 ms of
    // virtual time.
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_EQ(form->Timer1->Interval(), 100u);
}

// The first reading is taken while the form is constructed, so the position must be set before
// Open.
TEST_F(Pellam, PanelsShowTheCountsAtStartAndAfterEveryTick)
{
    CountsAt(1.234, -0.5, 0.0);
    Open();
    EXPECT_FALSE(ExitRequested());
    EXPECT_EQ(Panels(), (std::vector<std::string>{"1234", "-500", "0", "0"}));

    // 12.3456 is 12345.6 counts and is expected as 12346, so the reading is rounded and not cut
    // off.
    CountsAt(12.3456, 7.0, -20.25);
    // One millisecond short of the interval the panels must still hold the old counts; the next
    // millisecond brings the tick.
    AdvanceVirtualClock(99);
    EXPECT_EQ(Panels()[0], "1234");
    AdvanceVirtualClock(1);
    EXPECT_EQ(Panels(), (std::vector<std::string>{"12346", "7000", "-20250", "0"}));
    CountsAt(100.0, 0.001, 0.0);
    AdvanceVirtualClock(100);
    EXPECT_EQ(Panels(), (std::vector<std::string>{"100000", "1", "0", "0"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Pellam, WithoutTheCardTheProgramEndsSilently)
{
    // The card has to be gone before Open, since the form looks for it during construction.
    machine.UnplugAll<SimPciCounterCard>();
    Open();
    EXPECT_TRUE(ExitRequested());
    EXPECT_EQ(RequestedExitCode(), 1u);
    EXPECT_TRUE(Responder().Shown().empty());
}

TEST_F(Pellam, AFailedFirstReadShowsItsBoxAndEnds)
{
    // The card opens, then refuses every request.
    machine.OnDeviceRequest = [this] { Card().SetFailing(true); };
    // Retry is answered, yet a single box and the exit are expected: the answer brings no second
    // read.
    Responder().Answer(TDialogKind::MessageBox, IDRETRY);
    Open();
    // The hook captures this fixture, and the machine lives on after it, so it must not stay
    // installed.
    machine.OnDeviceRequest = nullptr;
    // The card has to answer again before SessionOpen probes it. Otherwise a false result could
    // come from the failing card and not from a closed session.
    Card().SetFailing(false);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Read four Axis error");
    EXPECT_EQ(boxes[0].Caption, "Count Deivce error");
    // The low four bits of the message box flags hold the button set; icon and default button bits
    // lie above them.
    EXPECT_EQ(boxes[0].Flags & 0xF, MB_RETRYCANCEL);
    EXPECT_TRUE(ExitRequested());
    EXPECT_EQ(RequestedExitCode(), 1u);
    EXPECT_FALSE(SessionOpen());
}

TEST_F(Pellam, ReferenceAndResetButtonsTalkToTheirAxisAndEndTheProgramWhenRefused)
{
    // A null Text means that no box is expected, and Answer, Caption and Buttons then go unread.
    // Command is compared only when the request is accepted.
    struct Case {
        int Button;  // 1 to 8
        bool Refused;
        int Answer;
        const char* Text;
        const char* Caption;
        unsigned Buttons;
        uint16_t Command;  // written to the command register when accepted
    };
    // The accepted commands are single bits: button 1 gives 0x10, button 4 gives 0x80 and button 7
    // gives 0x04. The refused rows cover both answers, Retry and Cancel, and end the program
    // either way.
    const Case cases[] = {
        {1, false, IDOK, "move ruler for finding rulecenter", "Count Deivce", MB_OK, 0x10},
        {4, false, IDOK, "move ruler for finding rulecenter", "Count Deivce", MB_OK, 0x80},
        {2, true, IDRETRY, "Could not find Y-axis rulercenter.", "Count Deivce error", MB_RETRYCANCEL, 0},
        {3, true, IDCANCEL, "Could not find Z-axis rulercenter.", "Count Deivce error", MB_RETRYCANCEL, 0},
        {7, false, 0, nullptr, nullptr, 0, 0x04},
        {6, true, IDRETRY, "Could not reset Y axis - retry?", "Count Deivce error", MB_RETRYCANCEL, 0},
        {8, true, IDCANCEL, "Could not reset U axis - retry?", "Count Deivce error", MB_RETRYCANCEL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        machine.Reset();
        // The exit request and the responder's record are global, so one round's refusal would
        // otherwise count in the next.
        ClearExitRequest();
        Responder().Reset();
        Open();
        TButton* const buttons[8] = {form->Button1, form->Button2, form->Button3, form->Button4,
                                     form->Button5, form->Button6, form->Button7, form->Button8};
        // The card fails only after Open, so the first read succeeds and the button's own request
        // is what gets refused.
        Card().SetFailing(c.Refused);
        if (c.Text)
            Responder().Answer(TDialogKind::MessageBox, c.Answer);
        Press(buttons[c.Button - 1]);
        Card().SetFailing(false);

        const auto boxes = Boxes();
        // This must stop the test on a mismatch, because boxes[0] is read next.
        ASSERT_EQ(boxes.size(), c.Text ? 1u : 0u);
        if (c.Text) {
            EXPECT_EQ(boxes[0].Text, c.Text);
            EXPECT_EQ(boxes[0].Caption, c.Caption);
            EXPECT_EQ(boxes[0].Flags & 0xF, c.Buttons);
        }
        EXPECT_EQ(ExitRequested(), c.Refused);
        EXPECT_EQ(SessionOpen(), !c.Refused);
        if (!c.Refused) {
            // Comparing the whole list also proves that register 0 received exactly one write.
            EXPECT_EQ(Card().WritesTo(0), (std::vector<uint16_t>{c.Command}));
        } else {
            EXPECT_EQ(RequestedExitCode(), 1u);
            EXPECT_FALSE(form->Timer1->Enabled());
        }
        // Open builds the new form before the pointer drops the old one. Without this reset the
        // old form's destructor would close the session that the new form had just opened.
        form.reset();
    }
}

// The position of 2.0 must still read 2000 after both settings change: the panels show raw counts,
// not scaled lengths.
TEST_F(Pellam, ResolutionAndMultiplierAreSetAndReadBackWhileThePanelsKeepCounts)
{
    CountsAt(2.0, 0.0, 0.0);
    Open();
    form->Edit1->SetText("0.002");
    Press(form->Button9);
    EXPECT_EQ(form->Edit1->Text(), "0.002");
    // The value is read back from the library and not from the edit box, which proves that the
    // button really sent it.
    float resolution = 0.0f;
    ASSERT_NE(Pci_Get_Display_Resolution(&resolution), 0);
    EXPECT_EQ(resolution, 0.002f);

    form->Edit2->SetText("2.5");
    Press(form->Button10);
    EXPECT_EQ(form->Edit2->Text(), "2.5");
    AdvanceVirtualClock(100);
    EXPECT_EQ(Panels()[0], "2000");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Pellam, AResolutionThatIsNoNumberIsShownAsTheConversionErrorAndNothingIsSent)
{
    Open();
    // Distinct values are set past the form, so that any write by the buttons would show in the
    // final comparison.
    Pci_Set_Display_Resolution(0.005f);
    Pci_Set_Resolution_Mul_Factor(1.5f);
    // Both boxes hold bad text on each press. The message then tells which one the button read:
    // "abc" for Button9, "1,5" for Button10.
    for (TButton* button : {form->Button9, form->Button10}) {
        form->Edit1->SetText("abc");
        form->Edit2->SetText("1,5");
        Responder().Answer(TDialogKind::MessageBox, IDOK);
        Press(button);
    }
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].Text.str().find("abc"), std::string::npos) << boxes[0].Text.c_str();
    EXPECT_NE(boxes[1].Text.str().find("1,5"), std::string::npos) << boxes[1].Text.c_str();
    float resolution = 0.0f;
    float factor = 0.0f;
    Pci_Get_Display_Resolution(&resolution);
    Pci_Get_Resolution_Mul_Factor(&factor);
    EXPECT_EQ(resolution, 0.005f);
    EXPECT_EQ(factor, 1.5f);
    EXPECT_EQ(form->Edit1->Text(), "abc");
    EXPECT_FALSE(ExitRequested());
}

TEST_F(Pellam, CloseButtonEndsTheProgramOnceTheCardClosed)
{
    Open();
    // A refused close must leave the program running, but with the timer already stopped.
    Card().SetRefusingClose(true);
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    Press(form->Button11);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "计数卡设备不能关闭!!!");
    EXPECT_EQ(boxes[0].Caption, "Count Device Error");
    EXPECT_EQ(boxes[0].Flags & 0xF, MB_OK);
    EXPECT_FALSE(ExitRequested());
    EXPECT_FALSE(form->Timer1->Enabled());
    // The counts stand still.
    CountsAt(5.0, 0.0, 0.0);
    // Three intervals pass; a live timer would have shown 5000.
    AdvanceVirtualClock(300);
    EXPECT_EQ(Panels()[0], "0");

    Card().SetRefusingClose(false);
    // The second press tries the close again, and this time the exit follows without another
    // answer being queued.
    Press(form->Button11);
    EXPECT_TRUE(ExitRequested());
    EXPECT_EQ(RequestedExitCode(), 1u);
    EXPECT_FALSE(SessionOpen());
}

TEST_F(Pellam, AFailedReadAtATickClosesTheCardAndEndsSilently)
{
    Open();
    // A good tick comes first, so the exit below can be put down to the failed read alone.
    AdvanceVirtualClock(100);
    EXPECT_FALSE(ExitRequested());
    Card().SetFailing(true);
    AdvanceVirtualClock(100);
    Card().SetFailing(false);
    EXPECT_TRUE(ExitRequested());
    EXPECT_EQ(RequestedExitCode(), 1u);
    EXPECT_TRUE(Responder().Shown().empty());
    EXPECT_FALSE(SessionOpen());
}

TEST_F(Pellam, AWindowClosedAnotherWayClosesTheCardWhenItGoes)
{
    Open();
    EXPECT_TRUE(SessionOpen());
    // Destroying the form is the one step between the two probes, so it is what closes the
    // session. No exit is requested on this path.
    form.reset();
    EXPECT_FALSE(SessionOpen());
    EXPECT_FALSE(ExitRequested());
}
