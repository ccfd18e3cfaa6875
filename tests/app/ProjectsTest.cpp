// Projects, units, the object trees and the value grid of the main window,
// driven through the bound controls: a document of three measured circles,
// measurement files written to a temporary folder and read back.
#include "support/CanvasCallLog.h"
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "machine/TestCounterCard.h"

#include "app/MainForm.h"
#include "commands/MethodSetUpFm.h"
#include "geometry/Circle.h"
#include "machine/DravoFrameGrabber.h"
#include "geometry/TextHelpers.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"
#include "program/MeasuringProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A grabber that only remembers the camera it was switched to.
class TCameraSwitchProbe : public TDravoFrameGrabber {
public:
    // Stays at -1 until SwitchCamera is called. The page-change test uses cameras 0 and 2, so -1
    // cannot be mistaken for a real switch.
    int Switched = -1;
    bool IsConnected() override { return true; }
    // Reporting success matters: after the switch the test expects the window to have taken the
    // new number over into CurrentCamera.
    bool SwitchCamera(int camera) override
    {
        Switched = camera;
        return true;
    }
    QevImageBW8* AcquireBW(int) override { return nullptr; }
    QevImageC24* AcquireColor() override { return nullptr; }
    void SetGainBW(int) override {}
    void SetOffsetBW(int) override {}
    void SetGainColor(int) override {}
    void SetOffsetColor(int) override {}
    void SetHueColor(int) override {}
    int GetGainBW() override { return 0; }
    int GetOffsetBW() override { return 0; }
    int GetGainColor() override { return 0; }
    int GetOffsetColor() override { return 0; }
    int GetHueColor() override { return 0; }
};

// Gives each test a fresh main window with three circles, which the tests address by index: 0 has
// radius 1, 1 has radius 1.5 at (22, 12), 2 has radius 0.5 at (22, 0). The message language, the
// DRO format and the view settings live outside the window, so the constructor and destructor
// bracket them to keep one test from leaking into the next.
class Projects : public ::testing::Test {
protected:
    // Saves the global texts' state before changing it, and switches to English before the window
    // is built, because the tests compare literal English captions and messages. The circles go in
    // last, once the views and the tolerance window are attached to the document.
    Projects()
    {
        ResetViewSettings();
        savedLanguage_ = VmMessage->Language;
        savedFormat_ = VmMessage->DroFormat;
        VmMessage->SetLanguage(TVmMessage::English);
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
        shape_ = std::make_unique<TShapeFm>(nullptr);
        // The tolerance window works on the main window's own document through a plain pointer, so
        // it must not outlive the form.
        shape_->Document = &f.GeometricSet;
        ShapeFm = shape_.get();
        auto card = std::make_unique<TTestCounterCard>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. It
        // stays valid only as long as the form keeps the card.
        counter = card.get();
        f.CounterCard = std::move(card);
        AddCircle(0, 0, 1);
        AddCircle(22, 12, 1.5);
        AddCircle(22, 0, 0.5);
    }
    ~Projects() override
    {
        // Teardown runs against the order of construction: the global pointer is cleared first so
        // that nothing finds a dying window through it, then the tolerance window goes, because
        // its Document points into the form destroyed after it.
        ShapeFm = nullptr;
        shape_.reset();
        form.reset();
        ResetViewSettings();
        VmMessage->SetLanguage(savedLanguage_);
        // Written after SetLanguage, so the saved format stands whatever the language switch does
        // to it.
        VmMessage->DroFormat = savedFormat_;
    }

