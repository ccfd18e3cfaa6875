// The coordinate setup dialog (the angle text, the check box, the key
// filter, OK and Cancel on the grid's offsets) and the part coordinate-system
// commands of the main window, each as the menus reach it.
#include "support/Operator.h"

#include "app/CoorSetupFm.h"
#include "app/MainForm.h"
#include "geometry/Grid.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks how typed angles become degrees, how the setup dialog moves its edits into a grid record,
// and how the main window's coordinate commands change the grid, the tool code and the pick
// counters. The dialog tests hand a lambda to Run, which works the controls while Execute has the
// dialog open and leaves the dialog readable afterwards. The command tests click menu items and
// hidden buttons on a real main window and read the state of its GeometricSet. The language and
// the pick counters are global, so the fixtures put the language back and the tests set the
// counters themselves.
TEST(AngleText, DegreesMinutesAndSecondsAsTheDialogReadsThem)
{
    // The sign belongs to the whole text, not to the degrees number: -30.15' is -(30 + 15/60) =
    // -30.25, and -0.30' is -0.5 although its degrees part is zero. The digits after the point are
    // minutes when the minute mark follows, and a decimal fraction without it, so 30.15' is 30.25
    // but 30.5 stays 30.5.
    const struct {
        const char* Text;
        TAngleParse Result;
        double Degrees;  // the value afterwards, starting from 7
    } cases[] = {
        {"30.15'20\"", TAngleParse::Whole, 30 + 15.0 / 60 + 20.0 / 3600},
        {"30.5", TAngleParse::Whole, 30.5},
        {"15'", TAngleParse::Whole, 0.25},
        {"30.15'", TAngleParse::Whole, 30.25},
        {"-30.15'", TAngleParse::Whole, -30.25},
        {"-0.30'", TAngleParse::Whole, -0.5},
        {"-12.5", TAngleParse::Whole, -12.5},
        {"1.2'3\"4", TAngleParse::TrailingText, 1 + 2.0 / 60 + 3.0 / 3600},
        {"1.2\"3'", TAngleParse::MarkOrder, 7},
        {"", TAngleParse::Empty, 7},
        {"-", TAngleParse::NotNumber, 7},
        {"abc", TAngleParse::NotNumber, 7},
        {"30.x'", TAngleParse::NotNumber, 30},  // the degrees read before the bad part stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        double value = 7;
        EXPECT_EQ(ParseDegreesText(c.Text, value), c.Result);
        // The value is compared for failing texts too. Marks in the wrong order leave the 7
        // untouched, while trailing text is reported although the angle before it has been stored,
        // so a result other than Whole does not mean an unchanged value.
        EXPECT_NEAR(value, c.Degrees, 1e-12);
    }
}

class CoordinateSetupTest : public ::testing::Test {
protected:
    // The three offsets differ from zero, so a dialog that shows 0.0 can be told from one that
    // shows the record. ExpectGridUnchanged repeats these numbers; change both together.
    CoordinateSetupTest()
    {
        ResetViewSettings();
        saved_ = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        grid.OffsetX = 1.25;
        grid.OffsetY = -2;
        grid.OffsetAngle = 0.5;
    }
    ~CoordinateSetupTest() override { VmMessage->SetLanguage(saved_); }

    // Runs the dialog on the grid; operate works its controls while it shows.
    void Run(std::function<void(TCoorSetupFm&)> operate)
    {
        // A fresh dialog for every run. It is a member so that Accepted and AngleDegrees can still
        // be read after Run has returned.
        dialog = std::make_unique<TCoorSetupFm>(nullptr);
        // The handler has to be in place before Execute, because it is what works the controls
        // while the dialog shows. It holds operate by reference, so it must not be called once Run
        // has returned.
        Responder().AnswerWith([&](const TDialogRequest& request) {
            EXPECT_EQ(request.Form, dialog.get());
            EXPECT_EQ(request.Caption, "Coordinate Setup");
            operate(*dialog);
            return TDialogAnswer{};
        });
        dialog->Execute(0, &grid);
    }
    static void Type(TEdit* edit, char key)
    {
        // The character travels as text beside the key code, since the two can differ: the code of
        // a small x is not Qt::Key_X, while digits and the point match their Qt codes.
        const QString text(QChar::fromLatin1(key));
        op::Key(edit->Widget(), key, Qt::NoModifier, text);
    }
    void ExpectGridUnchanged() const
    {
        EXPECT_DOUBLE_EQ(grid.OffsetX, 1.25);
        EXPECT_DOUBLE_EQ(grid.OffsetY, -2);
        EXPECT_DOUBLE_EQ(grid.OffsetAngle, 0.5);
    }

