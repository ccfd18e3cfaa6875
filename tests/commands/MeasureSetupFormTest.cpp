// The image-process configuration dialog: what opening it shows and stores
// again, each control writing its target at once, the colour button, and
// the main window's command that opens it with the delay count.
#include "support/ScopedSetupUnlock.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "commands/MeasureSetupForm.h"
#include "measureui/CrossAxis.h"
#include "measureui/MeasureUI.h"
#include "platform/vcl/Responder.h"
#include "texts/VmMessage.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Drives the image-process dialog against real settings objects and checks both directions: what
// the controls show when it opens, and what they write while it is open or leave behind after OK.
// Open runs one modal session, and the responder's callback acts as the operator inside it. The
// dialog works through pointers to ui, cross and the calibration, so a test reads results straight
// from these members, even from within the callback. The pixel scale matters to many expectations,
// because filter distance and area are shown in millimetres but stored in pixels.
class MeasureSetupFormTest : public ::testing::Test {
public:
    MeasureSetupFormTest()
    {
        // VmMessage is shared by the whole test program, so its language is remembered here and
        // put back in the destructor. English must be set before a dialog is opened, since the
        // expected captions are English.
        saved = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        Responder().Reset();
        // The dialog reaches the pixel scale through this pointer. Because it points at the
        // fixture's own calibrate, a later SetScale takes effect at the next opening without
        // linking again.
        ui.Calibrate = &calibrate;
        SetScale(0.005);
    }
    ~MeasureSetupFormTest() override
    {
        // Problems are examined before Reset, so whatever the responder recorded during the test
        // body still counts against that test.
        EXPECT_TRUE(Responder().Problems().empty());
        Responder().Reset();
        VmMessage->SetLanguage(saved);
    }

    // Pixel (u, v) -> machine (k u, k v).
    void SetScale(double k)
    {
        double* a = calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = k;
        a[4] = k;
    }

    // Opens a new dialog as the main window's command does; `whileOpen`
    // sees it shown, then OK closes it. Returns the delay it hands back.
    int Open(const std::function<void(TMeasureSetupForm&)>& whileOpen = {}, int delay = 20)
    {
        auto dialog = std::make_unique<TMeasureSetupForm>(nullptr);
        // The delay travels in DelayTime rather than through LoadSettings, in both directions: it
        // is set before opening and read after closing.
        dialog->DelayTime = delay;
        bool shown = false;
        Responder().AnswerWith([&](const TDialogRequest& request) {
            // Records that the request was for this very dialog and was modal. The flag is checked
            // after LoadSettings, so a call that returned without showing anything fails the test.
            shown = request.Kind == TDialogKind::ModalForm && request.Form == dialog.get();
            if (whileOpen) whileOpen(*dialog);
            dialog->Button1->Click();
            return TDialogAnswer{};
        });
        dialog->LoadSettings(0, &ui, &cross);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(dialog->Visible());
        return dialog->DelayTime;
    }

    // The settings as their owners construct them.
    void StartValues()
    {
        engine.ArcFitMethod = 1;
        engine.FitTolerance = 10.0;
        engine.MinObjectArea = 20.0f;
        engine.SampleStep = 2;
        engine.DetectPixels = 8;
        engine.ShowDetectArea = false;
        engine.ThresholdMethod = -1;
        ui.GrayThresholdMode = -1;
        ui.LimitAngle = 10.0;
        ui.VsDist = 20.0;
        cross = TCrossAxis{};
    }

    // The operator's click on a radio button or check box.
    static void Press(TWinControl* button) { static_cast<QAbstractButton*>(button->Widget())->click(); }

    static std::string Text(const TControl* control) { return control->Text().str(); }

    unsigned char saved = 0;
    TCalibrate calibrate;
    TMeasureUI ui;
    TCrossAxis cross;
    // A shorthand for ui.Measure, not a copy. It must stay declared after ui, the object it refers
    // into.
    TMeasure& engine = ui.Measure;
};

}  // namespace

