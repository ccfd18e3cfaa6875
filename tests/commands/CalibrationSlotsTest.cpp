// The stored coefficient sets in the program INI file and the twelve zoom
// calibration slots: store, names, recall, the choice box.
#include "CommandRig.h"

#include "platform/vcl/Classes.h"

#include <cmath>

namespace {

// Drives the main window's store and load commands for the coefficient sets and checks three
// places against each other: the live form->Calibrate, its CoefficientSets array, and the keys in
// the INI file. The constructor attaches that file before any test body runs. A test typically
// fills the live calibration through one of the Use helpers, stores it, changes the live values,
// then recalls the slot and compares. Name answers and box results have to be queued before the
// click that needs them, because the dialogs are answered while the click handler runs.
class CalibrationSlotsTest : public CommandRig {
protected:
    CalibrationSlotsTest() { OpenProgramIni(); }

    // A projective mapping of the camera's scale, with its inverse.
    void UseMatrixModel()
    {
        TCalibrate& c = form->Calibrate;
        c.Method = TCalibrate::MethodMatrix;
        // Entries 2 and 5 are the offsets. Leaving the tiny cross terms aside, pixel x 320 gives
        // -0.01 * 320 + 3.2 = 0, and the second array takes 0 back to 320. The two agree only to
        // that rough degree, so compare the arrays themselves, not a round trip through both.
        const double m[8] = {-0.01, 1e-6, 3.2, -2e-6, 0.01, -2.4, 1e-7, -1e-7};
        const double b[8] = {-100.0, 0.01, 320.0, 0.02, 100.0, 240.0, 1e-5, 2e-5};
        for (int i = 0; i < 8; ++i) {
            c.CoeffLinearMatrix.Data[i] = m[i];
            c.InverCoeffLinearMatrix.Data[i] = b[i];
        }
    }
    // Sets only the method and the six forward linear terms. The matrix arrays keep whatever they
    // held, so a recall that wrongly leaves the linear method in place shows up in Method.
    void UseLinearModel()
    {
        TCalibrate& c = form->Calibrate;
        c.Method = TCalibrate::MethodLinear;
        double* a = c.CoeffLinear.Data;
        a[0] = -0.0105, a[1] = 0.0, a[2] = 3.0, a[3] = 0.0, a[4] = 0.0105, a[5] = -2.0;
    }
    // Copies Rows values, which is the whole matrix only because these matrices have a single
    // column. Being a copy, the result stays as it was when the live calibration is overwritten
    // later.
    std::vector<double> Vector(const Matrix& m) const { return std::vector<double>(m.Data, m.Data + m.Rows); }
    // Reads through a TIniFile of its own, not the window's IniFile object. The default "absent"
    // separates a key that was never written from one stored with an empty value, which the
    // cancelled-name test relies on.
    AnsiString Key(const char* section, const char* key) const
    {
        TIniFile file(IniPath().c_str());
        return file.ReadString(section, key, "absent");
    }
    // The answer is queued first because the click itself opens the name box. Slot 3 is numbered
    // two ways: its name goes under ZoomLens3, counted from 1, while its coefficients go to
    // CoefficientSets[2] and section SpeedCalibrate2, counted from 0.
    void StoreSlot3As(const char* name)
    {
        Responder().AnswerText(name);
        Click(form->C_SaveCalibratedFile3);
    }
    // A second main window on the same settings file, as the next start-up.
    void Restart()
    {
        // Has to run on the old window, since the next line destroys it and its sets in memory.
        // Any reference a test took into the old form->Calibrate dangles from then on.
        form->WriteCalibrationCoefficients();
        form = std::make_unique<TMainForm>(nullptr);
        // The new window starts without this test's INI file, so it must be attached before the
        // coefficients are read.
        OpenProgramIni();
        form->ReadCalibrationCoefficients();
    }
};

TEST_F(CalibrationSlotsTest, StoringASlotRecordsItsNameAndSetAtOnceAndTheCloseWritesAllThirteen)
{
    UseMatrixModel();
    StoreSlot3As("3X");
    EXPECT_EQ(Responder().Last()->Request.Caption, "Input Box");
    EXPECT_EQ(Responder().Last()->Request.Text, "zoom lens");
    EXPECT_EQ(Responder().Last()->Request.Value, "");
    EXPECT_EQ(form->cbCalibrateFile->Items()->Strings(2), "3X");
    EXPECT_EQ(Key("ZoomLens", "ZoomLens3"), "3X");
    // The Key checks come before WriteCalibrationCoefficients is called, so they prove that the
    // store command itself wrote the name and the set.
    EXPECT_EQ(Key("SpeedCalibrate2", "CalibrateMethod"), "1");
    EXPECT_EQ(Key("SpeedCalibrate2", "CoeffLinearMatrix0"), "-0.01");
    EXPECT_EQ(Key("SpeedCalibrate2", "InverCoeffLinearMatrix2"), "320");
    EXPECT_EQ(form->Calibrate.CoefficientSets[2].CalibrateMethod, TCalibrate::MethodMatrix);

    form->WriteCalibrationCoefficients();
    TIniFile file(IniPath().c_str());
    TStringList keys;
    int total = 0;
    // Twelve slots use sections 0 to 11; section 12 is a further set with no menu pair of its own.
    // Thirteen sections of 47 keys make 611.
    for (int i = 0; i < 13; ++i) {
        file.ReadSection(AnsiString("SpeedCalibrate" + std::to_string(i)), &keys);
        ASSERT_EQ(keys.Count(), 47) << i;
        total += keys.Count();
    }
    EXPECT_EQ(total, 611);
    file.ReadSection("SpeedCalibrate0", &keys);
    // The key order follows the block sizes: 1 method, 6 linear, 8 matrix, 12 nonlinear, 8 inverse
    // matrix, 12 inverse nonlinear. The blocks therefore start at 0, 1, 7, 15, 27 and 35, and the
    // last key is at 46. The linear model has no inverse block.
    EXPECT_EQ(keys.Strings(0), "CalibrateMethod");
    EXPECT_EQ(keys.Strings(1), "CoeffLinear0");
    EXPECT_EQ(keys.Strings(7), "CoeffLinearMatrix0");
    EXPECT_EQ(keys.Strings(15), "CoeffNonLinear0");
    EXPECT_EQ(keys.Strings(27), "InverCoeffLinearMatrix0");
    EXPECT_EQ(keys.Strings(35), "InverCoeffNonLinear0");
    EXPECT_EQ(keys.Strings(46), "InverCoeffNonLinear11");
}

TEST_F(CalibrationSlotsTest, ARecalledSlotBringsBackItsModelAndPutsTheLensCentreOntoTheStage)
{
    UseMatrixModel();
    const std::vector<double> m = Vector(form->Calibrate.CoeffLinearMatrix);
    const std::vector<double> b = Vector(form->Calibrate.InverCoeffLinearMatrix);
    StoreSlot3As("3X");
    Restart();
    // Gives the new window a different live model, so that the recall has something visible to
    // replace.
    UseLinearModel();
    form->Calibrate.bLenCenter = true;
    form->Calibrate.LenCenter = TImgPoint(322.5, 238.5);
    // A marker value: it must survive the answer No, when nothing may be touched.
    form->Calibrate.StagePosition.X = 7.0;

    // Results are used up in order, so the first click is declined and the second one accepted.
    AnswerBoxes({IDNO, IDYES});
    Click(form->C_LoadCalibratedFile3);
    EXPECT_EQ(form->Calibrate.Method, TCalibrate::MethodLinear);
    EXPECT_EQ(form->Calibrate.StagePosition.X, 7.0);
    Click(form->C_LoadCalibratedFile3);
    EXPECT_EQ(form->Calibrate.Method, TCalibrate::MethodMatrix);
    // Compared exactly, with no tolerance: the coefficients went through text in the INI file and
    // must come back as the same doubles.
    EXPECT_EQ(Vector(form->Calibrate.CoeffLinearMatrix), m);
    EXPECT_EQ(Vector(form->Calibrate.InverCoeffLinearMatrix), b);
    // No counter card: the stage reads 0, 0, 0, and the lens centre maps there.
    TImgPoint centre = form->Calibrate.LenCenter;
    // ImageToMachine overwrites its argument, hence the copy of LenCenter. The matrix alone puts
    // pixel (322.5, 238.5) at about x = -0.025, so a result of 0 shows that the recall also
    // adjusted the stage offset.
    form->Calibrate.ImageToMachine(centre);
    EXPECT_NEAR(centre.X, 0.0, 1e-9);
    EXPECT_NEAR(centre.Y, 0.0, 1e-9);
    ASSERT_EQ(boxes.size(), 2u);
    for (const Box& box : boxes) {
        EXPECT_EQ(box.Text, "Load calibration File 3? ");
        EXPECT_EQ(box.Caption, VmMessage->EditionCaption.c_str());
        // The low four bits of the flags hold the button set; the mask drops icon and
        // default-button bits.
        EXPECT_EQ(box.Flags & 0xF, MB_YESNO);
    }
}

TEST_F(CalibrationSlotsTest, EachOfTheTwelveMenuPairsStoresAndAsksForItsOwnSlot)
{
    TMenuItem* const saves[12] = {form->C_SaveCalibratedFile1, form->C_SaveCalibratedFile2,
                                  form->C_SaveCalibratedFile3, form->C_SaveCalibratedFile4,
                                  form->C_SaveCalibratedFile5, form->C_SaveCalibratedFile6,
                                  form->C_SaveCalibratedFile7, form->C_SaveCalibratedFile8,
                                  form->C_SaveCalibratedFile9, form->C_SaveCalibratedFile10,
                                  form->C_SaveCalibratedFile11, form->C_SaveCalibratedFile12};
    TMenuItem* const loads[12] = {form->C_LoadCalibratedFile1, form->C_LoadCalibratedFile2,
                                  form->C_LoadCalibratedFile3, form->C_LoadCalibratedFile4,
                                  form->C_LoadCalibratedFile5, form->C_LoadCalibratedFile6,
                                  form->C_LoadCalibratedFile7, form->C_LoadCalibratedFile8,
                                  form->C_LoadCalibratedFile9, form->C_LoadCalibratedFile10,
                                  form->C_LoadCalibratedFile11, form->C_LoadCalibratedFile12};
    UseLinearModel();
    for (int n = 1; n <= 12; ++n) {
        // Each slot gets its own number as the X offset, so a menu item wired to a neighbouring
        // slot would be caught below.
        form->Calibrate.CoeffLinear.Data[2] = n;
        Responder().AnswerText(AnsiString("lens " + std::to_string(n)));
        Click(saves[n - 1]);
    }
    // With no results queued each box returns IDOK, which is not IDYES, so the load clicks only
    // ask their question and recall nothing.
    AnswerBoxes({});
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(form->Calibrate.CoefficientSets[n - 1].CoeffLinear.Data[2], n);
        EXPECT_EQ(form->cbCalibrateFile->Items()->Strings(n - 1), ("lens " + std::to_string(n)).c_str());
        Click(loads[n - 1]);
    }
    // Compared character by character: questions 1 to 4 end in a blank, 5 to 12 do not.
    const std::vector<std::string> questions = {
        "Load calibration File 1? ", "Load calibration File 2? ", "Load calibration File 3? ",
        "Load calibration File 4? ", "Load calibration File 5?",  "Load calibration File 6?",
        "Load calibration File 7?",  "Load calibration File 8?",  "Load calibration File 9?",
        "Load calibration File 10?", "Load calibration File 11?", "Load calibration File 12?"};
    EXPECT_EQ(Texts(), questions);
    EXPECT_EQ(form->Calibrate.CoeffLinear.Data[2], 12.0) << "no question was answered Yes";
}

