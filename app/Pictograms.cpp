/*
 * Draws small square icons from text instead of loading image files. One constant table maps a
 * name to a short drawing program, and a second maps an image list's name to the pictures it
 * holds, in index order. Filling a list finds its row, splits it into names, draws each onto one
 * reused bitmap and adds the result with white as the transparent colour. Drawing clears the
 * bitmap to white, looks up the name and interprets the program at the asked pixel size. Names tie
 * the two tables together, and an unknown name gives a blank picture.
 */
#include "app/Pictograms.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both views point at string literals, so the table needs no construction at run time and the text
// stays valid for the life of the program.
struct TPictogram {
    // Compared exactly, including case, with the names in the list table and the name passed to
    // DrawPictogram.
    std::string_view Name;
    // One command a line, separated by ';', coordinates on 0..100:
    //   K rrggbb        pen (and fill) colour
    //   W n             pen width in 1/48 of the picture
    //   S solid|dash    pen style
    //   L x1 y1 x2 y2   line          P x1 y1 x2 y2 ...  polyline
    //   C cx cy r       circle        F cx cy r          filled disc
    //   E cx cy rx ry   ellipse       R x1 y1 x2 y2      rectangle
    //   A cx cy r a0 a1 arc from angle a0 to a1 (degrees, counter-clockwise)
    //   G x1 y1 ...     filled polygon
    //   T x y h text    text with its top left corner at (x, y), height h
    std::string_view Program;
};

// Pieces that several pictograms share.
#define DOT_BLUE "K 0000c0;"
// The shared pieces end with ';' because the compiler joins them directly to the literal that
// follows. This one also returns the pen to solid and to width 3, otherwise the picture after it
// would be dashed too. The colour stays grey until the next K.
#define AUTO_FRAME "K 808080;S dash;W 1;R 6 6 94 94;S solid;W 3;"
// Changes the colour only, so the pen width is still the starting 1 pixel when the picture's own
// commands begin.
#define OBJECT_MARK "K 008000;F 84 16 8;"
#define BOX_FRAME "K c06000;S dash;W 1;R 10 10 90 90;S solid;W 3;"
// A small cross in the lower right corner, between 70 and 92 on both axes. The tool pictures are
// drawn mostly up and to the left of it.
#define TOOL_MARK "K c00000;W 2;L 70 92 92 70;L 78 92 92 78;W 3;"
// The horizontal line at 48 splits the picture into two charts. The curve goes above it, and the
// letter, with its top at 54, goes below.
#define SPC_CHART_AXES "K 404040;W 2;L 8 6 8 94;L 8 48 94 48;L 8 94 94 94;W 3;"
// Leaves the pen dark grey and at width 2. The pictures that use it set their own colour and width
// before drawing the red cross.
#define SPC_DATA_SHEET "K 404040;W 2;R 6 8 94 92;L 6 32 94 32;L 6 58 94 58;L 34 8 34 92;L 64 8 64 92;"