    // Declared before the dialog, which gets its address in Execute: members are destroyed in
    // reverse order, so the grid outlives the dialog.
    TGrid grid;
    std::unique_ptr<TCoorSetupFm> dialog;

private:
    unsigned char saved_ = TVmMessage::English;
};

TEST_F(CoordinateSetupTest, ShowingZeroesTheEditsButOnlyOkWritesTheRecord)
{
    Run([](TCoorSetupFm& f) {
        EXPECT_EQ(f.Edit1->Text(), "0.0");
        EXPECT_EQ(f.Edit3->Text(), "0.0");
        EXPECT_EQ(f.gbTranslate->Caption(), "Translate");
        EXPECT_EQ(f.cbDefault->Caption(), "Default");
        op::Click(f.Btn_Cancel->Widget());
    });
    EXPECT_FALSE(dialog->Accepted);
    ExpectGridUnchanged();

    Run([](TCoorSetupFm& f) {
        f.Edit1->SetText("2");
        f.Edit2->SetText("-3.5");
        f.Edit3->SetText("30.15'");
        op::Click(f.Btn_OK->Widget());
    });
    EXPECT_TRUE(dialog->Accepted);
    EXPECT_DOUBLE_EQ(grid.OffsetX, 2);
    EXPECT_DOUBLE_EQ(grid.OffsetY, -3.5);
    EXPECT_DOUBLE_EQ(dialog->AngleDegrees, 30.25);
    // The record holds the angle in radians while the dialog keeps degrees: 30.15' is 30.25
    // degrees, stored as about 0.528. X and Y are stored as typed.
    EXPECT_DOUBLE_EQ(grid.OffsetAngle, 30.25 / 180 * 3.141592653589793);
}