// The refusal comes after the question: the operator answers Yes, the empty set is found unusable,
// and a second box reports it. That second box gets the default IDOK, as only one result is
// queued.
TEST_F(CalibrationSlotsTest, ASlotNeverStoredIsRefusedAndTheCalibrationStays)
{
    UseLinearModel();
    const std::vector<double> a = Vector(form->Calibrate.CoeffLinear);
    AnswerBoxes({IDYES});
    Click(form->C_LoadCalibratedFile5);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Load calibration File 5?", "Calibration fail"}));
    EXPECT_EQ(Vector(form->Calibrate.CoeffLinear), a);
    EXPECT_EQ(form->Calibrate.Method, TCalibrate::MethodLinear);
}

TEST_F(CalibrationSlotsTest, AStoredSetWithOnlyItsOffsetsIsRefusedForEveryModel)
{
    // Each model's set with every scale term 0 and its offsets kept: every
    // pixel would land on one point.
    const struct {
        BYTE method;
        // A pointer to member lets one loop body work on whichever forward matrix belongs to the
        // method under test.
        Matrix TCalibrateCoeff::*forward;
        std::vector<int> offsets;
    } cases[] = {
        {TCalibrate::MethodLinear, &TCalibrateCoeff::CoeffLinear, {2, 5}},
        {TCalibrate::MethodMatrix, &TCalibrateCoeff::CoeffLinearMatrix, {2, 5, 6, 7}},
        {TCalibrate::MethodNonLinear, &TCalibrateCoeff::CoeffNonLinear, {5, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        // Needed in each round, because the previous round ended with a successful recall that
        // replaced the live calibration.
        UseLinearModel();
        const std::vector<double> a = Vector(form->Calibrate.CoeffLinear);
        // Index 6 is slot 7. The set is edited in memory, without a store command.
        TCalibrateCoeff& set = form->Calibrate.CoefficientSets[6];
        set.CalibrateMethod = c.method;
        Matrix& forward = set.*c.forward;
        for (int i = 0; i < forward.Rows; ++i) forward.Data[i] = 0.0;
        // Gives the offsets clearly nonzero values, for instance 5.5 and 8.5 for the linear model,
        // so a test for an all-zero matrix would not be enough to refuse the set.
        for (int i : c.offsets) forward.Data[i] = 3.5 + i;
        // Nonzero inverse terms must not rescue the set either: the decision rests on the forward
        // scale terms.
        set.InverCoeffLinearMatrix.Data[0] = set.InverCoeffNonLinear.Data[3] = 100.0;
        boxes.clear();
        AnswerBoxes({IDYES});
        Click(form->C_LoadCalibratedFile7);
        EXPECT_EQ(Texts(), (std::vector<std::string>{"Load calibration File 7?", "Calibration fail"}));
        EXPECT_EQ(form->Calibrate.Method, TCalibrate::MethodLinear);
        EXPECT_EQ(Vector(form->Calibrate.CoeffLinear), a);

        // One scale term is enough for the set to be recalled.
        forward.Data[c.method == TCalibrate::MethodNonLinear ? 4 : 1] = 0.01;
        // Boxes accumulate across clicks, so the earlier refusal has to be cleared before Texts()
        // is compared again.
        boxes.clear();
        AnswerBoxes({IDYES});
        Click(form->C_LoadCalibratedFile7);
        EXPECT_EQ(Texts(), std::vector<std::string>{"Load calibration File 7?"});
        EXPECT_EQ(form->Calibrate.Method, c.method);
    }
}

TEST_F(CalibrationSlotsTest, SettingsValuesReadAsNumbersInTheCLocaleAndAnythingElseAsZero)
{
    TIniFile file(IniPath().c_str());
    // The method is cut to a whole number, so 1.9 reads as 1. It is then kept in one byte: 258 in
    // the next section reads as 258 - 256 = 2.
    file.WriteString("SpeedCalibrate0", "CalibrateMethod", "1.9");
    file.WriteString("SpeedCalibrate0", "CoeffLinear0", "0.25");
    file.WriteString("SpeedCalibrate0", "CoeffLinear1", "nan");
    file.WriteString("SpeedCalibrate0", "CoeffLinear2", "inf");
    file.WriteString("SpeedCalibrate0", "CoeffLinear3", "abc");
    // A decimal comma does not count as a number here, whatever the system's regional settings.
    file.WriteString("SpeedCalibrate0", "CoeffLinear4", "0,5");
    file.WriteString("SpeedCalibrate1", "CalibrateMethod", "258");
    // The last key of the last set, so a loop that stops one short would be noticed.
    file.WriteString("SpeedCalibrate12", "InverCoeffNonLinear11", "-1.5e-07");
    form->ReadCalibrationCoefficients();
    const TCalibrateCoeff& s = form->Calibrate.CoefficientSets[0];
    EXPECT_EQ(s.CalibrateMethod, 1);
    EXPECT_EQ(s.CoeffLinear.Data[0], 0.25);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.CoeffLinear.Data[i], 0.0) << i;
    EXPECT_EQ(form->Calibrate.CoefficientSets[1].CalibrateMethod, 2);
    EXPECT_EQ(form->Calibrate.CoefficientSets[12].InverCoeffNonLinear.Data[11], -1.5e-07);
    // No section was written for this set; missing keys read as 0.
    EXPECT_EQ(form->Calibrate.CoefficientSets[5].CalibrateMethod, 0);
}

TEST_F(CalibrationSlotsTest, TheChoiceBoxRecallsTheChosenSlotAndACancelledNameIsStoredEmpty)
{
    UseLinearModel();
    // Cancelling the name box does not cancel the store: the name becomes empty but the
    // coefficients are still saved.
    Responder().Dismiss();
    Click(form->C_SaveCalibratedFile5);
    EXPECT_EQ(form->cbCalibrateFile->Items()->Strings(4), "");
    EXPECT_EQ(Key("ZoomLens", "ZoomLens5"), "");
    EXPECT_EQ(form->Calibrate.CoefficientSets[4].CoeffLinear.Data[0], -0.0105);

    // Clears the live terms so that the value checked at the end can only come from the slot.
    form->Calibrate.CoeffLinear.Zero();
    AnswerBoxes({IDYES});
    // Typing in the box asks nothing, so the queued IDYES is still there for the real choice
    // below.
    form->cbCalibrateFile->OperatorTyped("typed");
    EXPECT_TRUE(boxes.empty());
    // Item index 4 is slot 5, and choosing it asks the same question as that slot's load menu
    // item.
    form->cbCalibrateFile->OperatorChose(4);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Load calibration File 5?"}));
    EXPECT_EQ(form->Calibrate.CoeffLinear.Data[0], -0.0105);
}

}  // namespace
