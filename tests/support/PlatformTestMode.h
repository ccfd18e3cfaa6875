// The platform layer in its test behaviour, and the check every test passes
// through: before each test the responder, the beep recorder, the virtual
// clock, the fixed wall clock, the exit record, the office switches, the opened documents and the
// application are reset; after it, every
// scripted answer must have been used and no dialog may have gone
// unanswered (unless the test said Responder().ExpectUnanswered()).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Scripted responder, virtual clock, silent recorded beeps, recorded exits,
// the screen cursor and mouse capture recorded only.
void EnablePlatformTestMode();
// Back to the state a test starts from.
void ResetPlatformForTest();
// What the end-of-test check finds wrong with the responder's state.
std::vector<std::string> PlatformTestProblems();

class PlatformTestListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;
};
