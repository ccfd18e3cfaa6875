/*
 * Checks how the [KERNEL] section of the parameter file decides which counter card is made and how
 * it is set up. Most tests write a section into a temporary program folder, let the factory read
 * it and look at the resulting card. Compensation depends on two things, the start key and a whole
 * table file in the program folder, and the tests vary them separately. The last test opens the
 * default card and reads the simulated stage through it.
 */
#include "machine/CounterCardFactory.h"

#include "support/DravoHome.h"
#include "MachineTest.h"
#include "SimulatedMachine.h"
#include "support/TempFolder.h"
#include "machine/TarsinPciCounter.h"
#include "machine/TarsinUsbCounter.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/IniFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The program folder of one test, with its machine parameter file.
class CounterFactory : public EnglishMessages {
protected:
    // The bare file name is looked up in the program folder, which dravoHome points at the
    // temporary one, so each call replaces the parameters of the call before.
    TCounterCardSetup Create(const std::string& kernel)
    {
        TempFolder::Write(home / "DravoPAR.ini", "[KERNEL]\n" + kernel);
        TIniFile parameters("DravoPAR.ini");
        return CreateCounterCard(parameters);
    }

    // Must be declared before dravoHome, whose initializer uses its path; members are built in
    // order of declaration and destroyed in reverse.
    TempFolder home;
    DravoHome dravoHome{home.Path()};
};

// X and Y with tables and flag 1, Z with a table and flag 0.
const char* const CompensationFile =
    "1\n2\n0\n100.01\n0\n100\n"
    "1\n2\n0\n50\n0\n50.02\n"
    "0\n2\n0\n10\n0\n10\n";

}  // namespace

// Pins the values a machine runs with when no key is present: 0.001 for each resolution, the sign
// set on each axis, no compensation and no plane.
TEST_F(CounterFactory, EmptyKernelSectionGivesTheUsbCounterWithDefaults)
{
    const TCounterCardSetup setup = Create("");
    ASSERT_NE(dynamic_cast<TTarsinUsbCounter*>(setup.Card.get()), nullptr);
    const TCounterCard& card = *setup.Card;
    EXPECT_EQ(card.CardType, 0);
    EXPECT_EQ(card.DisplayResolution, 0.001f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(card.AxisResolution[axis], 0.001f);
        EXPECT_TRUE(card.AxisSign[axis]);
        EXPECT_FALSE(card.Compensation.ActiveAxes[axis]);
    }
    EXPECT_EQ(card.MulFactor, 1.0f);
    EXPECT_FALSE(card.Compensation.StartEnabled);
    EXPECT_FALSE(setup.CompensationOn);
    EXPECT_FALSE(card.PlaneTransform.Enabled);
    EXPECT_FALSE(card.PlaneTransform.Valid);
}

// The number is cut to its low byte and read as signed: 257 is 256 + 1 and gives type 1, 264 gives
// 8, and 1000 gives -24. A type without a card yields a null Card, so callers must check it before
// use.
TEST_F(CounterFactory, CardTypeIsTakenAsASignedByte)
{
    struct Case {
        const char* value;
        int cardType;  // -1: no card
        bool pci;
    };
    const Case cases[] = {
        {"0", 0, false}, {"1", 1, true}, {"256", 0, false}, {"257", 1, true},
        {"8", -1, false}, {"264", -1, false}, {"-1", -1, false}, {"1000", -1, false},
    };
    for (const Case& c : cases) {
        const TCounterCardSetup setup = Create(std::string("CounterCardType=") + c.value + "\n");
        if (c.cardType < 0) {
            EXPECT_EQ(setup.Card, nullptr) << c.value;
            continue;
        }
        ASSERT_NE(setup.Card, nullptr) << c.value;
        EXPECT_EQ(setup.Card->CardType, c.cardType) << c.value;
        EXPECT_EQ(dynamic_cast<TTarsinPciCounter*>(setup.Card.get()) != nullptr, c.pci) << c.value;
    }
}

// Any sign value other than 0 sets the flag: -2 and 1 both give true. The display resolution is
// separate from those of the axes, hence four different numbers.
TEST_F(CounterFactory, ReadsResolutionsAndSignsOfEachAxis)
{
    const TCounterCardSetup setup = Create(
        "RulerResolution=0.0005\nRulerResolutionX=0.002\nRulerResolutionY=0.0001\nRulerResolutionZ=0.01\n"
        "RulerSignX=0\nRulerSignY=-2\nRulerSignZ=1\n");
    ASSERT_NE(setup.Card, nullptr);
    const TCounterCard& card = *setup.Card;
    EXPECT_EQ(card.DisplayResolution, 0.0005f);
    EXPECT_EQ(card.AxisResolution[0], 0.002f);
    EXPECT_EQ(card.AxisResolution[1], 0.0001f);
    EXPECT_EQ(card.AxisResolution[2], 0.01f);
    EXPECT_FALSE(card.AxisSign[0]);
    EXPECT_TRUE(card.AxisSign[1]);
    EXPECT_TRUE(card.AxisSign[2]);
}