// Commands paint in order, so later ones cover earlier ones: a white shape meant to lie on a dark
// one has to come after it. The order of the rows matters only if a name occurs twice, when the
// first row is used.
constexpr TPictogram Pictograms[] = {
    // elements
    {"Point", "K 000000;W 2;L 50 20 50 80;L 20 50 80 50;K c00000;F 50 50 10"},
    {"Line", "K 000000;W 4;L 14 80 86 20;K c00000;F 14 80 7;F 86 20 7"},
    {"Circle", "K 000000;W 4;C 50 50 34;K c00000;F 50 50 5"},
    {"Arc", "K 000000;W 4;A 50 60 36 0 180;K c00000;F 14 60 6;F 86 60 6"},
    {"Ellipse", "K 000000;W 4;E 50 50 40 24;K c00000;F 50 50 5"},
    {"BSpline", "K 000000;W 4;P 8 70 22 40 38 30 52 50 66 70 80 62 92 30;K c00000;F 22 40 5;F 52 50 5;F 80 62 5"},
    {"RegressionLine", "K 000000;W 3;L 10 78 90 22;K c00000;F 20 62 5;F 36 62 5;F 48 46 5;F 62 44 5;F 78 28 5"},
    {"PointCloud", "K c00000;F 20 30 5;F 40 22 5;F 62 34 5;F 30 56 5;F 54 60 5;F 76 52 5;F 44 80 5;F 70 78 5"},
    {"LineMidPoint", "K 000000;W 4;L 10 80 90 20;K c00000;F 50 50 9"},
    {"PointLineDistance", "K 000000;W 4;L 10 86 90 86;K c00000;F 50 20 7;K 0000c0;W 2;L 50 28 50 84;L 44 74 50 84;L 56 74 50 84"},
    {"PointCircleTangents", "K 000000;W 3;C 64 56 24;K c00000;F 12 20 6;K 0000c0;W 2;L 12 20 40 58;L 12 20 82 38"},
    {"LinesIntersection", "K 000000;W 4;L 10 80 90 30;L 10 20 90 70;K c00000;F 50 55 8"},
    {"CentralLine", "K 000000;W 4;L 10 20 90 40;L 10 80 90 60;K 0000c0;W 2;S dash;L 6 50 94 50;S solid"},
    {"Width", "K 000000;W 4;L 10 24 90 24;L 10 76 90 76;K 0000c0;W 2;L 50 28 50 72;L 44 36 50 28;L 56 36 50 28;L 44 64 50 72;L 56 64 50 72"},
    {"CircleLineDistance", "K 000000;W 3;C 50 30 20;W 4;L 8 88 92 88;K 0000c0;W 2;L 50 30 50 86;K c00000;F 50 30 5"},
    {"CircleLineIntersection", "K 000000;W 3;C 50 50 30;W 4;L 6 70 94 40;K c00000;F 22 61 7;F 79 42 7"},
    {"CirclesIntersection", "K 000000;W 3;C 36 50 26;C 64 50 26;K c00000;F 50 28 7;F 50 72 7"},
    {"CentreDistance", "K 000000;W 3;C 26 50 18;C 74 50 18;K 0000c0;W 2;L 26 50 74 50;K c00000;F 26 50 5;F 74 50 5"},
    {"TwoCircleTangent", "K 000000;W 3;C 28 58 18;C 72 50 26;K 0000c0;W 2;L 28 40 72 24;L 28 76 72 76"},
    {"InputCoordinates", "K 000000;W 2;R 8 20 92 80;T 16 30 40 XY;K c00000;F 80 66 6"},
    {"AutoPoint", AUTO_FRAME "K 000000;W 2;L 50 24 50 76;L 24 50 76 50;K c00000;F 50 50 8"},
    {"AutoLine", AUTO_FRAME "K 000000;W 4;L 18 78 82 22"},
    {"AutoCircle", AUTO_FRAME "K 000000;W 4;C 50 50 28"},
    {"AutoEllipse", AUTO_FRAME "K 000000;W 4;E 50 50 34 20"},
    {"AutoArc", AUTO_FRAME "K 000000;W 4;A 50 62 30 0 180"},
    {"FootSwitch", "K 404040;G 14 84 86 84 86 70 30 52 14 70;K c00000;F 70 40 10"},
    {"PointPointDistance", "K c00000;F 18 70 7;F 82 30 7;K 0000c0;W 2;L 18 70 82 30"},
    {"ObjectPoint", OBJECT_MARK "K 000000;W 2;L 40 30 40 80;L 15 55 65 55;K c00000;F 40 55 8"},
    {"ObjectLine", OBJECT_MARK "K 000000;W 4;L 12 86 70 30"},
    {"ObjectCircle", OBJECT_MARK "K 000000;W 4;C 44 56 28"},
    {"ObjectEllipse", OBJECT_MARK "K 000000;W 4;E 44 56 34 20"},
    {"ObjectCentroid", OBJECT_MARK "K 404040;G 16 80 30 30 70 40 80 84;K c00000;F 50 60 6"},
    {"BoxPoint", BOX_FRAME "K c00000;F 50 50 8"},
    {"BoxLine", BOX_FRAME "K 000000;W 4;L 20 80 80 20"},
    {"BoxCircle", BOX_FRAME "K 000000;W 4;C 50 50 26"},
    {"BoxEllipse", BOX_FRAME "K 000000;W 4;E 50 50 32 18"},
    {"BoxArc", BOX_FRAME "K 000000;W 4;A 50 62 28 0 180"},
    {"ToolPoint", TOOL_MARK "K 000000;W 2;L 44 14 44 74;L 14 44 74 44;K c00000;F 44 44 7"},
    {"ToolLine", TOOL_MARK "K 000000;W 4;L 10 70 70 10"},
    {"ToolCircle", TOOL_MARK "K 000000;W 4;C 42 42 28"},
    {"ToolEllipse", TOOL_MARK "K 000000;W 4;E 42 42 34 20"},
    {"ToolArc", TOOL_MARK "K 000000;W 4;A 42 52 30 0 180"},
    {"ToolPointCloud", TOOL_MARK "K c00000;F 20 24 5;F 44 18 5;F 30 46 5;F 56 40 5;F 20 66 5"},
    {"EdgePoint", "K 404040;G 10 10 50 10 50 90 10 90;K c00000;F 50 50 8"},
    {"Depth", "K 000000;W 3;L 20 20 80 20;L 20 80 80 80;K 0000c0;L 50 24 50 76;L 42 34 50 24;L 58 34 50 24;L 42 66 50 76;L 58 66 50 76"},
    {"Lock", "K 404040;W 6;A 50 40 18 0 180;L 32 40 32 48;L 68 40 32 40;G 24 48 76 48 76 88 24 88"},
    {"UsbFoot", "K 404040;G 14 84 86 84 86 70 30 52 14 70;T 50 10 30 USB"},
    {"SerialFoot", "K 404040;G 14 84 86 84 86 70 30 52 14 70;T 50 10 30 232"},
    // coordinate systems
    {"MachineOrigin", "K 000000;W 3;L 20 80 90 80;L 20 80 20 10;K c00000;F 20 80 8"},
    {"TranslateCoordinate", "K 808080;W 2;L 10 90 60 90;L 10 90 10 40;K 000000;W 3;L 40 60 92 60;L 40 60 40 8"},
    {"TwoPointsFormX", "K 000000;W 3;L 10 80 92 80;L 20 90 20 10;K c00000;F 40 80 7;F 78 80 7"},
    {"TwoPointsFormY", "K 000000;W 3;L 10 80 92 80;L 20 90 20 10;K c00000;F 20 56 7;F 20 24 7"},
    {"RotateCoordinate", "K 000000;W 3;L 20 80 86 46;L 20 80 54 14;K 0000c0;W 2;A 20 80 40 0 30"},
    {"PointLineCross1", "K 000000;W 3;L 10 70 90 70;K c00000;F 30 30 7;K 0000c0;W 2;L 30 30 30 70;T 60 14 34 1"},
    {"PointLineCross2", "K 000000;W 3;L 10 70 90 70;K c00000;F 30 30 7;K 0000c0;W 2;L 30 30 30 70;T 60 14 34 2"},
    {"TwoPointsMidpoint", "K c00000;F 14 70 7;F 86 30 7;K 0000c0;W 3;C 50 50 10;K 000000;W 1;L 14 70 86 30"},
    {"TwoLinesOrigin", "K 000000;W 3;L 10 80 90 30;L 10 20 90 70;K 0000c0;C 50 55 10"},
    {"RePan", "K 000000;W 3;L 20 80 90 80;L 20 80 20 10;K 0000c0;W 2;P 40 50 70 50 62 42;L 70 50 62 58"},
    {"CoordinateSetup", "K 000000;W 3;L 20 80 90 80;L 20 80 20 10;K 808080;W 6;C 64 40 14"},
    // guide arrows
    {"ArrowUp", "K 0000c0;W 6;L 50 88 50 16;G 50 8 28 36 72 36"},
    {"ArrowUpRight", "K 0000c0;W 6;L 18 82 78 22;G 86 14 50 22 78 50"},
    {"ArrowRight", "K 0000c0;W 6;L 12 50 84 50;G 92 50 64 28 64 72"},
    {"ArrowDownRight", "K 0000c0;W 6;L 18 18 78 78;G 86 86 78 50 50 78"},
    {"ArrowDown", "K 0000c0;W 6;L 50 12 50 84;G 50 92 28 64 72 64"},
    {"ArrowDownLeft", "K 0000c0;W 6;L 82 18 22 78;G 14 86 22 50 50 78"},
    {"ArrowLeft", "K 0000c0;W 6;L 88 50 16 50;G 8 50 36 28 36 72"},
    {"ArrowUpLeft", "K 0000c0;W 6;L 82 82 22 22;G 14 14 50 22 22 50"},
    {"FourWayCross", "K 0000c0;W 5;L 50 14 50 86;L 14 50 86 50;G 50 4 38 20 62 20;G 50 96 38 80 62 80;G 4 50 20 38 20 62;G 96 50 80 38 80 62"},
    // files, edit, calibration, help, windows
    {"NewFile", "K 404040;W 2;P 20 8 64 8 82 26 82 92 20 92 20 8;L 64 8 64 26 82 26"},
    {"OpenFile", "K a07000;G 8 30 40 30 46 20 92 20 92 84 8 84"},
    {"SaveFile", "K 404040;G 10 10 90 10 90 90 10 90;K ffffff;G 24 14 76 14 76 42 24 42;G 30 60 70 60 70 86 30 86"},
    {"SaveFileAs", "K 404040;G 10 10 80 10 80 80 10 80;K ffffff;G 22 14 68 14 68 38 22 38;K c00000;W 4;L 60 92 92 60"},
    {"Dxf", "K 404040;W 2;R 8 8 92 92;T 14 30 40 DXF"},
    {"Picture", "K 404040;W 2;R 8 14 92 86;K 008000;G 14 80 40 44 60 66 70 54 88 80"},
    {"ImageBox", "K 404040;W 2;R 8 8 92 92;K 0000c0;F 50 50 20"},
    {"Text", "K 404040;W 2;R 16 8 84 92;L 28 28 72 28;L 28 46 72 46;L 28 64 60 64"},
    {"Word", "K c04000;G 8 8 92 8 92 92 8 92;K ffffff;T 24 24 56 W"},
    {"Excel", "K 207020;G 8 8 92 8 92 92 8 92;K ffffff;T 26 24 56 X"},
    {"Exit", "K 404040;W 3;R 10 10 60 90;K c00000;W 5;L 40 50 92 50;L 78 36 92 50;L 78 64 92 50"},
    {"Undo", "K 0000c0;W 5;A 54 56 30 270 90;G 20 26 40 12 40 40"},
    {"SelectView", "K 404040;W 2;S dash;R 12 12 88 88;S solid;K 000000;G 40 40 40 88 52 74 64 92 72 88 60 70 78 68"},
    {"FillView", "K 404040;W 2;R 8 8 92 92;K 0000c0;W 3;L 20 20 80 80;L 20 80 80 20"},
    {"Delete", "K c00000;W 8;L 20 20 80 80;L 20 80 80 20"},
    {"DeleteSelect", "K 404040;W 2;S dash;R 10 10 90 90;S solid;K c00000;W 6;L 30 30 70 70;L 30 70 70 30"},
    {"CalibrationTarget", "K 000000;W 3;C 50 50 36;C 50 50 18;L 50 6 50 94;L 6 50 94 50"},
    {"LoadCalibration", "K a07000;G 8 30 40 30 46 20 92 20 92 84 8 84;K 000000;W 3;C 50 56 16"},
    {"SaveCalibration", "K 404040;G 10 10 90 10 90 90 10 90;K ffffff;C 50 50 22"},
    {"Lens", "K 0000c0;W 4;E 50 50 20 40;K 000000;W 2;L 4 50 96 50"},
    {"Compensation", "K 000000;W 3;L 8 80 92 80;L 20 74 20 86;L 40 74 40 86;L 60 74 60 86;L 80 74 80 86;K c00000;P 8 50 30 40 50 54 70 42 92 48"},
    {"Home", "K 404040;G 50 10 90 46 78 46 78 90 22 90 22 46 10 46"},
    {"Plane", "K 404040;G 10 70 60 90 90 40 40 20;K ffffff;W 2;L 24 62 70 78"},
    {"Help", "K 0000c0;F 50 50 42;K ffffff;T 34 20 60 ?"},
    {"Web", "K 0000c0;W 3;C 50 50 40;E 50 50 18 40;L 10 50 90 50"},
    {"About", "K 0000c0;F 50 50 42;K ffffff;T 40 20 60 i"},
    {"SpcChart", "K 404040;W 2;L 10 90 10 10;L 10 90 92 90;K c00000;P 14 60 30 40 46 64 62 30 78 50 90 36"},
    {"Companion", "K 404040;W 2;R 8 20 56 76;R 44 32 92 88;K 0000c0;L 32 48 68 60"},
    {"English", "K 404040;W 2;R 4 14 96 86;K 000000;T 14 26 50 En"},
    {"TraditionalChinese", "K 404040;W 2;R 4 14 96 86;K c00000;T 14 26 50 Tc"},
    {"SimplifiedChinese", "K 404040;W 2;R 4 14 96 86;K c00000;T 14 26 50 Sc"},
    // button glyphs
    // a light that is off (its off button) and one that is lit (its on button, with rays)
    {"LampSegment", "K a0a0a0;F 50 50 34;K 404040;W 2;C 50 50 34"},
    {"Lamp", "K a0a0a0;F 50 50 40;K 404040;W 2;C 50 50 40;C 50 50 16"},
    {"LampSegmentLit", "K ffd820;F 50 50 28;K c08000;W 2;C 50 50 28;W 3;L 50 4 50 16;L 50 84 50 96;L 4 50 16 50;L 84 50 96 50;L 18 18 26 26;L 74 74 82 82;L 18 82 26 74;L 74 26 82 18"},
    {"LampLit", "K ffd820;F 50 50 34;K c08000;W 2;C 50 50 34;C 50 50 14;W 3;L 50 2 50 12;L 50 88 50 98;L 2 50 12 50;L 88 50 98 50;L 16 16 22 22;L 78 78 84 84;L 16 84 22 78;L 78 22 84 16"},
    {"BestFit", "K 404040;W 2;R 8 8 92 92;K 0000c0;W 3;P 30 10 10 10 10 30;P 70 10 90 10 90 30;P 10 70 10 90 30 90;P 90 70 90 90 70 90"},
    {"Numbers", "K 000000;T 10 20 60 12;K c00000;F 80 76 8"},
    {"CrossMark", "K c00000;W 4;L 20 20 80 80;L 20 80 80 20"},
    {"AbsInc", "K 000000;T 6 6 40 ABS;T 12 52 40 INC"},
    {"Folder", "K a07000;G 8 30 40 30 46 20 92 20 92 84 8 84"},
    {"Coordinate", "K 000000;W 3;L 16 84 90 84;L 16 84 16 10;T 50 40 30 XY"},
    // the measuring program's page
    {"Learn", "K 404040;W 3;C 50 50 40;K c00000;F 50 50 22"},
    {"Run", "K 008000;G 22 10 86 50 22 90"},
    {"RunRepeat", "K 008000;G 14 20 58 50 14 80;K 0000c0;W 4;A 66 50 22 270 90;G 66 18 78 10 78 28"},
    {"Stop", "K c00000;G 18 18 82 18 82 82 18 82"},
    {"Fundamental", "K 404040;W 3;C 30 70 14;L 10 70 92 70;K c00000;W 4;L 30 92 30 8;G 30 4 22 18 38 18"},
    {"Insert", "K 404040;W 3;L 40 20 90 20;L 40 50 90 50;L 40 80 90 80;K 008000;G 8 38 30 50 8 62"},
    {"DeleteStep", "K 404040;W 3;L 10 20 60 20;L 10 50 60 50;L 10 80 60 80;K c00000;W 6;L 66 36 92 64;L 66 64 92 36"},
    {"CloneCopy", "K 404040;W 3;R 8 8 60 60;R 36 36 92 92"},
    {"RotateCopy", "K 404040;W 3;R 8 40 52 84;K 0000c0;W 4;A 56 48 30 270 0;G 86 48 74 34 98 34"},
    {"StageStop", "K c00000;G 30 8 70 8 92 30 92 70 70 92 30 92 8 70 8 30;K ffffff;W 8;L 30 50 70 50"},
    // the SPC window's tool bar: the chart kinds (the X chart above, the
    // letter of the chart below it), the histogram, the data deletes and the
    // survey data sheet
    {"SpcXR", SPC_CHART_AXES "K c00000;P 14 32 32 16 50 34 68 18 90 28;K 0000c0;T 42 54 38 R"},
    {"SpcXmR", SPC_CHART_AXES "K 008000;W 1;L 12 24 92 24;W 3;K c00000;P 14 32 32 16 50 34 68 18 90 28;K 0000c0;T 42 54 38 R"},
    {"SpcXRm", SPC_CHART_AXES "K c00000;F 16 32 4;F 34 16 4;F 52 34 4;F 70 18 4;F 88 28 4;K 0000c0;T 28 54 38 Rm"},
    {"SpcXS", SPC_CHART_AXES "K c00000;P 14 32 32 16 50 34 68 18 90 28;K 0000c0;T 42 54 38 S"},
    {"SpcHistogram", "K 404040;W 2;L 6 92 94 92;K 0000c0;G 10 92 10 72 26 72 26 92;G 28 92 28 46 44 46 44 92;"
                     "G 46 92 46 20 62 20 62 92;G 64 92 64 42 80 42 80 92;G 82 92 82 74 94 74 94 92;"
                     "K c00000;W 3;P 6 84 24 62 52 12 78 58 94 86"},
    {"SpcDeleteRow", SPC_DATA_SHEET "K c00000;W 6;L 16 66 84 88;L 16 88 84 66"},
    {"SpcDeleteValue", SPC_DATA_SHEET "K c00000;W 6;L 68 66 90 88;L 68 88 90 66"},
    {"SpcSurveySheet", "K 404040;W 2;R 16 6 84 94;L 28 22 72 22;L 28 38 72 38;L 28 54 56 54;"
                            "K 008000;W 6;P 42 74 54 86 78 60"},
};