// Relies on the values the settings objects are constructed with, so StartValues is deliberately
// not called and a changed default shows up here.
TEST_F(MeasureSetupFormTest, TheStartValuesShowInMillimetresAndAreStoredBackUnchanged)
{
    const int delay = Open([](TMeasureSetupForm& d) {
        EXPECT_EQ(d.Caption(), "Image Process Configuration");
        // One bar step is 0.001 mm: 10 pixels at 0.005 mm are 0.05 mm, which is position 50.
        EXPECT_EQ(d.tbNoiseFilter->Position(), 50);
        EXPECT_EQ(Text(d.ShapeEdit), "0.05");
        // One bar step is 0.00001 square mm: 20 square pixels times 0.005 squared are 0.0005
        // square mm, again position 50.
        EXPECT_EQ(d.tbMeasureOfArea->Position(), 50);
        EXPECT_EQ(Text(d.AreaEdit), "0.0005");
        // The engine holds a step, the dialog shows a percentage: step 2 is 100 / 2 = 50 percent.
        EXPECT_EQ(Text(d.SamplingEdit), "50");
        EXPECT_EQ(Text(d.DetectPixelLabel), "8");
        EXPECT_EQ(Text(d.DelayLabel), "Medium");
        EXPECT_EQ(Text(d.LimitAngleEdit), "10");
        EXPECT_EQ(Text(d.PlotPixel), "20Pixels");
        EXPECT_EQ(Text(d.Button1), "OK");
        EXPECT_TRUE(d.RadioButton3->Checked());
        EXPECT_TRUE(d.RadioButton7->Checked());
        EXPECT_FALSE(d.tbGrayScale->Enabled());
        EXPECT_TRUE(d.RadioButton2->Checked());  // dotted
        EXPECT_TRUE(d.RadioButton6->Checked());  // red
        EXPECT_TRUE(d.CheckBox1->Checked());
        EXPECT_TRUE(d.CheckBox2->Checked());
        EXPECT_FALSE(d.DetectSectionShow->Checked());
    });
    EXPECT_DOUBLE_EQ(engine.FitTolerance, 10.0);
    EXPECT_FLOAT_EQ(engine.MinObjectArea, 20.0f);
    EXPECT_EQ(engine.SampleStep, 2);
    EXPECT_EQ(engine.DetectPixels, 8);
    EXPECT_EQ(engine.ArcFitMethod, 1);
    EXPECT_DOUBLE_EQ(ui.LimitAngle, 10.0);
    EXPECT_DOUBLE_EQ(ui.VsDist, 20.0);
    EXPECT_TRUE(cross.bVirtual);
    // TColor keeps red in its lowest byte, so 255 is pure red, 65535 is red plus green, that is
    // yellow, and 32768 is the half-bright green.
    EXPECT_EQ(cross.BaseColor, TColor(255));
    EXPECT_EQ(delay, 20);
}

