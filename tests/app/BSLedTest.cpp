// The indicator lamp: its defaults, what its writers change and announce,
// and the pixels it paints.
#include "app/BSLed.h"

#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts the repaints the lamp asks for.
class CountingLed : public TBSLed {
public:
    using TBSLed::TBSLed;
    void Invalidate() override
    {
        ++invalidated;
        TBSLed::Invalidate();
    }
    int invalidated = 0;
};

class BSLedTest : public ::testing::Test {
protected:
    BSLedTest()
    {
        form = new TForm(Application);
        led = new CountingLed(form, form);
        led->OnChange = [this](TObject* sender) { changes.push_back(sender); };
    }
    // Paints on a canvas filled with a colour the lamp never uses, so every
    // pixel it leaves alone shows.
    TCanvas* PaintOnMarker()
    {
        led->PaintedImage();
        led->Canvas()->Brush()->SetStyle(bsSolid);
        led->Canvas()->Brush()->SetColor(Marker);
        led->Canvas()->FillRect(led->ClientRect());
        led->Paint();
        return led->Canvas();
    }
    static constexpr TColor Marker = clNavy;
    TForm* form;
    CountingLed* led;
    std::vector<TObject*> changes;
};

}  // namespace

TEST_F(BSLedTest, StartsAsAWhiteLampWithARaisedRingAndTheLightOff)
{
    EXPECT_EQ(led->Width(), 15);
    EXPECT_EQ(led->Height(), 15);
    EXPECT_EQ(led->BackColor(), clWhite);
    EXPECT_EQ(led->Color(), clRed);
    EXPECT_EQ(led->BorderStyle(), bsCtl3D);
    EXPECT_TRUE(led->Ctl3D());
    EXPECT_EQ(led->BorderWidth(), 0);
    EXPECT_FALSE(led->LightOn());
}

TEST_F(BSLedTest, RaisedRingIsOnePixelWideAndTheLampTwoPixelsInside)
{
    led->SetBackColor(clYellow);
    TCanvas* c = PaintOnMarker();
    // The ring: shadow on the upper left, highlight on the lower right.
    EXPECT_EQ(c->Pixels(7, 0), clBtnShadow);
    EXPECT_EQ(c->Pixels(0, 7), clBtnShadow);
    EXPECT_EQ(c->Pixels(7, 14), clBtnHighlight);
    EXPECT_EQ(c->Pixels(14, 7), clBtnHighlight);
    // One pixel wide, then a gap, then the lamp inside (2, 2, 13, 13),
    // drawn without a pen (so its right and bottom end at 11).
    for (auto [x, y] : {std::pair{7, 1}, {1, 7}, {7, 13}, {13, 7}})
        EXPECT_EQ(c->Pixels(x, y), Marker) << x << "," << y;
    for (auto [x, y] : {std::pair{7, 2}, {2, 7}, {7, 11}, {11, 7}, {7, 7}})
        EXPECT_EQ(c->Pixels(x, y), clYellow) << x << "," << y;
    // The corners stay as they were: the lamp is round.
    EXPECT_EQ(c->Pixels(0, 0), Marker);
    EXPECT_EQ(c->Pixels(14, 14), Marker);
}

TEST_F(BSLedTest, LampShowsTheOnColourOrTheOffColour)
{
    led->SetColor(clLime);
    led->SetBackColor(clYellow);
    struct Case {
        bool on;
        TColor centre;
    };
    for (const Case& k : {Case{true, clLime}, Case{false, clYellow}, Case{true, clLime}}) {
        led->SetLightOn(k.on);
        EXPECT_EQ(PaintOnMarker()->Pixels(7, 7), k.centre) << k.on;
    }
}

TEST_F(BSLedTest, FlatRingIsBlackWithTheBorderWidthAndSurvivesRepainting)
{
    led->SetCtl3D(false);
    led->SetBorderWidth(3);
    for (int paint = 0; paint < 2; ++paint) {
        TCanvas* c = PaintOnMarker();
        // A 3-pixel pen on the outline: two of its pixels fall inside.
        EXPECT_EQ(c->Pixels(7, 0), clBlack) << paint;
        EXPECT_EQ(c->Pixels(7, 1), clBlack) << paint;
        EXPECT_EQ(c->Pixels(14, 7), clBlack) << paint;
        EXPECT_EQ(c->Pixels(7, 2), Marker) << paint;
        EXPECT_EQ(c->Pixels(7, 3), Marker) << paint;
        // Width 3: the lamp starts 4 pixels in.
        EXPECT_EQ(c->Pixels(7, 4), clWhite) << paint;
    }
}