#undef DOT_BLUE
#undef AUTO_FRAME
#undef OBJECT_MARK
#undef BOX_FRAME
#undef TOOL_MARK
#undef SPC_CHART_AXES
#undef SPC_DATA_SHEET

// Which pictograms fill which image list, in index order; "" leaves a
// blank picture so that the later indexes keep their places.
struct TImageListPictures {
    // Must equal the name given to FillImageList exactly; the first matching row is used.
    std::string_view List;
    // The position in this text is the image index, counted from 0. In ImageListImg the two commas
    // after ObjectCentroid (index 8) leave index 9 blank and put BoxPoint at 10.
    std::string_view Pictures;  // separated by ','
};

// Adding or removing a name in the middle shifts all later indexes of that list. The same picture
// can have different indexes in different lists: PointLineDistance is 9 in ImageListGeo but 8 in
// ImageList1. Where a row spans several literals, each but the last must end with a comma, or two
// names fuse into one unknown name and the later pictures move up by one.
constexpr TImageListPictures ListPictures[] = {
    {"ImageListGeo48",
     "Point,Line,Circle,Arc,Ellipse,BSpline,RegressionLine,PointCloud,LineMidPoint,PointLineDistance,"
     "PointCircleTangents,LinesIntersection,CentralLine,Width,CircleLineDistance,CircleLineIntersection,"
     "CirclesIntersection,CentreDistance,TwoCircleTangent,InputCoordinates,AutoPoint,AutoLine,AutoCircle,"
     "AutoEllipse,AutoArc,FootSwitch,PointPointDistance,ObjectPoint"},
    {"ImageListGeo",
     "Point,Line,Circle,Arc,Ellipse,BSpline,RegressionLine,PointCloud,LineMidPoint,PointLineDistance,"
     "PointCircleTangents,LinesIntersection,CentralLine,Width,CircleLineDistance,CircleLineIntersection,"
     "CirclesIntersection,CentreDistance,TwoCircleTangent,InputCoordinates,AutoPoint,AutoLine,AutoCircle,"
     "AutoEllipse,AutoArc"},
    {"ImageListImg",
     "Picture,ImageBox,SaveFile,Picture,ObjectPoint,ObjectLine,ObjectCircle,ObjectEllipse,ObjectCentroid,,"
     "BoxPoint,BoxLine,BoxCircle,BoxEllipse,BoxArc,,,,,,,,ToolPoint,ToolLine,ToolCircle,ToolArc,ToolEllipse,"
     "Depth,Lock,,,,,UsbFoot,SerialFoot,ToolPointCloud,EdgePoint"},
    {"ImageListCoor",
     "MachineOrigin,TranslateCoordinate,TwoPointsFormX,TwoPointsFormY,RotateCoordinate,PointLineCross1,"
     "PointLineCross2,TwoPointsMidpoint,TwoLinesOrigin,RePan,CoordinateSetup"},
    {"ImageList3",
     "ArrowUp,ArrowUpRight,ArrowRight,ArrowDownRight,ArrowDown,ArrowDownLeft,ArrowLeft,ArrowUpLeft,FourWayCross"},
    {"ImageList2", "Point,Line,Circle,Arc,Ellipse,PointCloud,Coordinate"},
    {"ImageList1",
     "Point,Line,Circle,Arc,Ellipse,BSpline,RegressionLine,PointCloud,PointLineDistance,CentreDistance,"
     "LinesIntersection,Coordinate,Folder"},
    {"ImageListFile", "NewFile,OpenFile,SaveFile,SaveFileAs,Dxf,Picture,ImageBox,Text,Dxf,Word,Excel,Exit"},
    {"ImageListFile1", "NewFile,OpenFile,SaveFile,SaveFileAs,Dxf,Picture,ImageBox,Text,Dxf,Word,Excel,Exit"},
    {"ImageListEdit", "Undo,SelectView,FillView,Delete,DeleteSelect"},
    {"ImageListCalibration", "CalibrationTarget,LoadCalibration,SaveCalibration,Lens,Compensation,Home,Plane"},
    {"ImageListCalibration1", "CalibrationTarget,LoadCalibration,SaveCalibration,Lens,Compensation,Home,Plane"},
    {"ImageListLanguage", "English,TraditionalChinese,SimplifiedChinese"},
    {"ImageListHelp", "Help,Web,About"},
    {"ImageListWindows", "SpcChart,Companion"},
};

