// The Calibration menu's calibration starts, lens calibrations and
// calibration file commands, through the menu items' bound OnClick.
#include "CommandRig.h"

#include "platform/vcl/Controls.h"

#include <filesystem>
#include <sstream>

namespace {

// Drives the calibration menu items by clicking them, with the answers to message boxes and file
// dialogs scripted beforehand. Each test then compares the calibration's values, the armed
// measuring tool, the recorded boxes and the files in a temporary folder with what the command
// should leave behind. Tests with several stages clear the recorded boxes between them, so that a
// count covers one stage only.
class CalibrationCommandsTest : public CommandRig {
protected:
    CalibrationCommandsTest() { WireLiveImage(); }

    void SetCoefficients()
    {
        double* a = form->Calibrate.CoeffLinear.Data;
        // All eight values differ from each other and from zero, so a field that is dropped or
        // swapped on the way through the file shows up in the comparison.
        a[0] = -0.0101, a[1] = 1.5e-5, a[2] = 3.25, a[3] = -2e-5, a[4] = 0.0099, a[5] = -2.375;
        form->Calibrate.InitialPoint.X = -50.125;
        form->Calibrate.InitialPoint.Y = -40.5;
    }
    std::vector<double> Coefficients() const
    {
        const double* a = form->Calibrate.CoeffLinear.Data;
        // The six coefficients come first, then the initial point. Callers compare the whole list
        // with ==, so a saved file has to carry enough digits to give back the same doubles;
        // 1.5e-5 would not survive a few fixed decimals.
        return {a[0], a[1], a[2], a[3], a[4], a[5], form->Calibrate.InitialPoint.X, form->Calibrate.InitialPoint.Y};
    }
    void ZeroCoefficients()
    {
        form->Calibrate.CoeffLinear.Zero();
        form->Calibrate.InitialPoint.X = form->Calibrate.InitialPoint.Y = 0.0;
    }
    void Save(const std::string& name)
    {
        // The answer has to be waiting before the click, because the command opens its file dialog
        // during it.
        Responder().AnswerFile(name.c_str());
        Click(form->C_SaveCalibratedFile);
    }
    void Load(const std::string& name)
    {
        Responder().AnswerFile(name.c_str());
        Click(form->C_LoadCalibratedFile);
    }
    static int Lines(const std::string& text)
    {
        int n = 0;
        // Counts line ends, so a last line without one would not be included.
        for (char c : text) n += c == '\n';
        return n;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
};

TEST_F(CalibrationCommandsTest, OnlyYesStartsTheCalibrationOfTheItemsModel)
{
    struct Case {
        // A pointer to member lets the table name the menu items without a form; each is looked up
        // on the live form at the click.
        TMenuItem* TMainForm::*Item;
        BYTE Method;
    };
    const Case cases[] = {{&TMainForm::C_LinearCalibration, TCalibrate::MethodLinear},
                          {&TMainForm::C_NonlinearCalibration, TCalibrate::MethodNonLinear},
                          {&TMainForm::C_MatrixCalibration, TCalibrate::MethodMatrix}};
    for (const Case& c : cases) {
        // Set afresh for each case, since the Yes of the case before leaves calibration running
        // with tool 9. Any change made on No or Cancel then stands out against these values.
        form->Calibrate.Method = 7;
        form->Calibrate.Calibrating = false;
        form->MeasureUI.Measure.ToolKind = 2;
        boxes.clear();
        AnswerBoxes({IDNO, IDCANCEL, IDYES});
        // The two rounds use up No and Cancel; the click after the loop gets Yes.
        for (int i = 0; i < 2; ++i) {
            Click((*form).*c.Item);
            EXPECT_EQ(form->Calibrate.Method, 7);
            EXPECT_FALSE(form->Calibrate.Calibrating);
            EXPECT_EQ(form->MeasureUI.Measure.ToolKind, 2);
        }
        Click((*form).*c.Item);
        EXPECT_EQ(form->Calibrate.Method, c.Method);
        EXPECT_TRUE(form->Calibrate.Calibrating);
        EXPECT_EQ(form->MeasureUI.Measure.ToolKind, 9);
        EXPECT_TRUE(form->MeasureUI.bImageToolArmed);
        ASSERT_EQ(boxes.size(), 3u);
        for (const Box& b : boxes) {
            EXPECT_EQ(b.Text, "Calibrate?");
            EXPECT_EQ(b.Caption, VmMessage->EditionCaption.c_str());
            // The low four bits of the flags hold the button set, so an icon flag does not disturb
            // the comparison.
            EXPECT_EQ(b.Flags & 0xF, MB_YESNOCANCEL);
        }
    }
}

TEST_F(CalibrationCommandsTest, LensCommandsArmTheCircleObjectToolAndTheirProcedure)
{
    TMeasureUI& ui = form->MeasureUI;
    ui.SelectToolOfLine();  // an interactive tool: its flag stays as it is
    ui.RectToolState = 1;
    AnswerBoxes({});
    Click(form->C_RCalibration);
    EXPECT_TRUE(form->Calibrate.RatioCalibrating);
    EXPECT_EQ(ui.Measure.ToolKind, 9);
    EXPECT_TRUE(ui.bImageToolArmed);
    EXPECT_FALSE(ui.bGeometryToolArmed);
    EXPECT_EQ(ui.GeometryToolCode, TMeasureUI::NoGeometryTool);
    EXPECT_TRUE(ui.Measure.BinarizeMode);
    EXPECT_FALSE(ui.Measure.AutoMode);
    EXPECT_TRUE(ui.Measure.MlToolActive);
    EXPECT_EQ(ui.RectToolState, 1);

    // A leftover circle, to show that starting the lens centre calibration empties the list.
    form->Calibrate.CenterCircles.push_back(TImgPoint(1.0, 2.0));
    Click(form->C_OpticalCenterCalibration);
    EXPECT_TRUE(form->Calibrate.CenterCircles.empty());
    EXPECT_TRUE(form->Calibrate.LensCenterCalibrating);
    EXPECT_EQ(ui.Measure.ToolKind, 9);

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text, "Calibrate 1 mm Radius Of Circle");
    EXPECT_EQ(boxes[1].Text, "First ,calibrate 0.8 mm Radius Of Circle  2 times in order! ");
    for (const Box& b : boxes) {
        EXPECT_EQ(b.Caption, "Dravo");
        EXPECT_EQ(b.Flags & 0xF, MB_OK);
    }
}

TEST_F(CalibrationCommandsTest, SaveAppendsTheExtensionAndLoadRestoresTheCalibrationExactly)
{
    SetCoefficients();
    const std::vector<double> saved = Coefficients();
    Save(home / "cal");
    ASSERT_TRUE(Exists(home / "cal.clf"));
    EXPECT_EQ(Lines(TempFolder::Read(home / "cal.clf")), 9);
    EXPECT_EQ(form->SaveDialog3->FileName(), (home / "cal.clf").c_str());
    EXPECT_TRUE(boxes.empty());

    for (const char* name : {"cal.clf", "CAL2.CLF"}) {
        // The first round loads the file saved above. That load also restores the coefficients, so
        // the second round saves the same values under the upper-case extension.
        if (std::string(name) != "cal.clf") Save(home / name);
        ZeroCoefficients();
        Load(home / name);
        EXPECT_EQ(Coefficients(), saved) << name;
        EXPECT_EQ(form->Calibrate.Method, TCalibrate::MethodLinear);
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);

    // ".Clf" is no calibration file: nothing loaded, nothing shown.
    std::filesystem::copy_file(home / "cal.clf", home / "other.Clf");
    // Zeroed first, so that a value still at 0.0 afterwards proves that nothing was read.
    ZeroCoefficients();
    AnswerBoxes({});
    Load(home / "other.Clf");
    EXPECT_EQ(Coefficients()[0], 0.0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CalibrationCommandsTest, AnExistingFileIsReplacedOnlyOnYesAndOtherNewExtensionsWriteNothing)
{
    SetCoefficients();
    TempFolder::Write(home / "cal.clf", "old\n");
    TempFolder::Write(home / "notes.txt", "old\n");
    // Used in order: No keeps the old cal.clf, the first Yes replaces it, the second replaces
    // notes.txt.
    AnswerBoxes({IDNO, IDYES, IDYES});
    // The bare name extended to one that exists asks first, like the others.
    Save(home / "cal");
    EXPECT_EQ(TempFolder::Read(home / "cal.clf"), "old\n");
    Save(home / "cal");
    EXPECT_EQ(Lines(TempFolder::Read(home / "cal.clf")), 9);
    // An existing file with another extension can be replaced under its own name, whereas the new
    // .txt name further down gives neither a file nor a box.
    Save(home / "notes.txt");
    EXPECT_EQ(Lines(TempFolder::Read(home / "notes.txt")), 9);
    ASSERT_EQ(boxes.size(), 3u);
    // The / binds tighter than +, so the path is joined first and the message text is appended to
    // it.
    EXPECT_EQ(boxes[0].Text, home / "cal.clf" + "\n File Already Exist. \n Replace This File?\n");
    EXPECT_EQ(boxes[0].Flags & 0xF, MB_YESNO);
    EXPECT_EQ(boxes[2].Text, home / "notes.txt" + "\n File Already Exist. \n Replace This File?\n");

    boxes.clear();
    Save(home / "new.txt");
    EXPECT_FALSE(Exists(home / "new.txt"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CalibrationCommandsTest, MissingDamagedAndUnwritableFilesAreReportedAndChangeNothing)
{
    SetCoefficients();
    Save(home / "good.clf");
    std::istringstream good(TempFolder::Read(home / "good.clf"));
    std::string line, cut, bad;
    for (int i = 1; std::getline(good, line); ++i) {
        if (i <= 5) cut += line + "\n";
        bad += (i == 3 ? std::string("abc") : line) + "\n";
    }
    TempFolder::Write(home / "cut.clf", cut);
    TempFolder::Write(home / "bad.clf", bad);
    // Moves the present calibration away from the saved one (-0.0101). Both damaged files begin
    // with good lines, so a loader that stored values while still reading could be caught by the
    // comparison.
    form->Calibrate.CoeffLinear.Data[0] = -0.02;
    const std::vector<double> before = Coefficients();

    AnswerBoxes({});
    Load(home / "missing.clf");
    Load(home / "cut.clf");
    Load(home / "bad.clf");
    EXPECT_EQ(Coefficients(), before);
    // One box for each failed load, in the order of the loads.
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           home / "missing.clf" + "\n File Doesn't Exsit. \n Please Check File Name. \n",
                           home / "cut.clf" + "Input format error!!",
                           home / "bad.clf" + "Input format error!!",
                       }));
    for (const Box& b : boxes) EXPECT_EQ(b.Caption, VmMessage->EditionCaption.c_str());

    // A folder that is a file: the file cannot be created.
    boxes.clear();
    TempFolder::Write(home / "plain", "x");
    Save(home / "plain/cal.clf");
    // Only the creation error appears; there is no question about replacing, as no file exists at
    // that path.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Cannot create file \"" + home / "plain/cal.clf" + "\"");
    EXPECT_EQ(TempFolder::Read(home / "plain"), "x");
}

}  // namespace