TEST_F(BSLedTest, BorderStyleChangesSetTheWidthTwoForTheStatusStyleAndBackToZero)
{
    struct Case {
        TLedBorderStyle from;
        int width;
        TLedBorderStyle to;
        int widthAfter;
    };
    const Case cases[] = {
        {bsCtl3D, 0, bsStatusControl, 2},
        {bsFlat, 0, bsStatusControl, 2},
        {bsStatusControl, 2, bsFlat, 0},
        {bsStatusControl, 2, bsCtl3D, 0},
        {bsFlat, 2, bsStatusControl, 0},  // width 2 goes to 0 also then
        {bsCtl3D, 2, bsFlat, 0},
        {bsFlat, 0, bsCtl3D, 0},
        {bsCtl3D, 3, bsStatusControl, 3},
        {bsStatusControl, 5, bsFlat, 5},
    };
    for (const Case& k : cases) {
        led->SetBorderStyle(k.from);
        led->SetBorderWidth(k.width);
        ASSERT_EQ(led->BorderWidth(), k.width);
        changes.clear();
        led->SetBorderStyle(k.to);
        EXPECT_EQ(led->BorderStyle(), k.to);
        EXPECT_EQ(led->BorderWidth(), k.widthAfter) << k.from << " -> " << k.to << " from width " << k.width;
        EXPECT_EQ(changes.size(), 1u);
    }
}

TEST_F(BSLedTest, OnlyAChangedValueRepaintsAndCallsOnChange)
{
    struct Writer {
        std::string name;
        std::function<void()> same;
        std::function<void()> other;
    };
    const std::vector<Writer> writers{
        {"BackColor", [&] { led->SetBackColor(clWhite); }, [&] { led->SetBackColor(clAqua); }},
        {"Color", [&] { led->SetColor(clRed); }, [&] { led->SetColor(clBlue); }},
        {"BorderStyle", [&] { led->SetBorderStyle(bsCtl3D); }, [&] { led->SetBorderStyle(bsFlat); }},
        {"BorderWidth", [&] { led->SetBorderWidth(0); }, [&] { led->SetBorderWidth(4); }},
        {"Ctl3D", [&] { led->SetCtl3D(true); }, [&] { led->SetCtl3D(false); }},
        {"LightOn", [&] { led->SetLightOn(false); }, [&] { led->SetLightOn(true); }},
    };
    for (const Writer& w : writers) {
        delete led;
        led = new CountingLed(form, form);
        led->OnChange = [this](TObject* sender) { changes.push_back(sender); };
        changes.clear();
        w.same();
        EXPECT_EQ(led->invalidated, 0) << w.name;
        EXPECT_TRUE(changes.empty()) << w.name;
        w.other();
        EXPECT_EQ(led->invalidated, 1) << w.name;
        ASSERT_EQ(changes.size(), 1u) << w.name;
        EXPECT_EQ(changes[0], led) << w.name;
        w.other();  // the same value again
        EXPECT_EQ(led->invalidated, 1) << w.name;
        EXPECT_EQ(changes.size(), 1u) << w.name;
    }
}

TEST_F(BSLedTest, Ctl3DSwitchesBetweenRaisedAndFlatAndKeepsTheWidth)
{
    led->SetBorderWidth(2);
    led->SetCtl3D(false);
    EXPECT_EQ(led->BorderStyle(), bsFlat);
    EXPECT_EQ(led->BorderWidth(), 2);
    led->SetCtl3D(true);
    EXPECT_EQ(led->BorderStyle(), bsCtl3D);
    EXPECT_EQ(led->BorderWidth(), 2);

    // The status style is not raised either: writing false changes nothing.
    led->SetBorderWidth(0);
    led->SetBorderStyle(bsStatusControl);
    changes.clear();
    led->SetCtl3D(false);
    EXPECT_EQ(led->BorderStyle(), bsStatusControl);
    EXPECT_TRUE(changes.empty());
}
