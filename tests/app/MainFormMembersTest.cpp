// The main window's own members as construction leaves them, the grid
// headers, and what the window frees when it goes.
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "machine/TestCounterCard.h"

#include "app/MainForm.h"
#include "machine/TriggerManager.h"
#include "geometry/ViewSettings.h"
#include "texts/VmMessage.h"
#include "program/MeasuringProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Holds only the home folder and leaves the window to each test, because some need a file written
// or the message table exchanged before construction. The folder comes first, as the setting takes
// its path.
class MainFormMembersTest : public ::testing::Test {
protected:
    TempFolder home;
    DravoHome homeSetting{home.Path()};
};

TEST_F(MainFormMembersTest, ConstructionLeavesTheStartValuesAndConnectsOnlyTheProgram)
{
    TMainForm form(nullptr);
    EXPECT_EQ(form.CounterCard, nullptr);
    EXPECT_EQ(form.MotionCard, nullptr);
    EXPECT_EQ(form.ActiveGrabber, nullptr);
    EXPECT_EQ(form.PicoloGrabber, nullptr);
    EXPECT_EQ(form.TenMoonsGrabber, nullptr);
    EXPECT_EQ(form.TriggerManager, nullptr);
    EXPECT_EQ(form.PedalSerialPort, nullptr);
    EXPECT_EQ(form.IniFile, nullptr);
    EXPECT_EQ(form.Language, 0);
    EXPECT_EQ(form.CurrentCamera, 0);
    EXPECT_EQ(form.SelectedCamera, 0);
    EXPECT_EQ(form.ActiveVideoStandard, 0);
    EXPECT_TRUE(form.CrossLineAbsolute);
    EXPECT_FALSE(form.MagnificationShown);
    EXPECT_EQ(form.ImageProcessCount, 20);
    EXPECT_EQ(form.PixelColour, 0xFFFFFFu);
    EXPECT_TRUE(form.NoLampPort);
    EXPECT_TRUE(form.PositionDisplayEnabled);
    EXPECT_FALSE(form.CoordinateInputActive);
    for (int a = 0; a < 3; ++a) {
        EXPECT_FALSE(form.RelativeAxis[a]);
        EXPECT_FALSE(form.CameraGray[a]);
        EXPECT_FALSE(form.CameraNtscPal[a]);
    }
    for (float v : form.PositionValues)
        EXPECT_EQ(v, 0.0f);
    // The four points must already carry their type name and zero coordinates, since nothing else
    // has set them at this stage.
    for (const TImgPoint* p : {&form.DragStart, &form.DragEnd, &form.PointPointFirst, &form.PointPointSecond}) {
        EXPECT_EQ(p->TypeName, "Point");
        EXPECT_EQ(p->X, 0.0);
        EXPECT_EQ(p->PixelX, 0.0);
    }
    // The acquisition record: work block cleared, nothing filled yet.
    EXPECT_EQ(form.AcquisitionContext.Grabber, nullptr);
    EXPECT_EQ(form.AcquisitionContext.Calibrate, nullptr);
    // Joined by OR, the two values give 0 only if both are 0.
    EXPECT_EQ(form.AcquisitionContext.WorkIntegers[0] | form.AcquisitionContext.WorkIntegers[2], 0);
    EXPECT_EQ(form.AcquisitionContext.WorkValues[1], 0.0);

    EXPECT_EQ(ViewWidth, 495);
    EXPECT_EQ(ViewHeight, 414);
    EXPECT_EQ(form.InspectionBackImage1->Width(), 495);
    EXPECT_EQ(form.InspectionBackImage1->Height(), 414);
    EXPECT_EQ(form.InspectImg->Picture()->Bitmap()->PixelFormat(), pf24bit);
    EXPECT_EQ(form.InspectionBackImage1->Picture()->Bitmap()->PixelFormat(), pf24bit);
    // Construction links the first document to the program and the program to the measuring
    // interface. The second document stays without a program.
    EXPECT_EQ(form.GeometricSet.AutoInspection, &form.AutoInspection);
    EXPECT_EQ(form.AutoInspection.MeasureUI, &form.MeasureUI);
    EXPECT_EQ(form.GeometricSet2.AutoInspection, nullptr);
    EXPECT_EQ(form.MeasureUI.Document, nullptr) << "the rest is wired by the creation handler";

    // One separator after the program folder.
    EXPECT_EQ(form.ProgramFolder, AnsiString(home.Path()));
    EXPECT_EQ(form.ImageFolder, AnsiString(home.Path() + "Image/"));
    EXPECT_EQ(form.IconFolder, AnsiString(home.Path() + "Icon/"));
    EXPECT_EQ(form.QIconFolder, AnsiString(home.Path() + "QIcon/"));
    EXPECT_EQ(form.FIconFolder, AnsiString(home.Path() + "FIcon/"));
    // The eight direction cursors of the jog by mouse are registered.
    for (int i = 1; i <= 8; ++i)
        EXPECT_NE(Screen->Cursors(i), nullptr);
    // Checked last, with the window still alive, so a settings file written at any point of the
    // construction would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(home.Path())) << "construction writes nothing";
}