    // Radius and diameter are both set by hand and must agree; the helper keeps the diameter at
    // twice the radius.
    void AddCircle(double x, double y, double r)
    {
        TImgCircle c;
        c.Centre.X = x;
        c.Centre.Y = y;
        c.Radius = r;
        c.Diameter = 2 * r;
        Doc().AddImageElement(&c);
    }
    TGeometricSet& Doc() { return form->GeometricSet; }
    size_t Count() { return Doc().Elements.size(); }
    // A wrong index or an element that is no circle throws (out_of_range from at(), bad_cast from
    // the reference cast), so the test fails instead of reading a stray value.
    double Radius(int i) { return dynamic_cast<TCircle&>(*Doc().Elements.at(static_cast<size_t>(i))).Radius; }
    std::string File(const std::string& name) { return home / name; }
    // The tolerance window's header row, spoilt so that a refresh shows.
    void SpoilToleranceWindow() { shape_->StringGrid1->SetCell(1, 0, "stale"); }
    // Means something only after SpoilToleranceWindow() in the same test; without it the header is
    // not "stale" and the answer is true even if nothing was refreshed.
    bool ToleranceWindowRefreshed() { return shape_->StringGrid1->Cells(1, 0) != "stale"; }
    // Counts the dialogs shown so far. Tests compare it before and after a command to prove that
    // the command asked nothing, or how much it asked.
    size_t Shown() { return Responder().Shown().size(); }
    // Empty when no dialog was shown, so a missing message ends in a failed comparison and not in
    // a null access.
    std::string LastText() { return Responder().Last() ? Responder().Last()->Request.Text.str() : std::string(); }

    // Declared before homeSetting, whose initialiser reads its path, and before the form, so the
    // folder is removed only after everything that may write into it is gone.
    TempFolder home;
    DravoHome homeSetting{home.Path()};
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TShapeFm> shape_;
    TTestCounterCard* counter = nullptr;
    int savedLanguage_ = 0;
    AnsiString savedFormat_;
};

// ---- New ------------------------------------------------------------------------------

