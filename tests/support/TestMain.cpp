// Shared main of every test program: a QApplication on Qt's offscreen
// platform, so forms, canvases and timers work with no display, and the
// platform layer in its test behaviour (see PlatformTestMode.h).
#include "PlatformTestMode.h"

#include "platform/vcl/Forms.h"

#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt takes the user's locale; numbers are always read and written in C.
    std::setlocale(LC_NUMERIC, "C");
    EnablePlatformTestMode();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PlatformTestListener);
    const int result = RUN_ALL_TESTS();
    Application->ResetForTest();
    return result;
}
