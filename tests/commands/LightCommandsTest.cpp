// The light panel through its bound events: what the buttons, the bar, the
// two "Off" buttons and the control type send to the LED segment
// controllers and the lamp controller, and the light the simulated machine
// then has on the part.
#include "CommandRig.h"

#include "platform/vendor/LampPro.h"
#include "platform/vendor/LedDriver.h"
#include "program/MeasuringProgram.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class LightCommands : public CommandRig {
public:
    // The cases of the table reach the window and the helpers.
    using CommandRig::form;
    ~LightCommands() override
    {
        _CloseRs232ForLamp();
        ClearLampProCalls();
        ClearLedDriverCalls();
    }
    // LED controller 1 on COM1 (the simulated LED controller), as the
    // start-up opens it with QLEnable1; the second on COM3 when asked.
    void OpenLeds(bool second = false)
    {
        form->LampManager.Led1Enabled = true;
        ASSERT_TRUE(form->LampManager.Led1.OpenLedController("COM1"));
        if (second) {
            form->LampManager.Led2Enabled = true;
            ASSERT_TRUE(form->LampManager.Led2.OpenLedController("COM3"));
        }
    }
    // The lamp controller on the library's port 1, as the start-up probes it.
    void OpenLamp()
    {
        ASSERT_EQ(_OpenRs232ForLamp(1), 0);
        form->NoLampPort = false;
    }
    void Bar(int position) { form->tbLEDLight->SetPosition(position); }
    void AllOn()
    {
        for (TSpeedButton* off : {form->LED00, form->LED10, form->LED20, form->LED30, form->LED40}) off->Click();
    }
    void Auto() { form->RbAutoLamp->SetChecked(true); }
    std::vector<bool> OnButtons() const
    {
        return {form->LED01->Visible(), form->LED11->Visible(), form->LED21->Visible(), form->LED31->Visible(),
                form->LED41->Visible()};
    }
    void ClearCalls()
    {
        ClearLedDriverCalls();
        ClearLampProCalls();
    }
};

constexpr double Unchanged = std::numeric_limits<double>::quiet_NaN();