TEST_F(Projects, NewCancelledKeepsTheElementsButClearsPointsAndRefreshes)
{
    // Two points and the lens overlay are set up so that their disappearance can be seen. Cancel
    // protects the elements only: the points, the overlay and the tolerance window are handled
    // whatever the answer.
    form->MeasureUI.ClickedPoints.resize(2);
    form->MeasureUI.bShowLensCenter = true;
    SpoilToleranceWindow();
    // Answers are queued before the click because the dialog opens and closes inside Click().
    // Where several are queued, their order is the order of the dialogs.
    Responder().Answer(IDCANCEL);
    form->New->Click();
    EXPECT_FALSE(form->MeasureUI.bShowLensCenter);  // the live overlay cleared
    EXPECT_EQ(LastText(), "Save File?");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
    EXPECT_EQ(Count(), 3u);
    EXPECT_TRUE(form->MeasureUI.ClickedPoints.empty());
    EXPECT_TRUE(ToleranceWindowRefreshed());
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(Projects, NewAnsweredYesSavesFirstUnlessTheSaveWroteNothing)
{
    // Yes, then the save dialog cancelled: the work stays.
    Responder().Answer(IDYES).Dismiss();
    // With the file dialog dismissed nothing was written, so the clearing must not go on: going on
    // would lose work the operator had just asked to keep.
    form->Btn_NewProject->Click();
    EXPECT_EQ(Count(), 3u);
    EXPECT_FALSE(Doc().HasFileName);

    // Yes, then a name: written, then cleared and unnamed.
    Responder().Answer(IDYES).AnswerFile(File("work.vmf"));
    form->New->Click();
    EXPECT_EQ(Count(), 0u);
    // Saving names the document, but the clearing that follows takes the name away again, so the
    // next project cannot overwrite work.vmf unasked.
    EXPECT_FALSE(Doc().HasFileName);
    ASSERT_TRUE(fs::exists(File("work.vmf")));
    EXPECT_NE(TempFolder::Read(File("work.vmf")).find("Circle"), std::string::npos);
}

TEST_F(Projects, NewAnsweredNoClearsWithoutAFileAndAnEmptyDocumentAsksNothing)
{
    // Shown first, so that its closing further down is a real change.
    shape_->Show();
    form->Btn_CirclesIntersection->SetDown(true);
    form->Btn_ObjectOfCircleMeasuring->SetDown(true);
    // Set by hand, without any save, to give the clearing a name flag to reset.
    Doc().HasFileName = true;
    Responder().Answer(IDNO);
    form->New->Click();
    EXPECT_EQ(Count(), 0u);
    EXPECT_FALSE(Doc().HasFileName);
    EXPECT_FALSE(form->Btn_CirclesIntersection->Down());  // the tool buttons released
    EXPECT_FALSE(form->Btn_ObjectOfCircleMeasuring->Down());
    // Looks through the whole folder, so a measurement file written under any name would be
    // caught.
    for (const auto& entry : fs::directory_iterator(home.Path()))
        EXPECT_NE(entry.path().extension(), ".vmf") << entry.path();
    EXPECT_EQ(Shown(), 1u);  // the question only
    EXPECT_FALSE(shape_->Visible());  // the tolerance window closes on an empty document
    // The document is empty by now and no answer is queued: a second New has nothing to save and
    // must not ask.
    const size_t before = Shown();
    form->New->Click();
    EXPECT_EQ(Shown(), before);
}

// ---- Save As and Save -------------------------------------------------------------------

TEST_F(Projects, SaveAsABareNameWritesTheMeasurementFileAndLaterSavesGoThere)
{
    // The name is given without an extension. The command completes it to part.vmf, and this full
    // name must reach the disk, the document and the save dialog alike.
    Responder().AnswerFile(File("part"));
    form->SaveNewFile->Click();
    ASSERT_TRUE(fs::exists(File("part.vmf")));
    EXPECT_TRUE(Doc().HasFileName);
    EXPECT_EQ(Doc().FileName, File("part.vmf"));
    EXPECT_EQ(form->SaveDialog1->FileName(), File("part.vmf"));

    // A fourth circle makes the document differ from what the first save wrote, so equal bytes
    // below prove that the second save really wrote.
    AddCircle(5, 5, 2);
    const size_t before = Shown();
    form->Btn_SaveProject->Click();
    EXPECT_EQ(Shown(), before);  // no dialog, no question
    EXPECT_EQ(TempFolder::Read(File("part.vmf")), Doc().MeasurementFileBytes());
}

TEST_F(Projects, SaveAsAnExistingNameAsksToReplaceIt)
{
    TempFolder::Write(File("part.vmf"), "old");
    // The operator types "part", yet the check for an existing file is made on the completed name,
    // so the question is about part.vmf.
    Responder().AnswerFile(File("part")).Answer(IDNO);
    form->SaveNewFile->Click();
    EXPECT_EQ(LastText(), File("part.vmf") + VmMessage->GeneralMessages[2]);
    EXPECT_EQ(TempFolder::Read(File("part.vmf")), "old");
    EXPECT_FALSE(Doc().HasFileName);

    // Another extension: a new name writes nothing and says nothing; an
    // existing one answered Yes becomes a measurement file and the project.
    const size_t before = Shown();
    Responder().AnswerFile(File("part.txt"));
    form->SaveNewFile->Click();
    EXPECT_FALSE(fs::exists(File("part.txt")));
    // One more dialog than before: the file dialog itself, with no message after it.
    EXPECT_EQ(Shown(), before + 1);
    EXPECT_FALSE(Doc().HasFileName);

    TempFolder::Write(File("part.txt"), "notes");
    Responder().AnswerFile(File("part.txt")).Answer(IDYES);
    form->SaveNewFile->Click();
    EXPECT_EQ(TempFolder::Read(File("part.txt")), Doc().MeasurementFileBytes());
    EXPECT_TRUE(Doc().HasFileName);
    // The extension given is kept; no .vmf is appended to part.txt.
    EXPECT_EQ(Doc().FileName, File("part.txt"));
}

TEST_F(Projects, AFileThatCannotBeWrittenLeavesTheProjectUnnamedAndTheWork)
{
    // A plain file where the folder should be: no one can write below it.
    const std::string locked = File("locked");
    TempFolder::Write(locked, "a file");
    // Three dialogs in a row: Yes to saving, the file name, then OK on the error box.
    Responder().Answer(IDYES).AnswerFile(locked + "/part.vmf").Answer(IDOK);
    form->New->Click();
    EXPECT_NE(LastText().find(locked + "/part.vmf"), std::string::npos);  // the error names the file
    EXPECT_FALSE(Doc().HasFileName);
    EXPECT_EQ(Count(), 3u);  // the reset stopped
}

// ---- Open ---------------------------------------------------------------------------------

TEST_F(Projects, OpenBringsASavedProjectBackUnnamed)
{
    Responder().AnswerFile(File("part.vmf"));
    form->SaveNewFile->Click();
    // The document still holds its circles, so Open first asks about saving; No leads on to the
    // file dialog.
    Responder().Answer(IDNO).AnswerFile(File("part.vmf"));
    form->Btn_OpenProject->Click();
    ASSERT_EQ(Count(), 3u);
    EXPECT_DOUBLE_EQ(Radius(1), 1.5);
    // Opening does not adopt the file's name, although this same document was saved under it a
    // moment before.
    EXPECT_FALSE(Doc().HasFileName);
    EXPECT_EQ(form->StatusBar1->SimpleText(), "Input a point and calculate its coordinate");

    // Save after Open asks for a name.
    Responder().Dismiss();
    form->Save->Click();
    EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::SaveDialog);
}