TEST_F(MeasureSetupFormTest, TheWindowIsAFixedCentredStayOnTopDialogWithDarkReadOnlyValueBoxes)
{
    // The dialog is only constructed and LoadSettings does not run, so the positions below are the
    // design values. The noise filter bar stands at 1 here, while opening with the start values
    // moves it to 50.
    TMeasureSetupForm d(nullptr);
    EXPECT_EQ(d.Width(), 500);
    EXPECT_EQ(d.Height(), 530);
    // Equal minimum and maximum constraints are what keep the window from being resized.
    EXPECT_EQ(d.Constraints()->MinWidth(), 500);
    EXPECT_EQ(d.Constraints()->MaxWidth(), 500);
    EXPECT_EQ(d.Constraints()->MinHeight(), 530);
    EXPECT_EQ(d.Constraints()->MaxHeight(), 530);
    EXPECT_EQ(d.Position(), poScreenCenter);
    EXPECT_EQ(d.FormStyle(), fsStayOnTop);
    EXPECT_EQ(d.BorderIcons(), TBorderIcons{biSystemMenu});
    for (TEdit* box : {d.ShapeEdit, d.Illuminate, d.AreaEdit, d.SamplingEdit, d.LimitAngleEdit}) {
        SCOPED_TRACE(box->Name().str());
        EXPECT_TRUE(box->ReadOnly());
        EXPECT_EQ(box->Font()->Color(), clYellow);
        EXPECT_EQ(box->Color(), clBlack);
    }
    EXPECT_EQ(d.Btn_CrossLineColor->Width(), 32);
    EXPECT_EQ(d.Btn_CrossLineColor->Height(), 32);
    EXPECT_FALSE(d.Btn_CrossLineColor->Glyph()->Empty());
    // Ranges and design positions of the bars.
    struct Bar {
        TTrackBar* Control;
        int Min, Max, Frequency, Design;
    };
    const Bar bars[] = {
        {d.tbNoiseFilter, 1, 100, 5, 1},     {d.tbGrayScale, 1, 100, 5, 50},  {d.tbMeasureOfArea, 1, 10000, 500, 1},
        {d.tbSamplingRate, 1, 100, 5, 50},   {d.DetectPixel, 1, 20, 5, 8},    {d.DelayBar, 2, 50, 5, 20},
        {d.LimitAngleBar, 2, 50, 5, 10},     {d.PlotPixelsBar, 10, 200, 5, 20},
    };
    for (const Bar& b : bars) {
        // Names the bar in a failure message; without it a failing line in this loop would not
        // tell which row it belongs to.
        SCOPED_TRACE(b.Control->Name().str());
        EXPECT_EQ(b.Control->Min(), b.Min);
        EXPECT_EQ(b.Control->Max(), b.Max);
        EXPECT_EQ(b.Control->Frequency(), b.Frequency);
        EXPECT_EQ(b.Control->Position(), b.Design);
    }
    // The untranslated units.
    EXPECT_EQ(Text(d.FilterUnit), "mm");
    EXPECT_EQ(Text(d.GrayScaleUnit), "%");
    EXPECT_EQ(Text(d.SamplingUnit), "%");
    EXPECT_EQ(Text(d.AreaUnit), "mm*mm");
    EXPECT_EQ(Text(d.DetectPixelUnit), "Pixels");
}

