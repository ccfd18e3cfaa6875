// Shared helpers of the frame-grabber tests: a simulated machine at power-up,
// the message boxes shown, and reading edges off a grabbed grey image.
#pragma once

#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/Responder.h"

#include "support/FrameProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class GrabberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.Reset();
        machine.Camera().SetNoise(0.0);
    }

    SimMachine& machine = SimMachine::Instance();
};

// A message box as the operator saw it.
struct ShownBox {
    std::string Text;
    std::string Caption;
    friend bool operator==(const ShownBox&, const ShownBox&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ShownBox& b)
    {
        return out << '"' << b.Text << "\" / \"" << b.Caption << '"';
    }
};

// Every box shown so far; the test lets them go unanswered (they have an OK
// button only, which is their answer).
inline std::vector<ShownBox> ShownBoxes()
{
    Responder().ExpectUnanswered();
    std::vector<ShownBox> boxes;
    for (const TDialogRecord& r : Responder().Shown()) {
        EXPECT_EQ(r.Request.Kind, TDialogKind::MessageBox);
        boxes.push_back({r.Request.Text.str(), r.Request.Caption.str()});
    }
    return boxes;
}

inline double GreyAt(const QevImageBW8& image, int x, int y)
{
    return *image.PixelAddress(x, y);
}

// Where row y (horizontal) or column x of the image crosses half way
// between its levels at from and to.
inline std::optional<double> EdgeIn(const QevImageBW8& image, bool horizontal, int line, int from, int to)
{
    auto sample = [&](int i) { return horizontal ? GreyAt(image, i, line) : GreyAt(image, line, i); };
    return FirstCrossing(sample, from, to, (sample(from) + sample(to)) / 2.0);
}

inline std::vector<std::string> CallsNamed(const std::vector<std::string>& calls, const std::string& name)
{
    std::vector<std::string> found;
    for (const std::string& c : calls)
        if (c.rfind(name, 0) == 0)
            found.push_back(c);
    return found;
}