TEST_F(Projects, OpenSetsTheUnitDisplayFromTheFile)
{
    // The first toggle puts the document into inches for inch.vmf, the second brings it back to
    // millimetres for mm.vmf, so the two files differ in unit only.
    Doc().ToggleUnit();
    Responder().AnswerFile(File("inch.vmf"));
    form->SaveNewFile->Click();
    Doc().ToggleUnit();
    Responder().AnswerFile(File("mm.vmf"));
    form->SaveNewFile->Click();

    // The counts are chosen so that the source of each format shows. Opening the inch file gives
    // four decimals, not the five of InchDroDigits, while the millimetre file gives the two of
    // MmDroDigits.
    form->MmDroDigits = 2;
    form->InchDroDigits = 5;
    Responder().Answer(IDNO).AnswerFile(File("inch.vmf"));
    form->Open->Click();
    EXPECT_TRUE(Doc().InchFlag);
    EXPECT_EQ(VmMessage->DroFormat, "0.0000");
    EXPECT_TRUE(form->Btn_inch->Down());
    EXPECT_TRUE(counter->InchDisplay);

    Responder().Answer(IDNO).AnswerFile(File("mm.vmf"));
    form->Open->Click();
    EXPECT_FALSE(Doc().InchFlag);
    EXPECT_TRUE(form->Btn_mm->Down());
    EXPECT_FALSE(counter->InchDisplay);
    EXPECT_EQ(VmMessage->DroFormat, "0.00");  // rebuilt from the millimetre digits
}

TEST_F(Projects, OpenOfAnotherCaseOrAMissingNameLeavesAnEmptyDocument)
{
    Responder().AnswerFile(File("part.vmf"));
    form->SaveNewFile->Click();
    // The mixed-case extension is not accepted as a measurement file. The document shown before is
    // cleared all the same, and no message explains it.
    fs::rename(File("part.vmf"), File("part.Vmf"));
    SpoilToleranceWindow();
    Responder().Answer(IDNO).AnswerFile(File("part.Vmf"));
    const size_t before = Shown();
    form->Open->Click();
    EXPECT_EQ(Shown(), before + 2);  // the question and the dialog only
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(form->StatusBar1->SimpleText(), "Input a point and calculate its coordinate");
    EXPECT_TRUE(ToleranceWindowRefreshed());

    // The document is empty now, so no save question comes first: the queue starts with the file
    // dialog, followed by OK on the message.
    Responder().AnswerFile(File("gone.vmf")).Answer(IDOK);
    form->Open->Click();
    EXPECT_EQ(LastText(), File("gone.vmf") + VmMessage->GeneralMessages[1]);
    EXPECT_EQ(Count(), 0u);
}

