// The motion card factory and the counter factory's further card types,
// from the parameter file of the test's program folder.
#include "MachineTest.h"

#include "machine/CorvaneCounter.h"
#include "machine/CorvaneMotionCard.h"
#include "machine/CounterCardFactory.h"
#include "machine/GalilCounter.h"
#include "machine/GalilMotionCard.h"
#include "machine/LeisaiCounters.h"
#include "machine/MotionCardFactory.h"
#include "machine/PCI1240Counter.h"
#include "machine/PCI1240MotionCard.h"
#include "platform/sim/SimGalilController.h"
#include "platform/vcl/IniFiles.h"
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "SimulatedMachine.h"

#include <functional>
#include <string>
#include <typeinfo>

namespace {

// Runs the two card factories on a parameter file written for each case, and checks the class
// made, the card-type byte and the parameters the card carries. Write puts the given keys under
// [KERNEL], and Motion writes them, opens the file by its bare name and calls the factory. The
// last test goes further and opens two Galil cards on a simulated controller, to compare the
// limits they send.
class Factories : public EnglishMessages {
protected:
    void Write(const std::string& kernel) { TempFolder::Write(home.Path() + "DravoPAR.ini", "[KERNEL]\n" + kernel); }
    std::unique_ptr<TMotionCard> Motion(const std::string& kernel, uint8_t& type)
    {
        Write(kernel);
        TIniFile parameters("DravoPAR.ini");
        return CreateMotionCard(&type, parameters);
    }

    // Must stay ahead of dravoHome: members are constructed in order of declaration, and dravoHome
    // takes this folder's path.
    TempFolder home;
    DravoHome dravoHome{home.Path()};
};

}  // namespace

TEST_F(Factories, CounterCardTypesTwoToSevenMakeTheirClasses)
{
    struct Case {
        int Type;
        const std::type_info& Class;
    };
    for (const Case& c : {Case{2, typeid(TPCI1240Counter)}, {3, typeid(TCorvaneCounter)}, {4, typeid(TGalilCounter)},
                          {5, typeid(TLeisaiPciCounter)}, {6, typeid(TLeisai5400Counter)},
                          {7, typeid(TLeisai7480Counter)}}) {
        Write("CounterCardType=" + std::to_string(c.Type) + "\nRulerResolutionY=0.0005\n");
        TIniFile parameters("DravoPAR.ini");
        const TCounterCardSetup setup = CreateCounterCard(parameters);
        ASSERT_TRUE(setup.Card) << c.Type;
        // typeid gives the class actually made only when applied to the object; on the pointer it
        // would give the pointer's type.
        const auto& card = *setup.Card;
        EXPECT_EQ(typeid(card), c.Class) << c.Type;
        EXPECT_EQ(setup.Card->CardType, c.Type);
        EXPECT_EQ(setup.Card->AxisResolution[1], 0.0005f);
    }
}

TEST_F(Factories, MotionCardTypeChoosesTheClassByItsLowByte)
{
    struct Case {
        const char* Kernel;
        const std::type_info* Class;  // null: no card
        int Byte;                     // the card-type byte after the call
    };
    // The value is cut to a whole number and its low byte chooses the class: 2.9 gives 2, 256
    // gives 0, -1 gives 255. Numbers beyond 32 bits, such as 1e300 or -2147483649, make no card
    // and leave the byte untouched. A missing key or plain text falls back to type 1.
    const Case cases[] = {
        {"", &typeid(TCorvaneMotionCard), 1},
        {"MotionCardType=2.9\n", &typeid(TGalilMotionCard), 2},
        {"MotionCardType=256\n", &typeid(TPCI1240MotionCard), 0},
        {"MotionCardType=-1\n", nullptr, 255},
        {"MotionCardType=3\n", nullptr, 3},
        {"MotionCardType=1e300\n", nullptr, 77},
        {"MotionCardType=-2147483649\n", nullptr, 77},
        {"MotionCardType=Galil\n", &typeid(TCorvaneMotionCard), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kernel);
        // A start value that no case yields, so a 77 afterwards means the factory did not write
        // the byte.
        uint8_t type = 77;
        auto card = Motion(c.Kernel, type);
        if (c.Class) {
            ASSERT_TRUE(card);
            const auto& made = *card;
            EXPECT_EQ(typeid(made), *c.Class);
        } else {
            EXPECT_FALSE(card);
        }
        EXPECT_EQ(type, c.Byte);
    }
}