TEST_F(CoordinateSetupTest, OkWithATextThatIsNoNumberKeepsTheDialogOpenAndTheRecord)
{
    const struct {
        const char* X;
        const char* Y;
        const char* A;
        const char* Says;  // a part of the message
    } cases[] = {
        {"1", "abc", "0", "abc"},
        {"", "1", "0", ""},
        {"1", "2", "1.2\"3'", "not correct format!"},
        {"1", "2", "-", "not correct format!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.X) + " " + c.Y + " " + c.A);
        Responder().Reset();
        Responder().ExpectUnanswered();
        Run([&](TCoorSetupFm& f) {
            f.Edit1->SetText(c.X);
            f.Edit2->SetText(c.Y);
            f.Edit3->SetText(c.A);
            // Counted after the texts are set, because setting a malformed angle can already raise
            // a box. A higher count after the click therefore comes from OK itself.
            const size_t shown = Responder().Shown().size();
            op::Click(f.Btn_OK->Widget());
            EXPECT_EQ(f.ModalResult(), mrNone) << "the dialog stays open";
            ASSERT_GT(Responder().Shown().size(), shown);
            EXPECT_NE(Responder().Last()->Request.Text.str().find(c.Says), std::string::npos)
                << Responder().Last()->Request.Text.c_str();
            // OK has left the dialog open, so Cancel has to end the run.
            op::Click(f.Btn_Cancel->Widget());
        });
        EXPECT_FALSE(dialog->Accepted);
        ExpectGridUnchanged();
    }
}

TEST_F(CoordinateSetupTest, AngleFormatFaultsWhileTypingSayNotCorrectFormat)
{
    Responder().ExpectUnanswered();
    Run([](TCoorSetupFm& f) {
        f.Edit3->SetText("12.5");
        const size_t shown = Responder().Shown().size();
        f.Edit3->SetText("1.2\"3'");
        // One faulty text raises exactly one box. The marks are in the wrong order here, so the
        // angle parsed from 12.5 remains.
        ASSERT_EQ(Responder().Shown().size(), shown + 1);
        EXPECT_EQ(Responder().Last()->Request.Text, "not correct format!");
        EXPECT_EQ(Responder().Last()->Request.Caption, "Dravo");
        EXPECT_DOUBLE_EQ(f.AngleDegrees, 12.5) << "the previous angle stays";
        f.Edit3->SetText("1.2'3\"4");
        EXPECT_EQ(Responder().Shown().size(), shown + 2);
        // Trailing text raises the box as well, yet the angle before it is taken: 1 + 2/60 +
        // 3/3600, about 1.0342.
        EXPECT_NEAR(f.AngleDegrees, 1 + 2.0 / 60 + 3.0 / 3600, 1e-12);
        f.Edit3->SetText("-");
        // A lone minus is accepted silently while typing, as it may be the start of a negative
        // angle; pressing OK on it does raise the format message.
        EXPECT_EQ(Responder().Shown().size(), shown + 2) << "a text not yet an angle says nothing";
        op::Click(f.Btn_Cancel->Widget());
    });
}

TEST_F(CoordinateSetupTest, DefaultDisablesTheEditsAndTheKeyFilterWorksOnXAndY)
{
    Run([](TCoorSetupFm& f) {
        op::Click(f.cbDefault->Widget());
        EXPECT_TRUE(f.cbDefault->Checked());
        EXPECT_FALSE(f.Edit1->Enabled());
        EXPECT_FALSE(f.Edit2->Enabled());
        EXPECT_FALSE(f.Edit3->Enabled());
        op::Click(f.cbDefault->Widget());
        EXPECT_TRUE(f.Edit3->Enabled());

        f.Edit1->SetText("0");
        Type(f.Edit1, '7');
        // A digit typed after a single 0 is replaced by the decimal point, so 7 gives 0. and not
        // 07.
        EXPECT_EQ(f.Edit1->Text(), "0.");
        f.Edit2->SetText("");
        // Key by key the text goes 1, 1 (x dropped), 1., 1.5, 1.5 (second point dropped).
        for (const char key : {'1', 'x', '.', '5', '.'})
            Type(f.Edit2, key);
        EXPECT_EQ(f.Edit2->Text(), "1.5");
        op::Click(f.Btn_Cancel->Widget());
    });
}

// ---- The commands on the main window ------------------------------------------------

class CoordinateCommandTest : public ::testing::Test {
protected:
    CoordinateCommandTest()
    {
        ResetViewSettings();
        saved_ = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
    }
    ~CoordinateCommandTest() override
    {
        // The window goes first, while the test's language and view settings still hold. Left to
        // the member's own destruction, it would be destroyed after this body had already restored
        // them.
        form.reset();
        ResetViewSettings();
        VmMessage->SetLanguage(saved_);
    }
    TGrid& Grid() { return form->GeometricSet.Grid; }

    std::unique_ptr<TMainForm> form;

private:
    unsigned char saved_ = TVmMessage::English;
};

TEST_F(CoordinateCommandTest, EachCommandSetsItsTextCodeFlagsAndItems)
{
    TMainForm& f = *form;
    const struct {
        TMenuItem* Item;
        const char* Status;
        int16_t Code;
        bool T, R, F;
        bool ItemsEnabled;
    } cases[] = {
        {f.T_TranslateCoordinate, "Translate Coordinate", ToolTranslateCode, true, false, false, false},
        {f.Btn_RotateCoordinate, "Rotate Coordinate", ToolRotateCode, false, true, false, false},
        {f.T_PointLineTransform1, "Point Line Transform1", ToolPointLineTransform1Code, false, false, true, false},
        {f.Btn_TwoPointsMidpoint, "Two Points Midpoint", ToolTwoPointsMidpointCode, false, false, true, false},
        {f.T_PointLineTransform2, "Point Line Transform2", ToolPointLineTransform2Code, false, false, true, false},
        {f.Btn_TwoLinesIntersection, "Two Lines Intersection", ToolTwoLinesIntersectionCode, false, false, true,
         false},
        {f.T_2PointsFormX, "Two Points Form X Axis", Tool2PointsFormXCode, false, false, true, false},
        {f.Btn_2PointsFormY, "Two Points Form Y Axis", Tool2PointsFormYCode, false, false, true, false},
        {f.Btn_MachineOrigin, "Machine Origin", ToolNoneAfterSystem, false, false, false, true},
    };
    // The feature commands go on at once with the offsets fixed.
    f.CoordinateSetupFixed = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        // Each command disables the coordinate items, and a click on a disabled item does nothing.
        // Machine Origin enables them again for the next case.
        f.Btn_MachineOrigin->Click();
        f.StatusBar1->SetSimpleText("");
        // Counters and picks are made non-zero first, so the zeros checked below must come from
        // the command.
        PickCount = 2;
        CoordPickCount = 2;
        form->GeometricSet.PickedPoints.resize(1);
        c.Item->Click();
        EXPECT_EQ(f.StatusBar1->SimpleText(), c.Status);
        EXPECT_EQ(form->GeometricSet.ToolKind, c.Code);
        EXPECT_EQ(Grid().Translated, c.T);
        EXPECT_EQ(Grid().Rotated, c.R);
        EXPECT_EQ(Grid().TranslatedAndRotated, c.F);
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(form->GeometricSet.PickedPoints.empty());
        if (c.F) {
            EXPECT_EQ(CoordPickCount, 0);
        }
        EXPECT_EQ(f.T_TranslateCoordinate->Enabled(), c.ItemsEnabled);
        EXPECT_EQ(f.Btn_2PointsFormY->Enabled(), c.ItemsEnabled);
        // Re-pan is enabled exactly when the other items are not. Machine Origin stays enabled in
        // both states, as the way back.
        EXPECT_EQ(f.Btn_RePan->Enabled(), !c.ItemsEnabled);
        EXPECT_TRUE(f.T_MachineOrigin->Enabled());
    }

    // Re-pan only sets its code, from either item.
    f.T_TranslateCoordinate->Click();
    f.StatusBar1->SetSimpleText("kept");
    for (TMenuItem* item : {f.Btn_RePan, f.T_RePan}) {
        // Reset for each item, so the second cannot pass on the code the first one left.
        form->GeometricSet.ToolKind = ToolNoneAfterSystem;
        item->Click();
        EXPECT_EQ(form->GeometricSet.ToolKind, ToolRePanCode);
        EXPECT_TRUE(Grid().Translated);
        EXPECT_EQ(f.StatusBar1->SimpleText(), "kept");
    }
}