// A damaged measurement file: the document shown before is gone (No to
// saving it), and the complete records before the damage are the document
// after "Input format error!!".
TEST_F(Projects, OpenOfADamagedFileKeepsTheRecordsBeforeTheDamageInPlaceOfTheDocument)
{
    Responder().AnswerFile(File("part.vmf"));
    form->SaveNewFile->Click();
    // The cut below finds the start of the last line. The file ends in a newline, so the search
    // starts one character before it: for "a\nb\n" (size 4) it starts at 2, finds the newline at 1
    // and erases from 2, leaving "a\n".
    std::string bytes = TempFolder::Read(File("part.vmf"));
    // The third circle's record without its last line.
    bytes.erase(bytes.rfind('\n', bytes.size() - 2) + 1);
    TempFolder::Write(File("part.vmf"), bytes);
    // The document now has four circles and the damaged file two whole records, so a count of 2
    // shows that the records replaced the document and were not added to it.
    AddCircle(40, 40, 4);
    ASSERT_EQ(Count(), 4u);

    Responder().Answer(IDNO).AnswerFile(File("part.vmf")).Answer(IDOK);
    form->Open->Click();
    EXPECT_EQ(LastText(), File("part.vmf") + "\nInput format error!!");
    ASSERT_EQ(Count(), 2u);
    EXPECT_DOUBLE_EQ(Radius(0), 1.0);
    EXPECT_DOUBLE_EQ(Radius(1), 1.5);
}

TEST(ProjectFileNames, OnlyTheExactExtensionsCount)
{
    // The part after the last dot decides, and only as .vmf or .VMF. A dot that stands before a
    // slash, backslash or colon belongs to a folder or drive and does not count, while a name that
    // is nothing but the extension does.
    struct Case {
        const char* Name;
        bool Measurement;
    } cases[] = {{"part.vmf", true}, {"part.VMF", true}, {"part.Vmf", false}, {"part", false},
                 {"dir.vmf/part", false}, {"c:\\a.vmf\\part", false}, {"c:\\a\\part.vmf", true},
                 {"a.vmf:part", false}, {"part.vmf.txt", false}, {".vmf", true}};
    for (const Case& c : cases)
        EXPECT_EQ(TMainForm::IsMeasurementFileName(c.Name), c.Measurement) << c.Name;
}

// ---- Units ----------------------------------------------------------------------------------

TEST_F(Projects, TheUnitButtonsConvertOnceAndTheToggleConvertsBack)
{
    // One and five digits give "0.0" and "0.00000", so the format tells which unit's count was
    // used.
    form->MmDroDigits = 1;
    form->InchDroDigits = 5;
    form->Btn_inch->Click();
    EXPECT_EQ(VmMessage->DroFormat, "0.00000");
    EXPECT_TRUE(Doc().InchFlag);
    EXPECT_TRUE(counter->InchDisplay);
    EXPECT_NEAR(Radius(1), 1.5 / 25.4, 1e-12);
    // The unit is inches already, so this click must convert nothing. A second division by 25.4
    // would turn the radius of about 0.05906 into about 0.00233.
    form->Btn_inch->Click();
    EXPECT_NEAR(Radius(1), 1.5 / 25.4, 1e-12);
    form->Btn_mm->Click();
    EXPECT_FALSE(counter->InchDisplay);
    EXPECT_NEAR(Radius(1), 1.5, 1e-12);
    EXPECT_EQ(VmMessage->DroFormat, "0.0");

    // Unlike the two buttons, this command has no fixed target: each click goes to the other unit.
    form->MM2Inch->Click();
    EXPECT_TRUE(counter->InchDisplay);
    EXPECT_EQ(VmMessage->DroFormat, "0.00000");
    form->MM2Inch->Click();
    EXPECT_FALSE(Doc().InchFlag);
    EXPECT_FALSE(counter->InchDisplay);
    EXPECT_NEAR(Radius(1), 1.5, 1e-12);
}

TEST_F(Projects, WithoutACounterCardTheDocumentsUnitDecides)
{
    // This destroys the card that the fixture's counter pointer refers to, so the test must not
    // use counter from here on. The repeated clicks below rely on the document's InchFlag alone.
    form->CounterCard.reset();
    form->Btn_inch->Click();
    EXPECT_TRUE(Doc().InchFlag);
    form->Btn_inch->Click();
    EXPECT_TRUE(Doc().InchFlag);
    form->MM2Inch->Click();
    EXPECT_FALSE(Doc().InchFlag);
    form->Btn_mm->Click();
    EXPECT_FALSE(Doc().InchFlag);
    EXPECT_NEAR(Radius(1), 1.5, 1e-12);
}

