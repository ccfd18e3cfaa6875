// The angle preview: a document bound only to the angle dialog's two
// pictures and scroll box, holding one crossing point in its preview mode;
// a press on a sector of it chooses that sector.
#include "DocumentForm.h"

#include "geometry/TextHelpers.h"
#include "geometry/TwoLineCrossPoint.h"

#include <map>

using docform::DocumentFormTest;

namespace {

class AnglePreviewTest : public DocumentFormTest {
protected:
    AnglePreviewTest()
    {
        ScrollBox1 = new TScrollBox(&form, &form);
        ScrollBox1->SetBounds(520, 0, 300, 300);
        GeoImg = new TImage(&form, ScrollBox1);
        GeoImg->SetBounds(0, 0, 280, 280);
        BackImg = new TImage(&form, ScrollBox1);
        BackImg->SetBounds(0, 0, 280, 280);
        BackImg->Hide();
        preview.Init(nullptr, GeoImg, BackImg, nullptr, nullptr, nullptr, nullptr, ScrollBox1, nullptr);
    }
    // The crossing of a level and a slanted line as the main window gives
    // it to the preview: one copy, drawn with all four sectors.
    TTwoLineCrossPoint& FillWithCrossing()
    {
        TLine level;
        level.Start.SetX(-60);
        level.End.SetX(60);
        level.UpdateLength();
        TLine slanted;
        slanted.Start.SetX(-40);
        slanted.Start.SetY(-60);
        slanted.End.SetX(40);
        slanted.End.SetY(60);
        slanted.UpdateLength();
        auto cross = std::make_unique<TTwoLineCrossPoint>();
        EXPECT_TRUE(cross->Intersect(level, slanted));
        cross->MeasureAngle(level, slanted);
        cross->ShowAllSectors = true;
        TTwoLineCrossPoint& made = *cross;
        preview.Elements.push_back(std::move(cross));
        preview.RefreshAllElements();
        return made;
    }
    // One pixel of the pick picture for each value found there.
    std::map<TColor, TPoint> PickValues() const
    {
        std::map<TColor, TPoint> found;
        for (int y = 0; y < 280; ++y)
            for (int x = 0; x < 280; ++x) found.emplace(BackImg->Canvas()->Pixels(x, y), TPoint(x, y));
        return found;
    }
    int GreenPixels() const
    {
        int n = 0;
        for (int y = 0; y < 280; ++y)
            for (int x = 0; x < 280; ++x) n += GeoImg->Canvas()->Pixels(x, y) == 0x00FF00;
        return n;
    }

    TScrollBox* ScrollBox1;
    TImage* GeoImg;
    TImage* BackImg;
    TGeometricSet preview;
};

}  // namespace

TEST_F(AnglePreviewTest, PressOnASectorChoosesItAndOtherPressesChangeNothing)
{
    TTwoLineCrossPoint& cross = FillWithCrossing();
    const std::map<TColor, TPoint> values = PickValues();
    // White where nothing is, 0 the crossing's own index, 1 to 4 its sectors.
    for (TColor k : {0, 1, 2, 3, 4}) ASSERT_TRUE(values.count(k)) << "value " << k;

    for (TColor k : {3, 1, 4, 2}) {
        SCOPED_TRACE(k);
        const TPoint p = values.at(k);
        preview.PickAngleQuadrant(mbLeft, p.x, p.y);
        EXPECT_EQ(cross.SectorMode, static_cast<int>(k));
    }
    EXPECT_GT(GreenPixels(), 0);

    // The crossing's own pixels, the background and a pixel outside the
    // picture keep the sector.
    for (const TPoint p : {values.at(0), values.at(PickBackground), TPoint(-5, 10)}) {
        preview.PickAngleQuadrant(mbRight, p.x, p.y);
        EXPECT_EQ(cross.SectorMode, 2);
    }
}

TEST_F(AnglePreviewTest, OnlyACrossingPointAsFirstElementIsActedOn)
{
    preview.PickAngleQuadrant(mbLeft, 10, 10);  // empty: nothing
    auto line = std::make_unique<TLine>();
    line->End.SetX(100);
    preview.Elements.push_back(std::move(line));
    preview.RefreshAllElements();
    ClearImage(BackImg, 280, 280, 2);  // a sector value under every press
    ClearImage(GeoImg, 280, 280, clBlack);
    preview.PickAngleQuadrant(mbLeft, 140, 140);
    EXPECT_EQ(GreenPixels(), 0);
}
