// The face the measuring object drives the seven tools through: the tool a
// kind maps to, and the handle record a step is written from and laid from,
// each tool reading and writing only the fields it has.
#include "ToolScene.h"

#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"
#include "imaging/Measure.h"

#include <memory>

using namespace tooltest;

namespace {

// A handle at the machine position of a pixel of the scene.
TImgPoint At(double px, double py)
{
    TImgPoint p;
    p.X = MachineX(px);
    p.Y = MachineY(py);
    return p;
}

class ToolFace : public ToolScene {
protected:
    ToolFace()
    {
        engine = std::make_unique<TMeasure>();
        for (MLMeasureTool* tool : engine->GaugingTools()) tool->Init(&Frame, &View, &Calib, Screen);
    }

    std::unique_ptr<TMeasure> engine;
};

TEST_F(ToolFace, EachKindMapsToItsOwnToolAndNoOtherKindToAny)
{
    const struct {
        int Kind;
        const MLMeasureTool* Tool;
    } cases[] = {
        {25, &engine->PointTool},   {26, &engine->LineTool},       {27, &engine->CircleTool},
        {28, &engine->ArcTool},     {29, &engine->EllipseTool},    {30, &engine->PointGroupTool},
        {31, &engine->EdgePointTool}, {24, nullptr}, {32, nullptr}, {0, nullptr}, {-1, nullptr}, {9, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(engine->GaugingTool(c.Kind), c.Tool) << c.Kind;
}

// A record laid and read back: the fields a tool has come back as they were
// laid (the points at their machine positions, the widths whole, the side),
// the others keep what the record held, so that a step keeps its values there.
TEST_F(ToolFace, HandlesComeBackInTheFieldsTheToolHasAndLeaveTheOthers)
{
    // Points on a circle about (320, 240) of radius 100, and on an ellipse
    // about it of semi-axes 120 and 80.
    const TImgPoint ring[5] = {At(420, 240), At(320, 140), At(220, 240), At(320, 340), At(391, 311)};
    const TImgPoint oval[5] = {At(440, 240), At(357, 164), At(223, 193), At(223, 287), At(357, 316)};
    const struct {
        const char* Name;
        MLMeasureTool* Tool;
        const TImgPoint* Points;
        size_t Count;      // handle points the tool has
        bool HasWidth;     // the band's or box's half-width
        bool HasRing;      // the inner and outer widths
        bool HasFlag;      // the scan or search side
        bool MiddleOfEnds; // where the feature lies is between the first two points
    } cases[] = {
        {"point", &engine->PointTool, ring, 2, false, false, true, true},
        {"line", &engine->LineTool, ring, 2, true, false, true, true},
        {"circle", &engine->CircleTool, ring, 3, false, true, true, false},
        {"arc", &engine->ArcTool, ring, 3, false, true, true, false},
        {"ellipse", &engine->EllipseTool, oval, 5, false, true, true, false},
        {"point group", &engine->PointGroupTool, ring, 2, true, false, true, true},
        {"edge point", &engine->EdgePointTool, ring, 2, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MLToolHandles laid;
        for (size_t i = 0; i < 5; ++i) laid.Points[i] = c.Points[i];
        laid.Width = 9;
        laid.InnerWidth = 11;
        laid.OuterWidth = 13;
        laid.Flag = 1;
        ASSERT_TRUE(c.Tool->LayHandles(laid));

        // A record holding other values everywhere.
        MLToolHandles read;
        for (TImgPoint& p : read.Points) p = At(5, 7);
        read.Middle = At(3, 4);
        read.Width = -2;
        read.InnerWidth = -3;
        read.OuterWidth = -4;
        read.Flag = 7;
        c.Tool->GetHandles(read);

        for (size_t i = 0; i < 5; ++i) {
            const TImgPoint& expected = i < c.Count ? c.Points[i] : At(5, 7);
            EXPECT_EQ(read.Points[i].X, expected.X) << i;
            EXPECT_EQ(read.Points[i].Y, expected.Y) << i;
        }
        EXPECT_EQ(read.Width, c.HasWidth ? 9 : -2);
        EXPECT_EQ(read.InnerWidth, c.HasRing ? 11 : -3);
        EXPECT_EQ(read.OuterWidth, c.HasRing ? 13 : -4);
        EXPECT_EQ(read.Flag, c.HasFlag ? 1 : 7);
        if (c.MiddleOfEnds) {
            EXPECT_DOUBLE_EQ(read.Middle.X, (c.Points[0].X + c.Points[1].X) / 2.0);
            EXPECT_DOUBLE_EQ(read.Middle.Y, (c.Points[0].Y + c.Points[1].Y) / 2.0);
        } else {
            EXPECT_NE(read.Middle.X, At(3, 4).X) << "the ring tools write where their feature lies";
        }
    }
}

// Laid from a record, every tool is ready for the right release that
// measures, as after the operator's clicks: through the face the release
// finds the rim painted under the handles, and Result is the tool's own
// result element, the one the measuring object hands to the document.
TEST_F(ToolFace, ToolsLaidFromARecordMeasureOnTheRightReleaseIntoTheirResult)
{
    Paint(Frame, Disc(320, 240, 100));
    const struct {
        const char* Name;
        MLMeasureTool* Tool;
        const TImageElement* Result;
        TImgPoint Points[5];
        int Width;
    } cases[] = {
        // Across the rim on the right, from outside in.
        {"point", &engine->PointTool, &engine->PointTool.ResultPoint, {At(450, 240), At(380, 240)}, 0},
        {"line", &engine->LineTool, &engine->LineTool.ResultLine, {At(420, 220), At(420, 260)}, 6},
        {"circle", &engine->CircleTool, &engine->CircleTool.ResultCircle,
         {At(420, 240), At(320, 140), At(220, 240)}, 0},
        {"arc", &engine->ArcTool, &engine->ArcTool.ResultArc, {At(420, 240), At(320, 340), At(220, 240)}, 0},
        {"ellipse", &engine->EllipseTool, &engine->EllipseTool.ResultEllipse,
         {At(420, 240), At(320, 140), At(220, 240), At(320, 340), At(391, 311)}, 0},
        {"point group", &engine->PointGroupTool, &engine->PointGroupTool.ResultGroup,
         {At(420, 220), At(420, 260)}, 6},
        {"edge point", &engine->EdgePointTool, &engine->EdgePointTool.ResultPoint, {At(420, 240), At(460, 240)}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MLToolHandles handles;
        for (size_t i = 0; i < 5; ++i) handles.Points[i] = c.Points[i];
        handles.Width = c.Width;
        handles.InnerWidth = 7;
        handles.OuterWidth = 7;
        ASSERT_TRUE(c.Tool->LayHandles(handles));
        const int x = static_cast<int>(std::lround((c.Points[0].X - OriginX) / MmPerPixel));
        const int y = static_cast<int>(std::lround((OriginY - c.Points[0].Y) / MmPerPixel));
        EXPECT_TRUE(c.Tool->MouseUp(x, y, mbRight));
        EXPECT_EQ(&c.Tool->Result(), c.Result);
    }
}

}  // namespace