// Linear search returning a pointer into the constant table, so the caller does not own it and it
// never goes stale.
const TPictogram* FindPictogram(std::string_view name)
{
    for (const TPictogram& p : Pictograms)
        if (p.Name == name)
            return &p;
    // The empty name also ends here, as no row has an empty name; this is how gaps in a list
    // become blank pictures.
    return nullptr;
}

// Turns rrggbb text into a TColor, which keeps red in the lowest byte and blue in the third, the
// reverse of the text.
TColor ParseColour(const std::string& rgb)
{
    // Text without leading hex digits gives 0, which is black.
    const unsigned long v = std::strtoul(rgb.c_str(), nullptr, 16);
    // Swaps the outer bytes and keeps green in place: c06000 is read as 0xC06000 and becomes
    // 0x0060C0.
    return static_cast<TColor>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

// Interprets one drawing program. Colour, pen width and pen style carry over from command to
// command, while the brush is clear except during a filled shape. Unknown commands, and shapes
// with too few numbers, draw nothing. The background must already be painted, and the pen and
// brush are not restored afterwards.
void Run(std::string_view program, int size, TCanvas& canvas)
{
    // Maps 0..100 to pixels, rounding to the nearest: at size 48, 94 gives 45.12 and so 45. Radii
    // are added before scaling, so each edge is rounded only once.
    const auto scale = [size](double v) { return static_cast<int>(v * size / 100.0 + 0.5); };
    // Remembered apart from the pen because filled shapes and text need the current colour for the
    // brush and the font.
    TColor colour = clBlack;
    // The canvas may still hold the pen of the previous picture, since FillImageList draws them
    // all on one bitmap. Without this reset a last dash style or width would leak into the next
    // picture.
    canvas.Pen()->SetColor(colour);
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetWidth(1);
    // DrawPictogram leaves a solid white brush. With it, an outline circle would paint over what
    // lies inside it, such as the grey disc that Lamp draws before its two circles.
    canvas.Brush()->SetStyle(bsClear);
    std::string text(program);
    std::stringstream commands(text);
    std::string command;
    // A ';' always ends a command, so the text of a T command cannot contain one.
    while (std::getline(commands, command, ';')) {
        // A new stream for each command keeps a failed read in one command from affecting the
        // next.
        std::istringstream in(command);
        std::string op;
        // Skips empty commands, such as those left by two separators in a row.
        if (!(in >> op))
            continue;
        std::vector<double> n;
        if (op == "K") {
            std::string rgb;
            in >> rgb;
            colour = ParseColour(rgb);
            // Only the pen changes here; filled shapes set the brush themselves and clear it
            // again.
            canvas.Pen()->SetColor(colour);
            continue;
        }
        if (op == "S") {
            std::string style;
            in >> style;
            // Any word other than "dash" selects a solid line.
            canvas.Pen()->SetStyle(style == "dash" ? psDash : psSolid);
            continue;
        }
        // K, S and T are handled before the number loop below because they carry words. Text may
        // itself be digits, as in Numbers, where the final 12 is what gets written and not a
        // coordinate.
        if (op == "T") {
            double x = 0, y = 0, h = 0;
            in >> x >> y >> h;
            std::string words;
            // Skips the blank after the height, then takes the rest of the command, so the text
            // may contain spaces.
            std::getline(in >> std::ws, words);
            canvas.Font()->SetColor(colour);
            // In the VCL a negative height sets the size of the characters themselves, without the
            // leading above them. The floor of 6 pixels acts on small pictures: height 30 at size
            // 16 scales to 5 and is raised to 6.
            canvas.Font()->SetHeight(-std::max(6, scale(h)));
            canvas.Font()->SetStyle(TFontStyles() << fsBold);
            // The brush is clear at this point, so the text is drawn without a background box and
            // what lies under it stays visible.
            canvas.TextOut(scale(x), scale(y), AnsiString(words.c_str()));
            continue;
        }
        // Reads until the first item that is not a number.
        for (double v; in >> v;)
            n.push_back(v);
        // The branches below check the count before using an index, so the 0 is only a fallback
        // that keeps the access within bounds.
        const auto at = [&](size_t i) { return i < n.size() ? scale(n[i]) : 0; };
        if (op == "W") {
            // Widths are in 1/48 of the picture and never fall below one pixel. W 3 gives 3 at
            // size 48 and 2 at size 24; W 1 at size 16 would round to 0 and is raised to 1.
            canvas.Pen()->SetWidth(std::max(1, static_cast<int>((n.empty() ? 1 : n[0]) * size / 48.0 + 0.5)));
        } else if (op == "L" && n.size() >= 4) {
            canvas.MoveTo(at(0), at(1));
            canvas.LineTo(at(2), at(3));
        } else if (op == "P" && n.size() >= 4) {
            canvas.MoveTo(at(0), at(1));
            // Takes the numbers in pairs and ignores an odd one at the end. The polyline is not
            // closed, so a closed outline such as NewFile's repeats its first point.
            for (size_t i = 2; i + 1 < n.size(); i += 2)
                canvas.LineTo(at(i), at(i + 1));
        } else if (op == "C" && n.size() >= 3) {
            // Passes the corners of the box around the circle: C 50 50 34 at size 48 gives a box
            // from 8 to 40 on both axes.
            canvas.Ellipse(scale(n[0] - n[2]), scale(n[1] - n[2]), scale(n[0] + n[2]), scale(n[1] + n[2]));
        } else if (op == "F" && n.size() >= 3) {
            canvas.Brush()->SetStyle(bsSolid);
            canvas.Brush()->SetColor(colour);
            // The right and bottom edges of the box are exclusive, so one pixel is added to keep
            // tiny discs from shrinking. F 16 32 4 at size 16 spans x from 2 to 3, which becomes 2
            // to 4.
            canvas.Ellipse(scale(n[0] - n[2]), scale(n[1] - n[2]), scale(n[0] + n[2]) + 1, scale(n[1] + n[2]) + 1);
            // Back to clear, so that outlines drawn later do not fill their inside with this
            // colour.
            canvas.Brush()->SetStyle(bsClear);
        } else if (op == "E" && n.size() >= 4) {
            canvas.Ellipse(scale(n[0] - n[2]), scale(n[1] - n[3]), scale(n[0] + n[2]), scale(n[1] + n[3]));
        } else if (op == "R" && n.size() >= 4) {
            // The clear brush makes this an outline only; filled rectangles are written as G with
            // four points.
            canvas.Rectangle(at(0), at(1), at(2), at(3));
        } else if (op == "A" && n.size() >= 5) {
            constexpr double toRad = 3.14159265358979 / 180.0;
            const double cx = n[0], cy = n[1], r = n[2];
            // Arc takes the box of the full circle, then a start and an end point, and runs
            // counter-clockwise between them. The sine is subtracted because y grows downwards on
            // the canvas. A 50 60 36 0 180 starts at (86, 60), passes over the top at (50, 24) and
            // ends at (14, 60).
            canvas.Arc(scale(cx - r), scale(cy - r), scale(cx + r), scale(cy + r),
                       scale(cx + r * std::cos(n[3] * toRad)), scale(cy - r * std::sin(n[3] * toRad)),
                       scale(cx + r * std::cos(n[4] * toRad)), scale(cy - r * std::sin(n[4] * toRad)));
        } else if (op == "G" && n.size() >= 6) {
            // At least three points are required. Polygon joins the last point to the first
            // itself, so programs need not repeat it.
            std::vector<TPoint> points;
            for (size_t i = 0; i + 1 < n.size(); i += 2)
                points.emplace_back(at(i), at(i + 1));
            canvas.Brush()->SetStyle(bsSolid);
            canvas.Brush()->SetColor(colour);
            canvas.Polygon(points);
            canvas.Brush()->SetStyle(bsClear);
        }
    }
}

}  // namespace