TEST_F(CoordinateCommandTest, TheLocalOriginIsPreparedOnceAndRotateMovesTheOriginPixelOnlyAfterTranslate)
{
    TMainForm& f = *form;
    const TPoint origin = Grid().GetOriginPixel();
    f.Btn_TranslateCoordinate->Click();
    EXPECT_EQ(Grid().PartOrigin.GetPixelX(), origin.x);
    EXPECT_EQ(Grid().PartOrigin.GetPixelY(), origin.y);
    EXPECT_EQ(Grid().PartOrigin.PenColor, 255);
    EXPECT_NEAR(Grid().PartOrigin.GetX(), 0.0, 1e-9) << "the origin pixel shows machine zero";

    // A translation built on the picks; the second Translate keeps it.
    Grid().PartOrigin = TLocalOrigin(origin.x + 40, origin.y - 30, 255);
    f.Btn_TranslateCoordinate->Click();
    EXPECT_EQ(Grid().PartOrigin.GetPixelX(), origin.x + 40);

    // The items are disabled after Translate; the command itself still runs.
    f.Btn_RotateCoordinate->Click();
    EXPECT_EQ(Grid().GetOriginPixel(), origin) << "a disabled item does nothing";
    // Calling the handler directly passes by the disabled state of the item.
    f.Btn_RotateCoordinateClick(f.Btn_RotateCoordinate);
    // With a translation present, rotate moves the grid's origin pixel to the part origin, here 40
    // right and 30 up from the old one.
    EXPECT_EQ(Grid().GetOriginPixel(), TPoint(origin.x + 40, origin.y - 30));
    EXPECT_TRUE(Grid().Translated) << "rotate keeps the translation";

    f.Btn_MachineOrigin->Click();
    // Read again after Machine Origin, because the rotate above moved the pixel. With Translated
    // cleared, the part origin set 10 pixels away must have no effect on it.
    const TPoint home = Grid().GetOriginPixel();
    Grid().PartOrigin = TLocalOrigin(home.x + 10, home.y + 10, 255);
    f.Btn_RotateCoordinate->Click();
    EXPECT_EQ(Grid().GetOriginPixel(), home);
}

TEST_F(CoordinateCommandTest, MachineOriginResetsFlagsPicksAndAngleAndRecordsNothing)
{
    TMainForm& f = *form;
    f.Btn_2PointsFormX1->Click();  // the hidden tool-bar button: no dialog
    EXPECT_EQ(form->GeometricSet.ToolKind, Tool2PointsFormXCode);
    // Angle, counters, picks and the pending marks are all made dirty, so each check after Machine
    // Origin proves a real reset.
    Grid().RotOrigin.SetAngle(0.7);
    PickCount = 3;
    CoordPickCount = 2;
    form->GeometricSet.PickedPoints.resize(2);
    form->GeometricSet.MarksPending = true;
    f.Btn_MachineOrigin1->Click();
    EXPECT_FALSE(Grid().Translated || Grid().Rotated || Grid().TranslatedAndRotated);
    EXPECT_EQ(Grid().RotOrigin.GetAngle(), 0.0);
    EXPECT_EQ(PickCount, 0);
    EXPECT_EQ(CoordPickCount, 0);
    EXPECT_TRUE(form->GeometricSet.PickedPoints.empty());
    EXPECT_EQ(form->GeometricSet.ToolKind, ToolNoneAfterSystem);
    EXPECT_TRUE(f.temp1SBtn->Down());
    EXPECT_FALSE(form->GeometricSet.MarksPending);
    EXPECT_TRUE(form->AutoInspection.Steps.empty());
}

