// The window's relation builder and its place in the measuring object.
#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "construct/CombineImageElement.h"

#include <gtest/gtest.h>

namespace {

TEST(MainFormRelations, TheBuilderIsTheWindowsOwnAndReachesTheMeasuringObjectOnceSetUp)
{
    TempFolder home;
    DravoHome homeSetting{home.Path()};
    TMainForm form(nullptr);
    EXPECT_EQ(form.CombineImageElement.Count(), 0);
    EXPECT_EQ(form.CombineImageElement.SnapDistance, 10.0);
    // Set-up is a separate call: the constructor leaves the measuring object's pointer null.
    // Afterwards the pointer is the address of the window's own member, not of a copy, so form has
    // to outlive its use.
    EXPECT_EQ(form.MeasureUI.CombineImageElement, nullptr);

    form.SetUpCombineImageElement();
    EXPECT_EQ(form.MeasureUI.CombineImageElement, &form.CombineImageElement);
}

}  // namespace