TEST_F(MeasureSetupFormTest, OpeningStoresEachSettingAgainAtItsBarsStepAndRange)
{
    // One row is one opening: Before changes the settings, Shown looks at the open dialog, After
    // checks what was stored. The callbacks capture nothing and receive the fixture as an
    // argument, which works because its members are public.
    struct Case {
        const char* Name;
        std::function<void(MeasureSetupFormTest&)> Before;
        std::function<void(TMeasureSetupForm&)> Shown;
        std::function<void(MeasureSetupFormTest&)> After;
    };
    const Case cases[] = {
        {"k 0.02: 10 pixels is bar 200, clamped to 100",
         [](MeasureSetupFormTest& t) { t.SetScale(0.02); },
         [](TMeasureSetupForm& d) {
             // 10 pixels at 0.02 mm are 0.2 mm, or 200 steps, beyond the bar's maximum of 100. The
             // clamped 0.1 mm is then stored as 0.1 / 0.02 = 5 pixels, so merely opening the
             // dialog changes the setting.
             EXPECT_EQ(d.tbNoiseFilter->Position(), 100);
             EXPECT_EQ(Text(d.ShapeEdit), "0.1");
         },
         [](MeasureSetupFormTest& t) { EXPECT_DOUBLE_EQ(t.engine.FitTolerance, 5.0); }},
        {"automatic grey scale and threshold move the bar to 1",
         [](MeasureSetupFormTest& t) {
             t.ui.GrayThresholdMode = -1;
             t.engine.ThresholdMethod = -1;
         },
         [](TMeasureSetupForm& d) {
             // The bar cannot show -1 and stops at its minimum of 1. That position is written to
             // the threshold as 2, which fits 1 percent of 255 with the fraction dropped, while
             // the automatic mode itself stays -1.
             EXPECT_EQ(d.tbGrayScale->Position(), 1);
             EXPECT_EQ(Text(d.Illuminate), "1");
             EXPECT_TRUE(d.RadioButton7->Checked());
             EXPECT_FALSE(d.tbGrayScale->Enabled());
         },
         [](MeasureSetupFormTest& t) {
             EXPECT_EQ(t.engine.ThresholdMethod, 2);
             EXPECT_EQ(t.ui.GrayThresholdMode, -1);
         }},
        {"manual grey scale",
         [](MeasureSetupFormTest& t) { t.ui.GrayThresholdMode = 125; },
         [](TMeasureSetupForm& d) {
             EXPECT_TRUE(d.RadioButton5->Checked());
             EXPECT_TRUE(d.tbGrayScale->Enabled());
             EXPECT_TRUE(d.Label16->Enabled());
         },
         [](MeasureSetupFormTest& t) { EXPECT_EQ(t.ui.GrayThresholdMode, 125); }},
        {"30 sensitive pixels clamp to 20",
         [](MeasureSetupFormTest& t) { t.engine.DetectPixels = 30; },
         [](TMeasureSetupForm& d) { EXPECT_EQ(Text(d.DetectPixelLabel), "20"); },
         [](MeasureSetupFormTest& t) { EXPECT_EQ(t.engine.DetectPixels, 20); }},
        {"a sampling step of 0 shows the bar at 1",
         [](MeasureSetupFormTest& t) { t.engine.SampleStep = 0; },
         [](TMeasureSetupForm& d) { EXPECT_EQ(Text(d.SamplingEdit), "1"); },
         [](MeasureSetupFormTest& t) { EXPECT_EQ(t.engine.SampleStep, 100); }},
        {"no noise filter",
         [](MeasureSetupFormTest& t) { t.engine.ArcFitMethod = 3; },
         [](TMeasureSetupForm& d) {
             EXPECT_TRUE(d.RadioButton4->Checked());
             EXPECT_FALSE(d.tbNoiseFilter->Enabled());
             EXPECT_FALSE(d.Label19->Enabled());
         },
         [](MeasureSetupFormTest& t) { EXPECT_EQ(t.engine.ArcFitMethod, 3); }},
        {"another filter mode leaves the radio buttons as designed",
         [](MeasureSetupFormTest& t) { t.engine.ArcFitMethod = 0; },
         [](TMeasureSetupForm& d) {
             // Mode 0 matches neither radio button. The designed choice stays checked, but opening
             // and OK must not write it back, so the engine keeps 0 although the dialog looks like
             // mode 1.
             EXPECT_TRUE(d.RadioButton3->Checked());
             EXPECT_TRUE(d.tbNoiseFilter->Enabled());
         },
         [](MeasureSetupFormTest& t) { EXPECT_EQ(t.engine.ArcFitMethod, 0); }},
        {"solid yellow cross line, functions off, area shown",
         [](MeasureSetupFormTest& t) {
             t.cross.bVirtual = false;
             t.cross.BaseColor = 65535;
             t.cross.bScaleShow = false;
             t.cross.bAutoDetective = false;
             t.engine.ShowDetectArea = true;
         },
         [](TMeasureSetupForm& d) {
             EXPECT_TRUE(d.RadioButton1->Checked());
             EXPECT_TRUE(d.RadioButton8->Checked());
             EXPECT_FALSE(d.CheckBox1->Checked());
             EXPECT_FALSE(d.CheckBox2->Checked());
             EXPECT_TRUE(d.DetectSectionShow->Checked());
         },
         [](MeasureSetupFormTest& t) {
             EXPECT_FALSE(t.cross.bVirtual);
             EXPECT_EQ(t.cross.BaseColor, TColor(65535));
             EXPECT_FALSE(t.cross.bScaleShow);
             EXPECT_TRUE(t.engine.ShowDetectArea);
         }},
        {"green cross line",
         [](MeasureSetupFormTest& t) { t.cross.BaseColor = 32768; },
         [](TMeasureSetupForm& d) { EXPECT_TRUE(d.RadioButton9->Checked()); },
         [](MeasureSetupFormTest& t) { EXPECT_EQ(t.cross.BaseColor, TColor(32768)); }},
        {"degree limit and plot resolution truncate",
         [](MeasureSetupFormTest& t) {
             t.ui.LimitAngle = 12.9;
             t.ui.VsDist = 300.0;
         },
         [](TMeasureSetupForm& d) {
             // The bars hold whole numbers: 12.9 degrees becomes 12, and the fraction is lost in
             // the stored value too. The resolution of 300 is limited by the bar's maximum of 200.
             EXPECT_EQ(Text(d.LimitAngleEdit), "12");
             EXPECT_EQ(Text(d.PlotPixel), "200Pixels");
         },
         [](MeasureSetupFormTest& t) {
             EXPECT_DOUBLE_EQ(t.ui.LimitAngle, 12.0);
             EXPECT_DOUBLE_EQ(t.ui.VsDist, 200.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Settings and scale are both restored before the row's own change, because a row may
        // alter either and the order of the rows must not matter.
        StartValues();
        SetScale(0.005);
        c.Before(*this);
        Open(c.Shown);
        c.After(*this);
    }
}

// At some stage positions the calibration of the program's first start
// gives a pixel length a hair below 0.01 mm. Opening and closing the
// dialog there must not lower the filter distance or the area by a step.
TEST_F(MeasureSetupFormTest, AScaleAHairBelowAHundredthDoesNotLowerTheSettingsAtEveryOpening)
{
    double* a = calibrate.CoeffLinear.Data;
    // The terms a[2] and a[5] are offsets and the x axis is mirrored, unlike the plain diagonal
    // scale of the other tests. Together with the stage position this yields the rounding error
    // the test depends on.
    a[0] = -0.01, a[1] = 0.0, a[2] = 3.225, a[3] = 0.0, a[4] = 0.01, a[5] = -2.385;
    TImgPoint stage;
    stage.X = 28.8;
    calibrate.SetStagePosition(stage);
    // Compared exactly and with ASSERT, because the rest proves nothing unless the length really
    // falls just short of 0.01.
    ASSERT_EQ(calibrate.PixelLengthToMachine(1.0), 0.0099999999999999655);

    // Repeated because the error would add up. 10 pixels are about 99.99999999999966 steps here;
    // plain truncation would give 99, store about 9.9 pixels and lose another step at a later
    // opening.
    for (int opening = 0; opening < 3; ++opening) {
        Open([](TMeasureSetupForm& d) {
            EXPECT_EQ(d.tbNoiseFilter->Position(), 100);
            EXPECT_EQ(Text(d.ShapeEdit), "0.1");
            EXPECT_EQ(d.tbMeasureOfArea->Position(), 200);
            EXPECT_EQ(Text(d.AreaEdit), "0.002");
        });
        // Not an exact comparison: 0.1 mm divided by a length slightly below 0.01 gives slightly
        // more than 10 pixels.
        EXPECT_NEAR(engine.FitTolerance, 10.0, 1e-9);
        EXPECT_NEAR(engine.MinObjectArea, 20.0f, 1e-5);
    }
    // A real fraction still truncates: 5.45 pixels are 54.5 steps.
    engine.FitTolerance = 5.45;
    Open([](TMeasureSetupForm& d) { EXPECT_EQ(d.tbNoiseFilter->Position(), 54); });
}

TEST_F(MeasureSetupFormTest, EachControlWritesItsTargetAtOnce)
{
    // The checks run while the dialog is still open, so they show that the values are written by
    // the controls and not by the OK button.
    Open([this](TMeasureSetupForm& d) {
        // Sampling rate in percent to the step.
        const int rates[][2] = {{100, 1}, {1, 100}, {30, 3}};
        for (const auto& r : rates) {
            d.tbSamplingRate->SetPosition(r[0]);
            EXPECT_EQ(engine.SampleStep, r[1]) << r[0];
            EXPECT_EQ(Text(d.SamplingEdit), std::to_string(r[0]));
        }
        // Delay label: 18, 34 and 50 keep what it showed.
        const struct {
            int From, To;
            const char* Shown;
        } delays[] = {{17, 18, "High"}, {19, 18, "Medium"}, {33, 34, "Medium"}, {40, 34, "Low"}, {40, 50, "Low"},
                      {2, 50, "High"}};
        for (const auto& delay : delays) {
            d.DelayBar->SetPosition(delay.From);
            d.DelayBar->SetPosition(delay.To);
            EXPECT_EQ(Text(d.DelayLabel), delay.Shown) << delay.From << " to " << delay.To;
            EXPECT_EQ(d.DelayTime, delay.To);
        }
        // Filter distance and area from millimetres to pixels (k 0.005).
        d.tbNoiseFilter->SetPosition(20);
        EXPECT_EQ(Text(d.ShapeEdit), "0.02");
        // 0.02 mm / 0.005 mm per pixel = 4 pixels.
        EXPECT_DOUBLE_EQ(engine.FitTolerance, 4.0);
        d.tbMeasureOfArea->SetPosition(1);
        EXPECT_EQ(Text(d.AreaEdit), "0.00001");
        // 0.00001 square mm / 0.000025 square mm per pixel = 0.4 square pixels; the area is not
        // rounded to whole pixels.
        EXPECT_FLOAT_EQ(engine.MinObjectArea, 0.4f);
        // The grey-scale bar writes the threshold only, never the mode.
        Press(d.RadioButton5);
        // Choosing manual stores the fixed mode value 125, whatever the bar's position.
        EXPECT_EQ(ui.GrayThresholdMode, 125);
        EXPECT_TRUE(d.tbGrayScale->Enabled());
        d.tbGrayScale->SetPosition(100);
        EXPECT_EQ(engine.ThresholdMethod, 255);
        EXPECT_EQ(Text(d.Illuminate), "100");
        EXPECT_EQ(ui.GrayThresholdMode, 125);
        Press(d.RadioButton7);
        EXPECT_EQ(ui.GrayThresholdMode, -1);
        EXPECT_FALSE(d.tbGrayScale->Enabled());
        // Going back to automatic disables the bar but keeps the threshold it last wrote.
        EXPECT_EQ(engine.ThresholdMethod, 255);
        // Noise filter off and on.
        Press(d.RadioButton4);
        EXPECT_EQ(engine.ArcFitMethod, 3);
        EXPECT_FALSE(d.tbNoiseFilter->Enabled());
        Press(d.RadioButton3);
        EXPECT_EQ(engine.ArcFitMethod, 1);
        // Sensitive area.
        d.DetectPixel->SetPosition(15);
        EXPECT_EQ(engine.DetectPixels, 15);
        EXPECT_EQ(Text(d.DetectPixelLabel), "15");
        Press(d.DetectSectionShow);
        EXPECT_TRUE(engine.ShowDetectArea);
        // Cross line.
        Press(d.RadioButton1);
        EXPECT_FALSE(cross.bVirtual);
        Press(d.RadioButton2);
        EXPECT_TRUE(cross.bVirtual);
        Press(d.RadioButton9);
        EXPECT_EQ(cross.BaseColor, TColor(32768));
        Press(d.RadioButton8);
        EXPECT_EQ(cross.BaseColor, TColor(65535));
        Press(d.RadioButton6);
        EXPECT_EQ(cross.BaseColor, TColor(255));
        Press(d.CheckBox1);
        EXPECT_FALSE(cross.bScaleShow);
        Press(d.CheckBox2);
        EXPECT_FALSE(cross.bAutoDetective);
        // Degree limit and plot resolution.
        d.LimitAngleBar->SetPosition(30);
        EXPECT_DOUBLE_EQ(ui.LimitAngle, 30.0);
        EXPECT_EQ(Text(d.LimitAngleEdit), "30");
        d.PlotPixelsBar->SetPosition(100);
        EXPECT_DOUBLE_EQ(ui.VsDist, 100.0);
        EXPECT_EQ(Text(d.PlotPixel), "100Pixels");
    });
}

TEST_F(MeasureSetupFormTest, WithoutAPixelScaleTheBarsStoreTheFallbacks)
{
    SetScale(0.0);
    Open([this](TMeasureSetupForm& d) {
        d.tbNoiseFilter->SetPosition(40);
        // With a pixel length of zero, millimetres cannot be divided back into pixels, so the
        // position is ignored and 5 pixels are stored; the area likewise becomes 30.
        EXPECT_DOUBLE_EQ(engine.FitTolerance, 5.0);
        d.tbMeasureOfArea->SetPosition(40);
        EXPECT_FLOAT_EQ(engine.MinObjectArea, 30.0f);
    });
    // k squared of 0.1 or more is no usable area scale either.
    SetScale(0.5);
    engine.MinObjectArea = 1.0f;
    Open();
    EXPECT_FLOAT_EQ(engine.MinObjectArea, 30.0f);
}

TEST_F(MeasureSetupFormTest, ACustomColourIsStoredAndLeavesTheRadioButtons)
{
    constexpr TColor Custom = 0x336699;
    Open([](TMeasureSetupForm& d) {
        // The answer must be waiting before the click, because the click opens the colour dialog
        // and uses its result straight away.
        Responder().AnswerColor(Custom);
        d.Btn_CrossLineColor->Click();
        EXPECT_TRUE(d.RadioButton6->Checked());
    });
    EXPECT_EQ(cross.BaseColor, Custom);
    // Opened again: "Red" still checked, the custom colour kept.
    Open([](TMeasureSetupForm& d) {
        // No radio button stands for the custom colour, so the designed "Red" stays checked. It
        // must not be written back, or opening and pressing OK would turn the line red.
        EXPECT_TRUE(d.RadioButton6->Checked());
        EXPECT_FALSE(d.RadioButton8->Checked());
        EXPECT_FALSE(d.RadioButton9->Checked());
        // A cancelled colour dialog changes nothing.
        Responder().Dismiss();
        d.Btn_CrossLineColor->Click();
    });
    EXPECT_EQ(cross.BaseColor, Custom);
}

TEST_F(MeasureSetupFormTest, TheTextsComeFromTheMessageTableButTheUnitsStay)
{
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    Open([](TMeasureSetupForm& d) {
        EXPECT_EQ(d.Caption(), VmMessage->ImageProcessTexts[0]);
        // Guards the comparison above, which would also pass if the table still held the English
        // text.
        EXPECT_NE(d.Caption(), "Image Process Configuration");
        EXPECT_EQ(Text(d.GroupBox2), VmMessage->ImageProcessTexts[2]);
        EXPECT_EQ(Text(d.GroupBox5), VmMessage->ImageProcessTexts[2]);
        EXPECT_EQ(Text(d.GroupBox13), VmMessage->ImageProcessTexts[30]);
        EXPECT_EQ(Text(d.Button1), VmMessage->OkText);
        // Entry 66 is the label for the default delay of 20, the one that reads "Medium" in
        // English.
        EXPECT_EQ(Text(d.DelayLabel), VmMessage->StatusTexts[66]);
        EXPECT_EQ(Text(d.FilterUnit), "mm");
        EXPECT_EQ(Text(d.AreaUnit), "mm*mm");
        EXPECT_EQ(Text(d.PlotPixel), "20Pixels");
    });
}

// Runs without the fixture, so it resets the responder, sets the language and links the
// calibration itself.
TEST(ImageProcessConfigurationCommand, OpensTheDialogOnTheWindowsSettingsAndKeepsItsDelay)
{
    Responder().Reset();
    const unsigned char saved = VmMessage->Language;
    VmMessage->SetLanguage(TVmMessage::English);
    auto window = std::make_unique<TMainForm>(nullptr);
    TMainForm& f = *window;
    f.MeasureUI.Calibrate = &f.Calibrate;
    double* a = f.Calibrate.CoeffLinear.Data;
    for (int i = 0; i < 6; ++i) a[i] = 0.0;
    // At 0.01 mm per pixel the engine's default 10 pixels and 20 square pixels appear as 0.1 and
    // 0.002 below.
    a[0] = a[4] = 0.01;
    ASSERT_TRUE(f.P_ImageProcessConfiguration->OnClick);
    EXPECT_FALSE(f.P_ImageProcessConfiguration->Visible());

    f.ImageProcessCount = 40;
    // Only compared with null after the command returns; the pointer is not used to reach the
    // dialog then.
    TForm* shown = nullptr;
    Responder().AnswerWith([&](const TDialogRequest& request) {
        auto* d = dynamic_cast<TMeasureSetupForm*>(request.Form);
        EXPECT_NE(d, nullptr);
        // EXPECT does not end the callback, so this return keeps the following lines from using a
        // null pointer.
        if (!d) return TDialogAnswer{};
        shown = d;
        EXPECT_EQ(d->Owner(), nullptr);
        EXPECT_EQ(d->MeasureUI, &f.MeasureUI);
        EXPECT_EQ(d->CrossAxis, &f.CrossAxis);
        EXPECT_EQ(d->DelayBar->Position(), 40);
        EXPECT_EQ(d->DelayLabel->Caption(), "Low");
        EXPECT_EQ(d->ShapeEdit->Text(), "0.1");
        EXPECT_EQ(d->AreaEdit->Text(), "0.002");
        d->DelayBar->SetPosition(10);
        EXPECT_EQ(d->DelayLabel->Caption(), "High");
        d->tbSamplingRate->SetPosition(30);
        d->Button1->Click();
        return TDialogAnswer{};
    });
    // The handler is called directly, so the item being invisible does not matter. The call
    // returns once the callback has clicked OK.
    f.P_ImageProcessConfiguration->OnClick(f.P_ImageProcessConfiguration);
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(f.ImageProcessCount, 10);
    EXPECT_EQ(f.MeasureUI.Measure.SampleStep, 3);
    EXPECT_EQ(Responder().Shown().size(), 1u);
    Responder().Reset();
    window.reset();
    VmMessage->SetLanguage(saved);
}

// Setup > "Image Process Configuration" opens the same dialog once the Setup
// menu is allowed, and nothing while the operator lock is shut (no
// "DravoPAR.ini": the lock is on), whether by the menu, a shortcut or a call.
TEST(ImageProcessConfigurationCommand, TheSetupMenuItemOpensTheDialogOnlyBehindTheLock)
{
    Responder().Reset();
    // The folder starts empty, so no parameter file exists and the lock is in force. It is
    // declared before the window and therefore outlives it.
    TempFolder folder;
    auto window = std::make_unique<TMainForm>(nullptr);
    TMainForm& f = *window;
    f.ProgramFolder = folder.Path();
    f.ImageProcessCount = 25;
    ASSERT_TRUE(f.ImageProcessConfiguration1->OnClick);

    f.ImageProcessConfiguration1->OnClick(f.ImageProcessConfiguration1);
    // Calls the handler itself with a null sender, showing that the lock is checked inside it and
    // does not depend on the menu item.
    f.ImageProcessConfiguration1Click(nullptr);
    EXPECT_TRUE(Responder().Shown().empty());
    EXPECT_EQ(f.ImageProcessCount, 25);

    const auto openAndSetDelay = [](int delay) {
        // The delay is captured by value because the answer is used later, after openAndSetDelay
        // has returned.
        Responder().AnswerWith([delay](const TDialogRequest& request) {
            auto* d = dynamic_cast<TMeasureSetupForm*>(request.Form);
            EXPECT_NE(d, nullptr);
            if (!d) return TDialogAnswer{};
            EXPECT_EQ(d->DelayBar->Position(), 25);
            d->DelayBar->SetPosition(delay);
            d->Button1->Click();
            return TDialogAnswer{};
        });
    };
    {
        // The unlock lasts only to the end of this block, so the opening after it has to get past
        // the lock through the parameter file alone.
        ScopedSetupUnlock unlocked;
        openAndSetDelay(12);
        f.ImageProcessConfiguration1->OnClick(f.ImageProcessConfiguration1);
        EXPECT_EQ(f.ImageProcessCount, 12);
    }
    // The lock switched off in the machine parameters.
    TempFolder::Write(folder / "DravoPAR.ini", "[PSWD]\nstart=0\n");
    // Back to 25, because the first opening left 12 and the callback expects the bar at 25.
    f.ImageProcessCount = 25;
    openAndSetDelay(30);
    f.ImageProcessConfiguration1->OnClick(f.ImageProcessConfiguration1);
    EXPECT_EQ(f.ImageProcessCount, 30);
    // Two openings in total: the two refused calls at the start left no dialog behind.
    EXPECT_EQ(Responder().Shown().size(), 2u);
    Responder().Reset();
}
