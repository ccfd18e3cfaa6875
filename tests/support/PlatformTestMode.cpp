/*
 * Sets the platform layer's modes, and then keeps the tests apart through the listener. The start
 * hook resets the recorded and scripted state. The end hook first turns what the responder still
 * holds into failures of the test just run, then clears the application and the rest. The reset
 * leaves the modes themselves alone, so they must be enabled before the first test.
 */
#include "PlatformTestMode.h"

#include "platform/office/Variant.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinCursor.h"

void EnablePlatformTestMode()
{
    Responder().SetScripted(true);
    UseVirtualClock(true);
    SetBeepSound(false);
    SetExitRecording(true);
    SetOpenedDocumentRecording(true);
    SetCursorRecordingOnly(true);
}

void ResetPlatformForTest()
{
    Responder().Reset();
    ClearRecordedBeeps();
    ResetVirtualClock(0);
    ClearNowForTest();
    ClearExitRequest();
    ResetOfficeForTest();
    ClearRecordedOpenedDocuments();
    Screen->SetCursor(crDefault);
    ResetRecordedCursor();
}

std::vector<std::string> PlatformTestProblems()
{
    std::vector<std::string> problems;
    for (const AnsiString& p : Responder().Problems())
        problems.push_back("responder: " + p.str());
    // An answer left over means the test scripted a dialog that never came up.
    if (Responder().PendingAnswers() > 0)
        problems.push_back("responder: " + std::to_string(Responder().PendingAnswers()) +
                           " scripted answer(s) left unused");
    if (!Responder().UnansweredExpected())
        for (const TDialogRecord& r : Responder().Unanswered())
            problems.push_back("responder: unanswered " + std::string(DialogKindName(r.Request.Kind)) + " \"" +
                               r.Request.Caption.str() + "\": \"" + r.Request.Text.str() + "\"");
    return problems;
}

void PlatformTestListener::OnTestStart(const ::testing::TestInfo&)
{
    ResetPlatformForTest();
}

void PlatformTestListener::OnTestEnd(const ::testing::TestInfo&)
{
    for (const std::string& p : PlatformTestProblems())
        ADD_FAILURE() << p;
    // Forms a test left with the application go, so the next test starts clean.
    Application->ResetForTest();
    // Events still queued by this test run now, so the reset below also wipes what they record.
    Application->ProcessMessages();
    ResetPlatformForTest();
}