TEST_F(LightCommands, WhatEachCommandSendsAndTheLightItGives)
{
    struct Case {
        const char* Name;
        std::function<void(LightCommands&)> State;
        std::function<void(LightCommands&)> Action;
        Calls Leds;
        Calls Lamp;
        double Light;  // Unchanged: as it was before the action
    };
    const Case cases[] = {
        {"LED10 click", [](LightCommands& t) { t.OpenLeds(); }, [](LightCommands& t) { t.form->LED10->Click(); },
         {}, {}, Unchanged},
        {"then the bar at 200",
         [](LightCommands& t) { t.OpenLeds(); t.form->LED10->Click(); }, [](LightCommands& t) { t.Bar(200); },
         {"LedSegmentControl 1 104 0 0 0 0"}, {}, 104.0 / 1275.0},
        {"all five on, bar at 100", [](LightCommands& t) { t.OpenLeds(true); t.AllOn(); },
         [](LightCommands& t) { t.Bar(100); },
         {"LedSegmentControl 31 204 204 204 204 204", "LedSegmentControl 31 204 204 204 204 204"}, {}, 0.8},
        {"all five on, bar at 245", [](LightCommands& t) { t.OpenLeds(); t.AllOn(); },
         [](LightCommands& t) { t.Bar(245); }, {"LedSegmentControl 31 0 0 0 0 0"}, {}, 0.0},
        {"ring Off", [](LightCommands& t) { t.OpenLeds(true); t.AllOn(); t.Bar(100); },
         [](LightCommands& t) { t.form->LED0123OFF->Click(); },
         {"LedSegmentControl 31 0 0 0 0 204", "LedSegmentControl 31 0 0 0 0 204"}, {}, 0.16},
        {"fifth Off", [](LightCommands& t) { t.OpenLeds(true); t.AllOn(); t.Bar(100); },
         [](LightCommands& t) { t.form->LED4OFF->Click(); },
         {"LedSegmentControl 31 204 204 204 204 0", "LedSegmentControl 31 204 204 204 204 0"}, {}, 0.64},
        {"Auto", [](LightCommands& t) { t.OpenLamp(); }, [](LightCommands& t) { t.Auto(); }, {},
         {"_ConForLamp 1 0 0 0 = 0", "_ConForLamp 1 0 24 0 = 0"}, 0.0},
        {"Auto, only LED41 on, bar at 254",
         [](LightCommands& t) {
             t.OpenLamp();
             t.Auto();
             t.Bar(100);
             t.form->LED0123OFF->Click();
         },
         [](LightCommands& t) { t.Bar(254); }, {}, {"_ConForLamp 1 0 24 6 = 0"}, 6.0 / 210.0},
        {"Auto, LED01 click", [](LightCommands& t) { t.OpenLamp(); t.Auto(); t.Bar(150); },
         [](LightCommands& t) { t.form->LED01->Click(); }, {}, {}, Unchanged},
        {"Auto, ring Off", [](LightCommands& t) { t.OpenLamp(); t.Auto(); t.Bar(150); },
         [](LightCommands& t) { t.form->LED0123OFF->Click(); }, {}, {"_ConForLamp 1 0 0 0 = 0"}, 110.0 / 210.0},
        {"Manual again", [](LightCommands& t) { t.OpenLamp(); t.Auto(); t.Bar(150); },
         [](LightCommands& t) { t.form->RbHandLamp->SetChecked(true); }, {}, {"_ConForLamp 0 0 0 0 = 0"},
         Unchanged},
        {"Manual, no controller open, bar moved", [](LightCommands& t) { t.AllOn(); },
         [](LightCommands& t) { t.Bar(120); }, {}, {}, Unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TMainForm>(nullptr);
        _CloseRs232ForLamp();
        machine.Reset();
        c.State(*this);
        ClearCalls();
        const double before = machine.LightLevel();
        c.Action(*this);
        EXPECT_EQ(LedDriverCalls(), c.Leds);
        EXPECT_EQ(LampProCalls(), c.Lamp);
        EXPECT_NEAR(machine.LightLevel(), std::isnan(c.Light) ? before : c.Light, 1e-9);
    }
}

TEST_F(LightCommands, TheButtonsShowEachLightsStateAndTheHolderKeepsWhatWasSent)
{
    // Off buttons show the on buttons; "Manual" on buttons switch back.
    form->LED20->Click();
    form->LED40->Click();
    EXPECT_EQ(OnButtons(), (std::vector<bool>{false, false, true, false, true}));
    EXPECT_FALSE(form->LED20->Visible());
    EXPECT_FALSE(form->LED40->Visible());
    form->LED21->Click();
    EXPECT_TRUE(form->LED20->Visible());
    EXPECT_EQ(OnButtons(), (std::vector<bool>{false, false, false, false, true}));

    // Without a controller the bar still writes the levels and the mask;
    // segments that are off keep theirs.
    AllOn();
    form->LED31->Click();
    Bar(100);
    TLampManager& lamps = form->LampManager;
    EXPECT_EQ(lamps.SegmentMask, 1 + 2 + 8 + 16);
    EXPECT_EQ((std::vector<int>(lamps.Level, lamps.Level + 5)), (std::vector<int>{204, 204, 65, 204, 204}));
    EXPECT_TRUE(LedDriverCalls().empty());
    // The mended "Off" commands keep the other light's level and mask.
    form->LED0123OFF->Click();
    EXPECT_EQ(lamps.SegmentMask, 16);
    EXPECT_EQ((std::vector<int>(lamps.Level, lamps.Level + 5)), (std::vector<int>{0, 0, 0, 0, 204}));
    form->LED4OFF->Click();
    EXPECT_EQ(lamps.SegmentMask, 0);
    EXPECT_EQ((std::vector<int>(lamps.Level, lamps.Level + 5)), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(OnButtons(), (std::vector<bool>(5, false)));

    // "Auto" shows all five on buttons; the bar's level goes to entry 0.
    Auto();
    EXPECT_EQ(form->LampMode, 1);
    EXPECT_EQ(OnButtons(), (std::vector<bool>(5, true)));
    Bar(60);
    EXPECT_EQ(lamps.Level[0], 200);
    form->LED11->Click();
    EXPECT_TRUE(form->LED11->Visible()) << "in Auto only the Off buttons switch lights off";
    form->RbHandLamp->SetChecked(true);
    EXPECT_EQ(form->LampMode, 0);
}

// The program puts a step's recorded light back: mode, buttons and bar, then
// one brightness change; a step without a recorded bar position, or one
// whose light is the panel's, changes nothing.
TEST_F(LightCommands, RestoringARecordedLight)
{
    OpenLamp();
    TAutoInspection& program = form->AutoInspection;
    TSpeedButton* const buttons[10] = {form->LED00, form->LED10, form->LED20, form->LED30, form->LED40,
                                       form->LED01, form->LED11, form->LED21, form->LED31, form->LED41};
    for (int i = 0; i < 10; ++i) program.LampButtons[i] = buttons[i];
    program.LampTrackBar = form->tbLEDLight;
    program.LampModeState = &form->LampMode;

    TAutoMethodInspection step;
    step.LampMode = 1;
    step.LampPosition = 100;
    step.LampOn[4] = true;
    EXPECT_TRUE(program.LightDiffers(step));
    ClearCalls();
    ASSERT_TRUE(program.OnRestoreLight);
    EXPECT_TRUE(program.OnRestoreLight(step));
    EXPECT_EQ(LampProCalls(), (Calls{"_ConForLamp 1 0 0 0 = 0", "_ConForLamp 1 0 24 0 = 0",
                                     "_ConForLamp 1 0 24 160 = 0"}));
    EXPECT_TRUE(form->RbAutoLamp->Checked());
    EXPECT_EQ(form->tbLEDLight->Position(), 100);
    EXPECT_EQ(OnButtons(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_NEAR(machine.LightLevel(), 160.0 / 210.0, 1e-9);
    EXPECT_FALSE(program.LightDiffers(step));
    ClearCalls();
    EXPECT_FALSE(form->RestoreLight(step)) << "the panel already shows it";
    EXPECT_TRUE(LampProCalls().empty());

    // Only the bar differs: one brightness change, no mode command.
    step.LampPosition = 180;
    EXPECT_TRUE(form->RestoreLight(step));
    EXPECT_EQ(LampProCalls(), (Calls{"_ConForLamp 1 0 24 80 = 0"}));

    // The ring's channel on now, the step taught without it: it goes dark
    // before the bar's level goes to the fifth light.
    form->LED00->Click();
    form->tbLEDLight->SetPosition(180);
    ASSERT_NEAR(machine.LightLevel(), 80.0 / 210.0, 1e-9);
    form->tbLEDLight->SetPosition(90);
    ClearCalls();
    EXPECT_TRUE(form->RestoreLight(step));
    EXPECT_EQ(LampProCalls(), (Calls{"_ConForLamp 1 0 0 0 = 0", "_ConForLamp 1 0 24 80 = 0"}));
    EXPECT_NEAR(machine.LightLevel(), 80.0 / 210.0, 1e-9);

    TAutoMethodInspection handMade;
    EXPECT_FALSE(program.LightDiffers(handMade));
    ClearCalls();
    EXPECT_FALSE(form->RestoreLight(handMade));
    EXPECT_TRUE(LampProCalls().empty());
    EXPECT_EQ(form->tbLEDLight->Position(), 180);
}

// The panel can show a step's light while the lights hold another: an on
// button switched in "Manual" sends nothing, and "Auto" starts the lamp dark.
// The program then restores the light all the same, and once the lights hold
// it, nothing more goes out; with no controller in use there is nothing to
// hold.
TEST_F(LightCommands, RestoringTheLightTheLightsHoldNotOnlyThePanels)
{
    struct Case {
        const char* Name;
        std::function<void(LightCommands&)> State;
        uint8_t Mode;
        int Position;
        std::vector<bool> On;
        bool Differs;
        Calls Leds;
        Calls Lamp;
        double Light;  // Unchanged: as it was before the restore
    };
    const Case cases[] = {
        {"Manual, an on button switched off while its light is lit",
         [](LightCommands& t) {
             t.OpenLeds();
             t.form->LED00->Click();
             t.Bar(100);
             t.form->LED01->Click();
         },
         0, 100, {false, false, false, false, false}, true, {"LedSegmentControl 0 0 0 0 0 0"}, {}, 0.0},
        {"Manual, an on button switched on, not yet sent",
         [](LightCommands& t) {
             t.OpenLeds();
             t.Bar(100);
             t.form->LED10->Click();
         },
         0, 100, {false, true, false, false, false}, true, {"LedSegmentControl 1 204 0 0 0 0"}, {},
         204.0 / 1275.0},
        {"Manual, two controllers, the fifth switched off while lit",
         [](LightCommands& t) {
             t.OpenLeds(true);
             t.AllOn();
             t.Bar(100);
             t.form->LED41->Click();
         },
         0, 100, {true, true, true, true, false}, true,
         {"LedSegmentControl 15 204 204 204 204 0", "LedSegmentControl 15 204 204 204 204 0"}, {}, 0.64},
        {"Auto again after Manual: the lamp dark, the panel lit",
         [](LightCommands& t) {
             t.OpenLamp();
             t.Auto();
             t.Bar(100);
             t.form->RbHandLamp->SetChecked(true);
             t.ClearCalls();
             t.form->RbAutoLamp->SetChecked(true);
             ASSERT_EQ(LampProCalls(), (Calls{"_ConForLamp 1 0 0 0 = 0", "_ConForLamp 1 0 24 0 = 0"}));
         },
         1, 100, {true, true, true, true, true}, true, {}, {"_ConForLamp 1 0 24 160 = 0", "_ConForLamp 1 0 0 160 = 0"},
         160.0 / 210.0},
        {"Manual, the lights as sent",
         [](LightCommands& t) {
             t.OpenLeds();
             t.form->LED10->Click();
             t.Bar(100);
         },
         0, 100, {false, true, false, false, false}, false, {}, {}, Unchanged},
        {"Auto, the lamp as sent",
         [](LightCommands& t) {
             t.OpenLamp();
             t.Auto();
             t.Bar(100);
             t.form->LED0123OFF->Click();
         },
         1, 100, {false, false, false, false, true}, false, {}, {}, Unchanged},
        {"Manual, no controller in use", [](LightCommands& t) { t.AllOn(); t.Bar(100); t.form->LED01->Click(); },
         0, 100, {false, true, true, true, true}, false, {}, {}, Unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TMainForm>(nullptr);
        _CloseRs232ForLamp();
        machine.Reset();
        TAutoInspection& program = form->AutoInspection;
        TSpeedButton* const buttons[10] = {form->LED00, form->LED10, form->LED20, form->LED30, form->LED40,
                                           form->LED01, form->LED11, form->LED21, form->LED31, form->LED41};
        for (int i = 0; i < 10; ++i) program.LampButtons[i] = buttons[i];
        program.LampTrackBar = form->tbLEDLight;
        program.LampModeState = &form->LampMode;
        program.LampState = &form->LampManager;
        c.State(*this);
        TAutoMethodInspection step;
        step.LampMode = c.Mode;
        step.LampPosition = c.Position;
        for (int i = 0; i < 5; ++i) step.LampOn[i] = c.On[i];
        ASSERT_EQ(OnButtons(), c.On) << "the panel shows the step's light";
        ASSERT_EQ(form->tbLEDLight->Position(), c.Position);
        ASSERT_EQ(form->LampMode, c.Mode);

        EXPECT_EQ(program.LightDiffers(step), c.Differs);
        ClearCalls();
        const double before = machine.LightLevel();
        EXPECT_EQ(form->RestoreLight(step), c.Differs);
        EXPECT_EQ(LedDriverCalls(), c.Leds);
        EXPECT_EQ(LampProCalls(), c.Lamp);
        EXPECT_NEAR(machine.LightLevel(), std::isnan(c.Light) ? before : c.Light, 1e-9);
        EXPECT_EQ(OnButtons(), c.On);
        // Held now: nothing more goes out.
        EXPECT_FALSE(program.LightDiffers(step));
        ClearCalls();
        EXPECT_FALSE(form->RestoreLight(step));
        EXPECT_TRUE(LedDriverCalls().empty());
        EXPECT_TRUE(LampProCalls().empty());
    }
}

// An on button looks lit and its off button does not: the on pictures have
// a warm yellow the off pictures lack.
TEST_F(LightCommands, OnButtonsLookLitAndOffButtonsDark)
{
    auto yellowPixels = [](TSpeedButton* button) {
        TBitmap* glyph = button->Glyph();
        int count = 0;
        for (int y = 0; y < glyph->Height(); ++y)
            for (int x = 0; x < glyph->Width(); ++x) {
                const TColor c = glyph->Canvas()->Pixels(x, y);
                const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                count += r > 200 && g > 170 && b < 100;
            }
        return count;
    };
    const std::pair<TSpeedButton*, TSpeedButton*> lights[] = {
        {form->LED00, form->LED01}, {form->LED10, form->LED11}, {form->LED20, form->LED21},
        {form->LED30, form->LED31}, {form->LED40, form->LED41}};
    for (const auto& [off, on] : lights) {
        SCOPED_TRACE(on->Name().c_str());
        ASSERT_NE(off->Glyph(), nullptr);
        ASSERT_NE(on->Glyph(), nullptr);
        EXPECT_EQ(yellowPixels(off), 0);
        EXPECT_GT(yellowPixels(on), on->Glyph()->Width() * on->Glyph()->Height() / 5);
    }
}

}  // namespace
