// Shared ground of the element tests: the view settings at their start
// values, the message table in English with the number pattern "0.000", and
// streams set up as the measurement file sets them.
#pragma once

#include "geometry/ViewSettings.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

class ElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetViewSettings();
        savedLanguage_ = VmMessage->Language;
        savedFormat_ = VmMessage->DroFormat;
        VmMessage->SetLanguage(TVmMessage::English);
        VmMessage->DroFormat = "0.000";
    }
    void TearDown() override
    {
        VmMessage->SetLanguage(savedLanguage_);
        VmMessage->DroFormat = savedFormat_;
        ResetViewSettings();
    }

private:
    unsigned char savedLanguage_ = 0;
    AnsiString savedFormat_;
};

// A measurement-file stream: 12 significant digits.
inline std::ostringstream RecordStream()
{
    std::ostringstream out;
    out.precision(12);
    return out;
}

inline int LineCount(const std::string& text)
{
    int n = 0;
    for (char c : text) n += (c == '\n');
    return n;
}
