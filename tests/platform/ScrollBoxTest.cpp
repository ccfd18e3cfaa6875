// The scroll box's scroll bars: their range follows the controls inside,
// their position stays within it.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

TEST(ScrollBox, RangeFollowsTheFarthestVisibleControlAndPositionsStayInside)
{
    TForm form(nullptr);
    auto* box = new TScrollBox(&form, &form);
    box->SetBounds(0, 0, 500, 420);
    auto* picture = new TImage(&form, box);
    picture->SetBounds(0, 0, 495, 414);
    auto* hidden = new TImage(&form, box);
    hidden->SetBounds(0, 0, 9000, 9000);
    hidden->Hide();
    TControlScrollBar* h = box->HorzScrollBar();
    TControlScrollBar* v = box->VertScrollBar();
    EXPECT_TRUE(h->Horizontal());
    EXPECT_FALSE(v->Horizontal());
    EXPECT_EQ(h->Range(), 495);
    EXPECT_EQ(v->Range(), 414);

    // Nothing to scroll while everything fits.
    h->SetPosition(30);
    EXPECT_EQ(h->Position(), 0);

    picture->SetBounds(20, 10, 3000, 2500);
    EXPECT_EQ(h->Range(), 3020);
    EXPECT_EQ(v->Range(), 2510);
    struct Case {
        int Asked, Horizontal, Vertical;
    } cases[] = {{618, 618, 618}, {-5, 0, 0}, {2600, 2520, 2090}, {100000, 2520, 2090}};
    for (const Case& c : cases) {
        h->SetPosition(c.Asked);
        v->SetPosition(c.Asked);
        EXPECT_EQ(h->Position(), c.Horizontal) << c.Asked;
        EXPECT_EQ(v->Position(), c.Vertical) << c.Asked;
    }
    h->SetPosition(618);
    EXPECT_EQ(static_cast<QScrollArea*>(box->Widget())->horizontalScrollBar()->value(), 618);

    // Back to the normal size: the positions come back within the range.
    picture->SetBounds(0, 0, 495, 414);
    EXPECT_EQ(h->Position(), 0);
    EXPECT_EQ(v->Position(), 0);
}