// The flags are read during construction, so this takes two windows: one made before UI.sys exists
// and one made after it is written.
TEST_F(MainFormMembersTest, ExportFlagsAreAllOnWithoutUiSysAndReadFromIt)
{
    {
        TMainForm form(nullptr);
        for (int i = 0; i < ExportItemFlags::Count; ++i)
            EXPECT_TRUE(form.GeometricSet.ExportFlags[i]) << i;
    }
    // One line for each flag in index order, with 0 only on the line of flag 4. Checking flag 5 as
    // well shows that the lines are not shifted by one.
    std::string bytes;
    for (int i = 0; i < ExportItemFlags::Count; ++i)
        bytes += i == 4 ? "0\n" : "1\n";
    TempFolder::Write(home / "UI.sys", bytes);
    TMainForm form(nullptr);
    EXPECT_FALSE(form.GeometricSet.ExportFlags[4]);
    EXPECT_TRUE(form.GeometricSet.ExportFlags[5]);
}

TEST_F(MainFormMembersTest, GridHeadersComeFromTheTableInUse)
{
    // Before a language is applied the table is the Traditional Chinese one.
    ASSERT_EQ(VmMessage->Language, TVmMessage::TraditionalChinese);
    // A separate table, so the expected headers do not come from the one the window reads. The
    // four headers are general messages 6 to 9, one for each column.
    const TVmMessage chinese(TVmMessage::TraditionalChinese);
    {
        TMainForm form(nullptr);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(form.ObjectStringGrid->Cells(c, 0), AnsiString(chinese.GeneralMessages[6 + c])) << c;
        EXPECT_NE(form.ObjectStringGrid->Cells(0, 0), "Content");
    }
    TVmMessage english(TVmMessage::English);
    TVmMessage* startup = VmMessage;
    // The window reads its texts through the global pointer, so the English table must be in place
    // before the window is built.
    VmMessage = &english;
    TMainForm form(nullptr);
    // The headers must still be right after the image device state has gone on and off again.
    form.SetImageDeviceState(true);
    form.SetImageDeviceState(false);
    const char* headers[] = {"Content", "Result", "Standard", "Surpasses Tolerance"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(form.ObjectStringGrid->Cells(c, 0), headers[c]);
    // The English table is local to this test. The pointer has to go back before the test ends, or
    // later tests would read a table that no longer exists.
    VmMessage = startup;
}

// A counter card that tells when it goes.
class CountedCard : public TTestCounterCard {
public:
    // Keeps a reference to the caller's counter, which must therefore outlive the card.
    explicit CountedCard(int& gone) : gone_(gone) {}
    ~CountedCard() override { ++gone_; }

private:
    int& gone_;
};

// Shared by all CountedManager objects and never reset by them, so a test sets it to 0 before it
// counts.
int releasedManagers = 0;

// A trigger manager that tells when it goes.
class CountedManager : public TTriggerManager {
public:
    CountedManager() : TTriggerManager(true) {}
    ~CountedManager() override { ++releasedManagers; }
};

// The window lives in an inner block, so its destructor has run by the time the counters are read.
TEST_F(MainFormMembersTest, TheWindowFreesWhatItOwnsWhenItGoes)
{
    int cardsGone = 0;
    releasedManagers = 0;
    {
        TMainForm form(nullptr);
        form.CounterCard = std::make_unique<CountedCard>(cardsGone);
        // These two only borrow the card through plain pointers, while the window's unique_ptr
        // owns it. The count of exactly 1 below shows that it is freed once and not again by a
        // borrower.
        form.CNC.CounterCard = form.CounterCard.get();
        form.MeasureUI.CounterCard = form.CounterCard.get();
        // A suspended thread: the window ends and frees it.
        form.TriggerManager = std::make_unique<CountedManager>();
        form.IniFile = std::make_unique<TIniFile>(AnsiString(home / "Dravo.INI"));
        // Confirms that construction did set the handler; otherwise the check after the block
        // would pass without proving that the window removed it.
        EXPECT_FALSE(Application->OnActivate == nullptr);
    }
    EXPECT_EQ(cardsGone, 1);
    EXPECT_EQ(releasedManagers, 1);
    EXPECT_FALSE(Application->OnActivate) << "a window that is gone is not called on activation";
}

}  // namespace