TEST_F(Factories, MotionKeysTakeTheFactoryDefaults)
{
    uint8_t type = 0;
    // Mixes set, missing and unreadable keys. Axis index 3 is U in the key names, and its speed
    // and acceleration defaults are lower than those of X, Y and Z.
    auto card = Motion("MotionCardType=1\nMaxSpeedX=200000\nIniMotorY=1\nRouteU=x\nSLF_HLFZ=2.5\nHomeMotorY=-3\n", type);
    ASSERT_TRUE(card);
    const TMotionParameters& p = card->Parameters;
    EXPECT_EQ(p.MaxSpeed[0], 200000);
    EXPECT_EQ(p.MaxSpeed[1], 100000);
    EXPECT_EQ(p.MaxSpeed[2], 100000);
    EXPECT_EQ(p.MaxSpeed[3], 1000);
    EXPECT_EQ(p.MaxAccleration[3], 10000);
    const bool iniMotor[4] = {false, true, false, false};
    for (int axis = 0; axis < 4; ++axis) {
        EXPECT_EQ(p.IniMotor[axis], iniMotor[axis]) << axis;
        EXPECT_EQ(p.SLF[axis], 1000000) << axis;
        EXPECT_EQ(p.SLR[axis], -1000000) << axis;
        EXPECT_EQ(p.Route[axis], 1000) << "a key that is no number takes the default";
    }
    EXPECT_EQ(p.XYJoyStickSpeed, 100000);
    EXPECT_EQ(p.ZJoyStickSpeed, 100000);
    EXPECT_EQ(p.NearHome[0], 100000);
    EXPECT_EQ(p.NearHome[3], 1000) << "no U key: the record's value";
    // A flag is true for any value but 0, so -3 switches it on.
    EXPECT_TRUE(p.HomeMotor[1]);
    // Z takes 2.5 from its SLF_HLFZ key, while SLR_HLR, which has no key here, shows the default
    // of 20.
    EXPECT_FLOAT_EQ(p.SLF_HLF[2], 2.5f);
    EXPECT_FLOAT_EQ(p.SLR_HLR[2], 20.0f);
}

// The soft-limit line of the Galil card carries the factory's limits once
// the factory has run, and the record's without it.
TEST_F(Factories, GalilSoftLimitsFromTheFactoryAndFromTheRecord)
{
    MachineAtPowerUp();
    SimGalilController& controller = SimMachine::Instance().Plug<SimGalilController>(1);
    TempFolder::Write(home.Path() + "config.dmc", "#G\nEN\n");
    uint8_t type = 0;
    auto fromFactory = Motion("MotionCardType=2\nSLRY=-5\n", type);
    // Made without the factory, so its limits are the record's own 10000000 rather than the
    // factory's 1000000.
    TGalilMotionCard record;
    ASSERT_TRUE(fromFactory->Open());
    ASSERT_TRUE(record.Open());
    // Both cards talk to the same controller, so the log is cleared only after both have opened.
    // The order of the two calls below is then the order of the lines.
    controller.ClearLines();
    fromFactory->ZeroXYZPositions();
    record.ZeroXYZPositions();
    EXPECT_EQ(controller.Lines(),
              (std::vector<std::string>{
                  "FL1000000,1000000,1000000,2147483647;BL-1000000,-5,-1000000,-2147483647",
                  "FL10000000,10000000,10000000,2147483647;BL-10000000,-10000000,-10000000,-2147483647"}));
    // The machine is shared by the whole program and this fixture does not reset it, so the
    // controller is removed here. An ASSERT that fails earlier skips this line.
    SimMachine::Instance().Reset();
}