TEST_F(CoordinateCommandTest, TheHiddenToolBarButtonsRunTheCommandsAndKeepTheOffsets)
{
    TMainForm& f = *form;
    Grid().OffsetX = 4;
    Grid().OffsetY = 5;
    const struct {
        TSpeedButton* Button;
        int16_t Code;
    } cases[] = {
        {f.Btn_PointLineTransform11, ToolPointLineTransform1Code}, {f.Btn_TwoPointsMidpoint1, ToolTwoPointsMidpointCode},
        {f.Btn_PointLineTransform21, ToolPointLineTransform2Code},
        {f.Btn_TwoLinesIntersection1, ToolTwoLinesIntersectionCode}, {f.Btn_2PointsFormX1, Tool2PointsFormXCode},
        {f.Btn_2PointsFormY1, Tool2PointsFormYCode},       {f.Btn_TranslateCoordinate1, ToolTranslateCode},
        {f.Btn_RotateCoordinate1, ToolRotateCode},         {f.Btn_PanAfterRotate1, ToolRePanCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button->Name().c_str());
        f.Btn_MachineOrigin1->Click();
        c.Button->Click();
        EXPECT_EQ(form->GeometricSet.ToolKind, c.Code);
    }
    // CoordinateSetupFixed is not set in this test, so the hidden buttons skip the dialog by
    // themselves. The offsets 4 and 5 also survive the Machine Origin before each case.
    EXPECT_TRUE(Responder().Shown().empty()) << "no dialog";
    EXPECT_DOUBLE_EQ(Grid().OffsetX, 4);
    EXPECT_DOUBLE_EQ(Grid().OffsetY, 5);
}

TEST_F(CoordinateCommandTest, CoordinateSetupStoresTheDefaultAndTheFixedOffsetsStartTheCommandAtOnce)
{
    TMainForm& f = *form;
    // Checked and cancelled: the flag and the values then in the record and
    // the parsed angle are kept as the default.
    Grid().OffsetX = 2;
    Grid().OffsetY = 3;
    Responder().AnswerWith([](const TDialogRequest& request) {
        auto& dialog = *static_cast<TCoorSetupFm*>(request.Form);
        EXPECT_EQ(dialog.Edit1->Text(), "0.0");
        // Typed before the box is checked, because checking it disables the edits. The text is
        // parsed at once, so the angle 30.25 is kept even though the dialog is cancelled.
        dialog.Edit3->SetText("30.15'");
        op::Click(dialog.cbDefault->Widget());
        op::Click(dialog.Btn_Cancel->Widget());
        return TDialogAnswer{};
    });
    f.T_CoorSetup->Click();
    EXPECT_TRUE(f.CoordinateSetupFixed);
    EXPECT_FLOAT_EQ(f.CoordinateSetupX, 2.0f);
    EXPECT_FLOAT_EQ(f.CoordinateSetupY, 3.0f);
    EXPECT_DOUBLE_EQ(f.CoordinateSetupAngle, 30.25);

    // Opened again with the default fixed: the edits start disabled on the
    // stored values.
    Grid().OffsetX = 9;
    Responder().AnswerWith([](const TDialogRequest& request) {
        auto& dialog = *static_cast<TCoorSetupFm*>(request.Form);
        EXPECT_TRUE(dialog.cbDefault->Checked());
        EXPECT_FALSE(dialog.Edit1->Enabled());
        EXPECT_EQ(dialog.Edit1->Text(), "2");
        op::Click(dialog.Btn_OK->Widget());
        return TDialogAnswer{};
    });
    f.Btn_CoorSetup->Click();
    EXPECT_DOUBLE_EQ(Grid().OffsetX, 2);

    const size_t shown = Responder().Shown().size();
    f.Btn_2PointsFormX->Click();
    EXPECT_EQ(Responder().Shown().size(), shown) << "no dialog with the offsets fixed";
    EXPECT_EQ(form->GeometricSet.ToolKind, Tool2PointsFormXCode);
    EXPECT_DOUBLE_EQ(Grid().OffsetX, 2);
    EXPECT_DOUBLE_EQ(Grid().OffsetY, 3);
}

}  // namespace