TEST_F(Projects, TheAngleFormRewritesTheCurrentElementAtOnce)
{
    auto angle = std::make_unique<TTwoLineCrossPoint>();
    angle->Angle = 45.5;
    Doc().Elements.push_back(std::move(angle));
    // The crossing point was pushed straight into the list behind circles 0 to 2, so the index and
    // the display are brought up to date by hand.
    Doc().CurrentIndex = 3;
    Doc().ShowCurrentElement();
    // Collects the value column below the header row. Taking whole columns lets the test compare
    // complete displays before and after a command.
    const auto column = [&] {
        std::vector<std::string> cells;
        for (int row = 1; row < form->ObjectStringGrid->RowCount(); ++row)
            cells.push_back(form->ObjectStringGrid->Cells(1, row).str());
        return cells;
    };
    const std::vector<std::string> decimal = column();
    // ShowCurrentElement() is not called again from here on, so a changed column can only come
    // from the command itself.
    form->Btn_dms->Click();
    EXPECT_TRUE(AngleAsDms);
    const std::vector<std::string> dms = column();
    EXPECT_NE(std::find(dms.begin(), dms.end(), FormatDegMinSec(45.5).str()), dms.end());
    form->Btn_dd->Click();
    EXPECT_FALSE(AngleAsDms);
    EXPECT_EQ(column(), decimal);
    form->Degree2Sec->Click();
    EXPECT_EQ(column(), dms);
}

TEST_F(Projects, TheDigitCommandPreselectsTheStoredCountsWithinTheLists)
{
    // The millimetre list ends at 4 and the inch list at 5. Stored counts outside are pulled to
    // the nearest end: 7 and 9 preselect 4 and 5, negative ones preselect 0.
    struct Case {
        int Mm, Inch;    // stored
        int SelMm, SelInch;  // preselected
    } cases[] = {{3, 4, 3, 4}, {7, 9, 4, 5}, {-2, -1, 0, 0}};
    for (const Case& c : cases) {
        form->MmDroDigits = c.Mm;
        form->InchDroDigits = c.Inch;
        // The dialog is modal, so it is checked and closed from this handler, which runs while
        // G_Digit's click is still in progress.
        Responder().AnswerWith([&](const TDialogRequest& request) {
            auto* dialog = dynamic_cast<TMethodSetUpFm*>(request.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                EXPECT_EQ(dialog->cbmmNoDRO->ItemIndex(), c.SelMm) << c.Mm;
                EXPECT_EQ(dialog->cbInNoDRO->ItemIndex(), c.SelInch) << c.Inch;
                dialog->btnOK->Click();
            }
            return TDialogAnswer{};
        });
        form->G_Digit->Click();
        // OK stores what was preselected, so an out-of-range count is corrected for good: a stored
        // 7 comes back as 4.
        EXPECT_EQ(form->MmDroDigits, c.SelMm);
        EXPECT_EQ(form->InchDroDigits, c.SelInch);
    }
}

// ---- Trees and grid ------------------------------------------------------------------------

TEST_F(Projects, TreeDeleteRemovesTheSelectedNodeAndRefreshes)
{
    // Nodes count from 0 while their labels count from 1. Deleting node 1 moves the circle of
    // radius 0.5 up to index 1, where it takes the label "[ 2 ]".
    form->ObjectXTreeView->SetSelected(form->ObjectXTreeView->Items()->Item(1));
    SpoilToleranceWindow();
    form->PopmenuDeleteNode->Click();
    EXPECT_EQ(Count(), 2u);
    ASSERT_EQ(form->ObjectXTreeView->Items()->Count(), 2);
    EXPECT_EQ(form->ObjectXTreeView->Items()->Item(1)->Text(), "[ 2 ] Circle ");  // renumbered
    EXPECT_DOUBLE_EQ(Radius(1), 0.5);
    EXPECT_TRUE(ToleranceWindowRefreshed());
}

TEST_F(Projects, ATreeClickOnAnEmptyDocumentKeepsTheTool)
{
    // No is the queued answer, and the document is emptied nevertheless.
    Responder().Answer(IDNO);
    form->PopmenuDeleteAll->Click();
    ASSERT_EQ(Count(), 0u);
    Doc().ToolKind = 14;
    SpoilToleranceWindow();
    form->ObjectTreeView->Click();
    EXPECT_EQ(Doc().ToolKind, 14);
    EXPECT_TRUE(ToleranceWindowRefreshed());
    // The detail command and the ID panel do nothing.
    form->PopmenuDetail->Click();
    form->ObjectIDPanel->Click();
    EXPECT_FALSE(shape_->Visible());
}

