// An edit without a frame, and forms that come up centred on the screen.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(EditFrame, BorderStyleSwitchesTheFrame)
{
    TForm form(nullptr);
    TEdit edit(&form, &form);
    // The cast is unchecked and holds only while TEdit wraps a QLineEdit. The frame is read from
    // the Qt widget, so a style that was stored but not passed on would fail here.
    auto* line = static_cast<QLineEdit*>(edit.Widget());
    EXPECT_EQ(edit.BorderStyle(), bsSingle);
    EXPECT_TRUE(line->hasFrame());
    edit.SetBorderStyle(bsNone);
    EXPECT_EQ(edit.BorderStyle(), bsNone);
    EXPECT_FALSE(line->hasFrame());
    edit.SetBorderStyle(bsSingle);
    EXPECT_TRUE(line->hasFrame());
}

TEST(FormPosition, CentredFormsMoveToTheMiddleOfTheScreenWhenShown)
{
    ASSERT_GT(Screen->Width(), 0);
    struct Case {
        TPosition Position;
        bool Centred;
    } cases[] = {{poScreenCenter, true}, {poDesktopCenter, true}, {poDesigned, false}, {poMainFormCenter, false}};
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetPosition(c.Position);
        // These bounds are set before Show, since the centring happens on showing and replaces 7,
        // 9 but not the size. On a screen 800 wide, Left becomes (800 - 120) / 2 = 340.
        form.SetBounds(7, 9, 120, 80);
        form.Show();
        if (c.Centred) {
            EXPECT_EQ(form.Left(), (Screen->Width() - 120) / 2) << c.Position;
            EXPECT_EQ(form.Top(), (Screen->Height() - 80) / 2) << c.Position;
        } else {
            EXPECT_EQ(form.Left(), 7) << c.Position;
            EXPECT_EQ(form.Top(), 9) << c.Position;
        }
        EXPECT_EQ(form.Width(), 120);
        // Moved while shown, it stays where it was put.
        form.SetBounds(3, 4, 120, 80);
        // The form is still visible, so this second Show must not centre it again.
        form.Show();
        EXPECT_EQ(form.Left(), 3);
        form.Hide();
    }
}
