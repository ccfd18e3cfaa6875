// The part-system tools that take two to four picks, driven by right
// presses on the feature view with the grid's flags and the tool code set
// as the main window's commands set them.
#include "DocumentForm.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <array>
#include <cmath>
#include <vector>

using docform::DocumentFormTest;

namespace {

class MultiPickSystemTest : public DocumentFormTest {
protected:
    void Command(int16_t code)
    {
        doc.Grid.Translated = false;
        doc.Grid.Rotated = false;
        doc.Grid.TranslatedAndRotated = true;
        doc.ToolKind = code;
        CoordPickCount = 0;
    }
    // A right press dx pixels right of the point of element index.
    void PressOn(int index, int dx = 0)
    {
        PickedElementIndex = index;
        TElement& e = *doc.Elements[static_cast<size_t>(index)];
        const TPoint2D* p = dynamic_cast<TPoint2D*>(&e);
        if (auto* c = dynamic_cast<TCircle*>(&e)) p = &c->Center;
        ASSERT_NE(p, nullptr);
        RightClick(QPoint(p->GetPixelX() + dx, p->GetPixelY()));
    }
};

struct TSystemCase {
    const char* What;
    int16_t Code;
    std::vector<std::array<double, 2>> Points;  // picked in this order
    bool Circles;                               // circles of radius 1 instead of points, pressed far off
    double Angle;                               // the grid's angle afterwards
    std::array<double, 2> Probe;                // a machine point ...
    std::array<double, 2> Local;                // ... and its part coordinates afterwards
};

}  // namespace

TEST_F(MultiPickSystemTest, LastPickSetsOriginAndDirection)
{
    const double quarter = std::acos(0.0);
    const TSystemCase cases[] = {
        {"mean of two points", ToolTwoPointsMidpointCode, {{0, 0}, {10, 0}}, false, 0.0, {10, 0}, {5, 0}},
        {"foot on a vertical line", ToolPointLineTransform1Code, {{3, 1}, {0, 0}, {0, 5}}, false, -quarter,
         {0, 3}, {2, 0}},
        {"point and a diagonal", ToolPointLineTransform2Code, {{2, 2}, {0, 0}, {5, 5}}, false, -quarter / 2,
         {3, 3}, {std::sqrt(2.0), 0}},
        {"crossing of two lines", ToolTwoLinesIntersectionCode, {{0, 0}, {10, 0}, {3, -2}, {3, 8}}, false, 0.0,
         {5, 0}, {2, 0}},
        {"centres of two circles", Tool2PointsFormXCode, {{4, 4}, {4, 10}}, true, -quarter, {4, 6}, {2, 0}},
        {"Y axis upwards", Tool2PointsFormYCode, {{1, 1}, {1, 5}}, false, -quarter + 1.57079632675, {1, 3},
         {0, 2}},
    };
    for (const TSystemCase& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        doc.Grid.RotOrigin.SetAngle(0.0);
        for (const auto& p : c.Points)
            c.Circles ? static_cast<TElement&>(AddCircle(p[0], p[1], 1)) : AddPoint(p[0], p[1]);
        TPoint2D& probe = AddPoint(c.Probe[0], c.Probe[1]);
        Command(c.Code);
        for (size_t i = 0; i < c.Points.size(); ++i) {
            if (i + 1 == c.Points.size()) Responder().Answer(TDialogKind::ShowMessage, IDOK);
            PressOn(static_cast<int>(i), c.Circles ? 60 : 0);
            if (i + 1 < c.Points.size()) {
                EXPECT_EQ(CoordPickCount, static_cast<int>(i + 1));
                EXPECT_EQ(doc.ToolKind, c.Code);
            }
        }
        ASSERT_NE(Responder().Last(), nullptr);
        EXPECT_EQ(Responder().Last()->Request.Text, "Finished!");
        EXPECT_EQ(CoordPickCount, 0);
        EXPECT_EQ(doc.ToolKind, ToolNoneAfterSystem);
        EXPECT_NEAR(doc.Grid.RotOrigin.GetAngle(), c.Angle, 1e-7);
        EXPECT_NEAR(probe.LocalX, c.Local[0], 1e-6);
        EXPECT_NEAR(probe.LocalY, c.Local[1], 1e-6);
    }
}

