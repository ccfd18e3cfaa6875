// The foot switch: a press runs the current measuring tool as one left
// click on the live image at the measuring engine's seed point.
//
// TTrigger is one trigger slot: the device the switch is wired to (a serial
// line, the external input of the USB scale counter, of the PCI counter
// card, the Enc7300 status register or the input 1 of the counter object)
// and the measuring object a press drives. TTriggerManager is a thread that
// polls its slots without end and hands every poll to the main thread; the
// main window's pedal timer polls slot 1 on the main thread directly. Every
// device read and every run therefore happens on the main thread.
//
// A press is the input going from not active to active: holding the pedal
// gives one run, releasing and pressing again gives the next. A read that
// fails counts as not active.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Thread.h"
#include "platform/vcl/Types.h"

#include <cstdint>
#include <functional>
#include <memory>

class TMeasureUI;
class TRS232COM;
class TCounterCard;

class TTrigger {
public:
    // Device kinds; 3, 4 and 5 are accepted and poll nothing.
    static constexpr int8_t NoDevice = -1;
    static constexpr int8_t SerialLine = 0;
    static constexpr int8_t UsbCounter = 1;
    static constexpr int8_t PciCounter = 2;
    static constexpr int8_t EncoderCard = 6;
    static constexpr int8_t CounterObject = 7;

    TTrigger() = default;
    TTrigger(const TTrigger&) = delete;
    TTrigger& operator=(const TTrigger&) = delete;

    TMeasureUI* MeasureUI = nullptr;    // not owned: what a press drives
    std::function<void()> OnTrigger;    // called by TTriggerManager::DoTriggers; empty until set
    int8_t DeviceKind = NoDevice;
    TRS232COM* SerialPort = nullptr;    // not owned; kind 0 only
    TCounterCard* CounterCard = nullptr;  // not owned; kinds 1, 2, 6 and 7
    // The level the input had at the last poll, from which a press is told.
    bool LastLevel = false;

    // Polls the slot's device and runs the tool on a press; a press while
    // the measuring program runs is used up and runs nothing. Skipped while a
    // foot-switch run is going on (the run may let the main thread serve the
    // pedal timer, in a message box say): a nested run would end the outer
    // run's foot-switch state before that run ends.
    void PollTrigger();
    // Switch the slot's device input on and off. False for the serial line
    // (which needs nothing), for kinds without an input and, calling
    // nothing, without a counter card.
    static bool EnableExternalRead(TTrigger& slot);
    static bool DisableExternalRead(TTrigger& slot);

    // The poll and the switching of one device kind.
    struct TKindEntry {
        int8_t Kind;
        // Whether the input is active now; false when it cannot be read.
        bool (*InputActive)(TTrigger& slot);
        // Reads the positions the device latched, before the run; the run
        // reads the live stage position itself, so they are not used. Null
        // for none.
        void (*ReadLatched)(TTrigger& slot);
        // Null: nothing is called and the answer is false.
        bool (*Enable)(TTrigger& slot);
        bool (*Disable)(TTrigger& slot);
    };
    static const TKindEntry* FindKind(int kind);

    // Runs the measuring object's current tool at (x, y) as a left press
    // without shift keys. The measuring object's folder hands it over as the
    // program loads; without it a press runs nothing.
    using TToolRun = void (*)(TMeasureUI& ui, int x, int y);
    static inline TToolRun ToolRun = nullptr;
    // True while the measuring program runs or a fundamental waits for its
    // picks: a press then is used up and runs nothing. Handed over with
    // ToolRun; without it no press is refused for that.
    using TProgramBusy = bool (*)(const TMeasureUI& ui);
    static inline TProgramBusy ProgramBusy = nullptr;
    // The measuring engine's object point, where a press runs the tool.
    // Handed over with ToolRun; without it a press runs nothing.
    using TObjectPoint = TPoint (*)(const TMeasureUI& ui);
    static inline TObjectPoint ObjectPoint = nullptr;
    // The measuring object's foot-switch flag: set for exactly a run, and a
    // poll while it is set is skipped. Handed over with ToolRun; without it
    // a press runs nothing and no poll is skipped for it.
    using TFootSwitchFlag = bool& (*)(TMeasureUI& ui);
    static inline TFootSwitchFlag FootSwitchFlag = nullptr;

private:
    void RunCurrentTool();
};

class TTriggerManager : public TThread {
public:
    // The real pause of the worker between two polls, so that polling keeps
    // neither a core nor the main thread's event queue busy.
    static constexpr unsigned PollPauseMs = 10;

    explicit TTriggerManager(bool CreateSuspended);
    // Ends the thread first (Stop): the slots stay until it has ended.
    ~TTriggerManager() override;

    // On the main thread: slot 1's trigger when it is set, then slot 2's.
    void DoTriggers();
    // Ends polling for good: terminates the thread, wakes it when it is
    // suspended, drops a poll it handed over that has not run yet and waits
    // for it. No poll of the thread runs after it returns. The owner calls
    // it before the devices of the slots go away.
    void Stop();

    TTrigger Slot1;
    TTrigger Slot2;

protected:
    // Until terminated: one poll through Synchronize, then the pause.
    void Execute() override;
};

// The foot switch as start-up sets it up from the machine parameters.
struct TFootSwitchSetUp {
    std::unique_ptr<TTriggerManager> Manager;  // created suspended; null for pedal type -1
    std::unique_ptr<TRS232COM> SerialPort;     // pedal type 0 only, kept whether it opened or not
    bool ShowFootInputButton = false;          // Btn_RS232FootInput is shown
};

inline constexpr int DefaultPedalType = 0;
inline constexpr const char* DefaultPedalPort = "COM2";

// Pedal type -1: nothing. Otherwise a manager, created suspended, whose
// slot 1 is armed by the pedal type: 0 the serial line on pedalPort (opened
// here; a port that does not open shows its message and never reads as
// pressed), 1, 2, 6 and 7 the counter card's input; for those the button
// is shown. Any other pedal type leaves both slots empty. The caller skips
// the foot switch altogether on a motorised machine.
TFootSwitchSetUp SetUpFootSwitch(int pedalType, const AnsiString& pedalPort, TMeasureUI* measureUI,
                                 TCounterCard* counterCard);