TEST_F(CounterFactory, StartCompensationLoadsTheDefaultFileAndSwitchesOnItsFlaggedAxes)
{
    TempFolder::Write(home / "XY.ocf", CompensationFile);
    // The blank before the equals sign is part of the key name and has to stay.
    const TCounterCardSetup setup = Create("OpticalComp =1\n");
    ASSERT_NE(setup.Card, nullptr);
    const TOpticalRulerTableManager& comp = setup.Card->Compensation;
    EXPECT_TRUE(comp.StartEnabled);
    EXPECT_TRUE(setup.CompensationOn);
    EXPECT_TRUE(comp.ActiveAxes[0]);
    EXPECT_TRUE(comp.ActiveAxes[1]);
    // Z has a usable table, but its flag in the file is 0, so starting with compensation leaves it
    // off.
    EXPECT_FALSE(comp.ActiveAxes[2]);
    EXPECT_EQ(comp.RulerReadouts[1], (VectorFloat{0, 50.02f}));
}

// StartEnabled repeats what the key asks for, CompensationOn tells whether it happened. With a
// missing or damaged file the first is true and the second false, so StartEnabled alone does not
// show that readings are corrected.
TEST_F(CounterFactory, CompensationStaysOffWithoutTheKeyOrWithoutAWholeFile)
{
    struct Case {
        const char* kernel;
        const char* file;  // null: no file
        bool startEnabled;
    };
    const Case cases[] = {
        {"", CompensationFile, false},
        {"OpticalComp=1\n", CompensationFile, false},  // the key name ends with a blank
        {"OpticalComp =0\n", CompensationFile, false},
        {"OpticalComp =1\n", nullptr, true},
        {"OpticalComp =1\n", "1\n2\n0\n100.01\n", true},  // damaged
    };
    for (const Case& c : cases) {
        // Clears the file of the previous case, which would otherwise serve the case that wants
        // none. Removing a file that does not exist is no error.
        std::filesystem::remove(home / "XY.ocf");
        if (c.file) TempFolder::Write(home / "XY.ocf", c.file);
        const TCounterCardSetup setup = Create(c.kernel);
        ASSERT_NE(setup.Card, nullptr);
        const TOpticalRulerTableManager& comp = setup.Card->Compensation;
        EXPECT_EQ(comp.StartEnabled, c.startEnabled) << c.kernel;
        EXPECT_FALSE(setup.CompensationOn) << c.kernel;
        EXPECT_FALSE(comp.ActiveAxes[0]) << c.kernel;
        EXPECT_TRUE(comp.RulerReadouts[0].empty()) << c.kernel;
    }
}

TEST_F(CounterFactory, DefaultCompensationFileInTheWorkingFolderIsNotRead)
{
    TempFolder work;
    TempFolder::Write(work / "XY.ocf", CompensationFile);
    const std::filesystem::path oldWorking = std::filesystem::current_path();
    std::filesystem::current_path(work.Path());
    const TCounterCardSetup setup = Create("OpticalComp =1\n");
    // Goes back before the assertions, since a failing ASSERT_NE would return with the working
    // folder still changed.
    std::filesystem::current_path(oldWorking);
    ASSERT_NE(setup.Card, nullptr);
    EXPECT_FALSE(setup.CompensationOn);
    EXPECT_FALSE(setup.Card->Compensation.ActiveAxes[0]);
}

TEST_F(CounterFactory, WithoutAnyParameterFileTheDefaultCardReadsTheSimulatedStage)
{
    SimMachine& machine = MachineAtPowerUp();
    // Makes sure that the values below come from the defaults and not from a file left in the
    // folder.
    ASSERT_FALSE(std::filesystem::exists(home / "DravoPAR.ini"));
    TIniFile parameters("DravoPAR.ini");
    TCounterCardSetup setup = CreateCounterCard(parameters);
    ASSERT_NE(dynamic_cast<TTarsinUsbCounter*>(setup.Card.get()), nullptr);
    TCounterCard& card = *setup.Card;
    ASSERT_TRUE(card.Open(card.DisplayResolution));

    machine.MoveBy(SimAxis::X, 12.5);
    machine.MoveBy(SimAxis::Y, -7.25);
    machine.MoveBy(SimAxis::Z, 3.0);
    // Default signs are set, so each move comes back negated: +12.5 reads -12.5 and -7.25 reads
    // 7.25.
    EXPECT_NEAR(card.Readout(0), -12.5, 1e-5);
    EXPECT_NEAR(card.Readout(1), 7.25, 1e-5);
    EXPECT_NEAR(card.Readout(2), -3.0, 1e-5);
}