TEST_F(MultiPickSystemTest, MissAsksAgainAndParallelLinesLeaveTheSystem)
{
    for (const auto& p : std::vector<std::array<double, 2>>{{0, 0}, {10, 0}, {0, 5}, {10, 5}}) AddPoint(p[0], p[1]);
    doc.Grid.RotOrigin.SetAngle(0.25);
    Command(ToolTwoLinesIntersectionCode);
    PressOn(0);
    PressOn(1, 30);  // a miss: the second pick again
    EXPECT_EQ(CoordPickCount, 1);
    PressOn(1);
    PressOn(2);
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    PressOn(3);
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Text, "Two Parallel Lines, no cross point!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
    EXPECT_EQ(CoordPickCount, 0);
    EXPECT_EQ(doc.ToolKind, ToolTwoLinesIntersectionCode);
    EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetAngle(), 0.25);
    EXPECT_FALSE(doc.Grid.RotOriginPending);
}

// The fundamental's picks: the element at PickedElementIndex taken whole,
// wherever (x, y) is; a line's start on the first of two picks of it and its
// end on the second. Each finishes as the tool's presses do.
TEST_F(MultiPickSystemTest, WholeElementPicksTakeCentresPointsAndBothEndsOfLines)
{
    const double quarter = std::acos(0.0);
    struct TWholeCase {
        const char* What;
        int16_t Code;
        void (TGeometricSet::*Pick)(int, int);
        std::vector<int> Picks;                   // the element indexes, in order
        double Angle;                              // the grid's angle afterwards
        std::array<double, 2> Probe, Local;       // a machine point and its part coordinates
        std::vector<TObjectPointTable> References;  // what the picks referred to
    };
    const TWholeCase cases[] = {
        {"two lines crossing", ToolTwoLinesIntersectionCode, &TGeometricSet::CoordStepPick1007, {0, 0, 1, 1}, 0.0,
         {5, 0}, {2, 0}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"circle and a line", ToolPointLineTransform2Code, &TGeometricSet::CoordStepPick1006, {0, 1, 1}, -quarter,
         {4, 6}, {2, 0}, {{0, 0}, {1, 0}, {1, 1}}},
        {"two circle centres", Tool2PointsFormXCode, &TGeometricSet::CoordStepPick1008, {0, 1}, -quarter, {4, 6},
         {2, 0}, {{0, 0}, {1, 0}}},
    };
    for (const TWholeCase& c : cases) {
        SCOPED_TRACE(c.What);
        doc.Clear();
        doc.Grid.RotOrigin.SetAngle(0.0);
        if (c.Code == ToolTwoLinesIntersectionCode) {
            AddLine(0, 0, 10, 0);
            AddLine(3, -2, 3, 8);
        } else if (c.Code == ToolPointLineTransform2Code) {
            AddCircle(4, 4, 1);
            AddLine(4, 0, 4, 10);
        } else {
            AddCircle(4, 4, 1);
            AddCircle(4, 10, 1);
        }
        TPoint2D& probe = AddPoint(c.Probe[0], c.Probe[1]);
        Command(c.Code);
        doc.CoordReferences.clear();
        Responder().Answer(TDialogKind::ShowMessage, IDOK);
        for (int index : c.Picks) {
            PickedElementIndex = index;
            (doc.*c.Pick)(-1, -1);
        }
        ASSERT_NE(Responder().Last(), nullptr);
        EXPECT_EQ(Responder().Last()->Request.Text, "Finished!");
        EXPECT_EQ(CoordPickCount, 0);
        EXPECT_EQ(doc.ToolKind, ToolNoneAfterSystem);
        EXPECT_NEAR(doc.Grid.RotOrigin.GetAngle(), c.Angle, 1e-7);
        EXPECT_NEAR(probe.LocalX, c.Local[0], 1e-6);
        EXPECT_NEAR(probe.LocalY, c.Local[1], 1e-6);
        ASSERT_EQ(doc.CoordReferences.size(), c.References.size());
        for (size_t i = 0; i < c.References.size(); ++i) {
            EXPECT_EQ(doc.CoordReferences[i].ElementIndex, c.References[i].ElementIndex) << i;
            EXPECT_EQ(doc.CoordReferences[i].PointSelector, c.References[i].PointSelector) << i;
        }
    }
    // An index outside the list is a miss: the count stays.
    doc.Clear();
    Command(Tool2PointsFormXCode);
    PickedElementIndex = 3;
    doc.CoordStepPick1008(0, 0);
    EXPECT_EQ(CoordPickCount, 0);
    EXPECT_EQ(doc.ToolKind, Tool2PointsFormXCode);
}