TEST_F(Projects, TreeKeysMoveTheCurrentElementOnlyWithUpAndDown)
{
    // Starts on the middle element, so a move in either direction would be possible and would be
    // noticed.
    Doc().CurrentIndex = 1;
    // The Windows key codes for Left, Right and Enter; the 40 used below is Down. Both trees are
    // driven, as either may move the shared CurrentIndex.
    for (WORD key : {WORD(37), WORD(39), WORD(13)}) {
        form->ObjectTreeView->KeyDown(key, TShiftState());
        EXPECT_EQ(Doc().CurrentIndex, 1) << key;
    }
    WORD down = 40;
    form->ObjectXTreeView->KeyDown(down, TShiftState());
    EXPECT_EQ(Doc().CurrentIndex, 2);
}

TEST_F(Projects, OutOfToleranceCellsAreDrawnRedInColumnThreeOnly)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TStringGrid* grid = form->ObjectStringGrid;
    grid->SetCell(3, 2, "0.012");
    grid->SetCell(1, 2, "5.000");
    TCanvas* canvas = grid->Canvas();
    // One cell that must turn red and three that must not: a filled cell in another column, the
    // header row of column 3, and a cell of column 3 that this test leaves unfilled.
    struct Case {
        int Col, Row;
        bool Red;
    } cases[] = {{3, 2, true}, {1, 2, false}, {3, 0, false}, {3, 3, false}};
    for (const Case& c : cases) {
        // The call list is emptied for each case, so a red fill from the case before cannot count
        // for this one.
        canvas->ClearCalls();
        const TColor brush = canvas->Brush()->Color();
        form->ObjectStringGridDrawCell(grid, c.Col, c.Row, TRect(10, 20, 70, 36), TGridDrawState());
        bool red = false;
        for (const TCanvasCall& call : canvas->Calls()) {
            if (call.Name == "FillRect" && call.BrushColor == clRed)
                red = true;
            // The text check holds for the other cases too: drawing "5.000" for cell (1, 2) would
            // fail here. The position must be the left and top of the rectangle handed in.
            if (call.Name == "TextOut") {
                EXPECT_EQ(call.Text, "0.012");
                EXPECT_EQ(call.Args.at(0), 10);
                EXPECT_EQ(call.Args.at(1), 20);
            }
        }
        EXPECT_EQ(red, c.Red) << c.Col << "," << c.Row;
        // The handler has to put the brush colour back, or the red would carry over into whatever
        // is drawn next.
        EXPECT_EQ(canvas->Brush()->Color(), brush);
    }
}

TEST_F(Projects, ASelectedCellBecomesTheHint)
{
    TStringGrid* grid = form->ObjectStringGrid;
    for (auto [col, row] : {std::pair{1, 2}, std::pair{0, 0}}) {
        // Starts as false, so the handler has to allow the selection itself.
        bool can = false;
        form->ObjectStringGridSelectCell(grid, col, row, can);
        EXPECT_TRUE(can);
        EXPECT_EQ(form->GridColumn, col);
        EXPECT_EQ(form->GridRow, row);
        EXPECT_EQ(grid->Hint(), grid->Cells(col, row));
    }
    EXPECT_EQ(grid->Hint(), "Content");
}

TEST_F(Projects, DeleteDataDropsTheNewestClickedPoint)
{
    form->P_DataDelete->Click();  // no points: no question
    EXPECT_EQ(Shown(), 0u);
    TImgPoint a, b;
    a.X = 1;
    b.X = 2;
    form->MeasureUI.ClickedPoints = {a, b};
    // With RecordMode at 1 the command neither asks nor removes, although points are there.
    form->AutoInspection.RecordMode = 1;
    form->P_DataDelete->Click();
    EXPECT_EQ(Shown(), 0u);
    EXPECT_EQ(form->MeasureUI.ClickedPoints.size(), 2u);
    form->AutoInspection.RecordMode = 0;
    Responder().Answer(IDNO);
    form->P_DataDelete->Click();
    EXPECT_EQ(LastText(), "Delete Previous Point");
    EXPECT_EQ(form->MeasureUI.ClickedPoints.size(), 2u);
    Responder().Answer(IDYES);
    form->P_DataDelete->Click();
    ASSERT_EQ(form->MeasureUI.ClickedPoints.size(), 1u);
    // The remaining point is a, with X = 1: the last one in the list was dropped.
    EXPECT_EQ(form->MeasureUI.ClickedPoints[0].X, 1);
}