// Resizes and clears the bitmap whether or not the name is known, so after a false result the
// caller holds a blank white square of the asked size and not an old picture.
bool DrawPictogram(std::string_view name, int size, TBitmap& bitmap)
{
    bitmap.SetSize(size, size);
    TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(clWhite);
    // The rectangle's right and bottom are exclusive, so this covers pixels 0 to size - 1. White
    // matters: it is the colour FillImageList masks out.
    canvas.FillRect(TRect(0, 0, size, size));
    const TPictogram* pictogram = FindPictogram(name);
    if (!pictogram)
        return false;
    Run(pictogram->Program, size, canvas);
    return true;
}

// Replaces the contents of the list with the pictures of its row. True means that the list name
// was found, not that each picture name was. Pictures are square with the list's width as their
// side, so the list's height is expected to equal its width.
bool FillImageList(std::string_view listName, TImageList& list)
{
    for (const TImageListPictures& entry : ListPictures) {
        if (entry.List != listName)
            continue;
        // Done only after a match, so a list with an unknown name keeps its images.
        list.Clear();
        std::string names(entry.Pictures);
        std::stringstream in(names);
        std::string name;
        // One bitmap serves the whole list; this works because DrawPictogram repaints it
        // completely each time.
        TBitmap picture;
        while (std::getline(in, name, ',')) {
            // The result is not checked: an unknown or empty name leaves a white picture, which is
            // still added below so that the index count stays right.
            DrawPictogram(name, list.Width(), picture);
            // Pure white becomes transparent, and that includes white drawn by a program: the W in
            // Word shows the background through the coloured square.
            list.AddMasked(&picture, clWhite);
        }
        // A trailing empty name still takes its place.
        if (!names.empty() && names.back() == ',') {
            DrawPictogram("", list.Width(), picture);
            list.AddMasked(&picture, clWhite);
        }
        return true;
    }
    // No row has this name, and the list has not been touched.
    return false;
}
