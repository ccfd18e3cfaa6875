// Speed-button groups as the operator and the program press them.
#include "support/Operator.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// a and b share a panel and group 5; c has group 5 on another panel, as a
// tool button of a hidden tool bar and a view button do.
struct Buttons {
    Buttons()
    {
        form.Show();
        left.SetBounds(0, 0, 200, 50);
        right.SetBounds(0, 60, 200, 50);
        // The initializer list holds plain pointers and literals, so one loop gives a, b and c the
        // same group index. What separates c from the other two is its parent panel, not its
        // group.
        for (auto [button, name] : std::initializer_list<std::pair<TSpeedButton*, const char*>>{{&a, "a"}, {&b, "b"}, {&c, "c"}}) {
            button->SetGroupIndex(5);
            // The name is copied into the handler as a std::string, since the loop variable is
            // gone by the time a click arrives. A button that fires nothing leaves no key in the
            // map, so an empty map means no click at all.
            button->OnClick = [this, name = std::string(name)](TObject*) { ++clicks[name]; };
        }
    }
    // The declaration order matters: the form is built before the panels and the panels before the
    // buttons, because each initializer takes the address of an earlier member. Destruction runs
    // the other way, children first.
    TForm form{nullptr};
    TPanel left{&form, &form};
    TPanel right{&form, &form};
    TSpeedButton a{&form, &left};
    TSpeedButton b{&form, &left};
    TSpeedButton c{&form, &right};
    std::map<std::string, int> clicks;
};

void OperatorClick(TSpeedButton& button) { op::Click(button.Widget(), QPoint(5, 5)); }

// One row of the table: act drives a fresh set of buttons, then the three Down states and the
// whole click map are compared. A click too many fails the row just as a missing one does.
struct GroupCase {
    const char* name;
    std::function<void(Buttons&)> act;
    bool aDown, bDown, cDown;
    std::map<std::string, int> clicks;
};

}  // namespace

TEST(SpeedButton, GroupRules)
{
    const GroupCase cases[] = {
        {"same parent and group: pressing b releases a",
         [](Buttons& s) { s.a.SetDown(true); OperatorClick(s.b); }, false, true, false, {{"b", 1}}},
        {"another parent with the same group keeps a down",
         [](Buttons& s) { s.a.SetDown(true); OperatorClick(s.c); }, true, false, true, {{"c", 1}}},
        {"a second click leaves a down without AllowAllUp, and still clicks",
         [](Buttons& s) { OperatorClick(s.a); OperatorClick(s.a); }, true, false, false, {{"a", 2}}},
        {"with AllowAllUp the second click releases a",
         [](Buttons& s) { s.a.SetAllowAllUp(true); OperatorClick(s.a); OperatorClick(s.a); }, false, false, false,
         {{"a", 2}}},
        {"Down set by the program releases the group and fires nothing",
         [](Buttons& s) { s.a.SetDown(true); s.b.SetDown(true); }, false, true, false, {}},
        {"the program cannot release a pressed button without AllowAllUp",
         [](Buttons& s) { s.a.SetDown(true); s.a.SetDown(false); }, true, false, false, {}},
        {"a disabled button ignores the click",
         [](Buttons& s) { s.a.SetDown(true); s.b.SetEnabled(false); OperatorClick(s.b); }, true, false, false, {}},
    };
    for (const auto& k : cases) {
        // Built anew for each row, so neither a pressed button nor a count carries over to the
        // next case.
        Buttons s;
        k.act(s);
        EXPECT_EQ(s.a.Down(), k.aDown) << k.name;
        EXPECT_EQ(s.b.Down(), k.bDown) << k.name;
        EXPECT_EQ(s.c.Down(), k.cDown) << k.name;
        EXPECT_EQ(s.clicks, k.clicks) << k.name;
        // The screen shows what the buttons hold.
        EXPECT_EQ(static_cast<QToolButton*>(s.a.Widget())->isChecked(), k.aDown) << k.name;
        EXPECT_EQ(static_cast<QToolButton*>(s.b.Widget())->isChecked(), k.bDown) << k.name;
    }
}

TEST(SpeedButton, WithoutGroupItNeverStaysDown)
{
    TForm form(nullptr);
    form.Show();
    TSpeedButton button(&form, &form);
    int clicks = 0;
    button.OnClick = [&](TObject*) { ++clicks; };
    // Down is asked for before the click, so both ways of pressing are covered. One click in total
    // also shows that SetDown fired none of its own.
    button.SetDown(true);
    OperatorClick(button);
    EXPECT_FALSE(button.Down());
    EXPECT_FALSE(static_cast<QToolButton*>(button.Widget())->isChecked());
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, GlyphShowsItsFirstPictureWithTheCornerColourTransparent)
{
    TForm form(nullptr);
    TSpeedButton button(&form, &form);
    TBitmap glyph;
    // Two pictures of 16 by 16 side by side. The red square covers pixels 4 to 7 of the first one,
    // so (5, 5) must come out red, while the olive corner at (0, 15) must come out with alpha 0.
    glyph.SetSize(32, 16);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect(TRect(0, 0, 32, 16));
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect(TRect(4, 4, 8, 8));
    button.SetNumGlyphs(2);
    button.SetGlyph(&glyph);
    const QImage shown = static_cast<QToolButton*>(button.Widget())->icon().pixmap(16, 16).toImage();
    ASSERT_EQ(shown.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(shown.pixel(0, 15)), 0);
    // A QRgb is laid out as 0xAARRGGBB; the mask drops the alpha byte and leaves red as 0xFF0000.
    EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
}