// ---- Coordinate commands from the program's steps -----------------------------------------

TEST_F(Projects, CoordinateCommandsFollowTheLatestCoordinateStep)
{
    auto& steps = form->AutoInspection.Steps;
    steps.resize(7);
    steps[3].OpCode = 52;
    steps[5].OpCode = 60;
    // The walk goes back from the given index to the nearest coordinate step. From 4 it meets step
    // 3 (code 52), which enables; from 6, and from 40 beyond the end, it meets step 5 (code 60),
    // which disables. From 2 or 0 nothing is found and the state stays as it was. Index -1 enables
    // outright, while -2 changes nothing.
    struct Case {
        int Index;
        bool Before, After;
    } cases[] = {{0, true, true},   {0, false, false}, {-1, false, true}, {-2, false, false},
                 {6, true, false},  {4, false, true},  {2, true, true},   {40, true, false}};
    for (const Case& c : cases) {
        form->EnableCoordinateCommands(c.Before);
        form->UpdateCoordinateCommandsFromSteps(c.Index);
        EXPECT_EQ(form->T_TranslateCoordinate->Enabled(), c.After) << c.Index;
        // The re-pan button is the counterpart of the translate command: in each case one is
        // enabled and the other is not.
        EXPECT_EQ(form->Btn_RePan->Enabled(), !c.After) << c.Index;
    }
    // Step 0 is never looked at.
    steps.assign(2, TAutoMethodInspection());
    steps[0].OpCode = 55;
    form->EnableCoordinateCommands(true);
    form->UpdateCoordinateCommandsFromSteps(1);
    EXPECT_TRUE(form->T_TranslateCoordinate->Enabled());
    // The result tells whether the step was a coordinate step at all: code 62 is refused, code 53
    // is accepted and disables the translate command.
    TAutoMethodInspection other;
    other.OpCode = 62;
    EXPECT_FALSE(form->ApplyCoordinateStep(other));
    other.OpCode = 53;
    EXPECT_TRUE(form->ApplyCoordinateStep(other));
    EXPECT_FALSE(form->T_TranslateCoordinate->Enabled());
}

// ---- Page change ----------------------------------------------------------------------------

TEST_F(Projects, ThePageChangeSwitchesTheGrabberToTheSelectedCamera)
{
    TCameraSwitchProbe grabber;
    // The selected and the current camera differ, so the image page has a reason to switch.
    form->SelectedCamera = 2;
    form->CurrentCamera = 0;
    form->PositionDisplayEnabled = false;
    form->PageControl1->SetActivePage(form->TS_Geometric);
    // Attached only after the page was set, so the direct call below is the first page change this
    // grabber can see. It is a local that dies before the fixture's form, so the pointer has to be
    // cleared before the test ends.
    form->ActiveGrabber = &grabber;
    form->PageControl1Change(form->PageControl1);
    EXPECT_EQ(grabber.Switched, -1);  // another page
    EXPECT_FALSE(form->PositionDisplayEnabled);

    form->PageControl1->SetActivePage(form->TS_Image);
    form->PageControl1Change(form->PageControl1);
    EXPECT_EQ(grabber.Switched, 2);
    EXPECT_EQ(form->CurrentCamera, 2);
    EXPECT_TRUE(form->PositionDisplayEnabled);

    // Without a grabber and without the still picture the display is still enabled.
    form->ActiveGrabber = nullptr;
    form->PositionDisplayEnabled = false;
    form->PageControl1Change(form->PageControl1);
    EXPECT_TRUE(form->PositionDisplayEnabled);
    form->ActiveGrabber = nullptr;
}

}  // namespace
