// The operator at the simulated stage during a reference search: answers the
// search's message boxes with OK and, after a prompt to move an axis, moves
// that axis a little on every device request, first down past its reference
// mark, then up again, until the search says the axis is set.
#pragma once

#include "machine/CounterCard.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

class SimOperator {
public:
    static constexpr double Step = 0.5;      // millimetres per device request
    static constexpr double Overshoot = 3.0;  // how far past the mark the axis goes down

    SimOperator(SimMachine& machine, const TCounterCard& card) : machine_(machine), card_(card)
    {
        machine_.OnDeviceRequest = [this] { Move(); };
    }
    ~SimOperator() { machine_.OnDeviceRequest = nullptr; }
    SimOperator(const SimOperator&) = delete;
    SimOperator& operator=(const SimOperator&) = delete;

    // Answers the next n message boxes.
    void AnswerPrompts(int n)
    {
        for (int i = 0; i < n; ++i)
            Responder().AnswerWith([this](const TDialogRequest& request) {
                Heed(request.Text);
                TDialogAnswer answer;
                answer.Result = IDOK;
                return answer;
            });
    }

    // While an axis moved, no axis had its sign flag set.
    bool SignsWereClearedWhileMoving() const { return moved_ && !signSeen_; }

private:
    void Heed(const AnsiString& text)
    {
        static constexpr int Prompts[3] = {48, 50, 98};
        axis_ = -1;
        for (int a = 0; a < 3; ++a)
            if (text == VmMessage->StatusTexts[Prompts[a]]) axis_ = a;
        down_ = true;
    }

    void Move()
    {
        if (axis_ < 0) return;
        const SimAxis axis = static_cast<SimAxis>(axis_);
        moved_ = true;
        for (bool sign : card_.AxisSign)
            signSeen_ = signSeen_ || sign;
        if (down_ && machine_.Position(axis) < SimMachine::DefaultReferenceMark(axis) - Overshoot) down_ = false;
        machine_.MoveBy(axis, down_ ? -Step : Step);
    }

    SimMachine& machine_;
    const TCounterCard& card_;
    int axis_ = -1;
    bool down_ = true;
    bool moved_ = false;
    bool signSeen_ = false;
};
