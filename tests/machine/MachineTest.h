// Shared pieces of the machine tests: the message table in English, the
// texts of the message boxes shown, each checked for its caption, and a
// calibrated plane.
#pragma once

#include "machine/CounterCard.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class EnglishMessages : public ::testing::Test {
protected:
    void SetUp() override { VmMessage->SetLanguage(TVmMessage::English); }
};

// The texts of the message boxes shown so far, in order. Every box must carry
// the edition caption and an OK button only.
inline std::vector<std::string> ShownMessages()
{
    std::vector<std::string> texts;
    for (const TDialogRecord& record : Responder().Shown()) {
        EXPECT_EQ(record.Request.Kind, TDialogKind::MessageBox);
        EXPECT_EQ(record.Request.Caption, VmMessage->EditionCaption);
        EXPECT_EQ(record.Request.Flags & 0xF, 0u) << "an OK box";
        texts.push_back(record.Request.Text.c_str());
    }
    return texts;
}

// Answers the next n message boxes with OK.
inline void AnswerOk(int n = 1)
{
    for (int i = 0; i < n; ++i)
        Responder().Answer(TDialogKind::MessageBox, IDOK);
}

// A plane frame at Z = 5 (reference (10, 10, 5), first axis along the
// diagonal), as the plane calibration leaves it, switched on.
inline void CalibrateHorizontalPlane(TCounterCard& card)
{
    for (auto [x, y] : {std::pair{0.0, 0.0}, {50.0, 0.0}, {0.0, 80.0}}) {
        TImgPoint p;
        p.X = x;
        p.Y = y;
        p.Z = 5.0;
        card.PlaneTransform.Points.push_back(p);
    }
    ASSERT_TRUE(card.PlaneTransform.Solve());
    card.PlaneTransform.Enabled = true;
}
