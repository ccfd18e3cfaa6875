// The test part of the simulated machine: a plate with holes, slots, an
// ellipse, rounded corners, a notch and a calibration insert, lying on the
// stage glass under the camera.
//
// Every feature is an entry of SimTestPartFeatures, its true geometry in
// machine coordinates (millimetres, as the scales read them): a feature at
// (x, y) lies at the centre of the camera's view when the stage stands at
// X = x, Y = y. The camera draws the table in its order, each entry over the
// ones before, so the table is both the drawing and the answer a measuring
// test compares with.
//
// Where the measurable geometry is:
//   - straight edges: the plate's four sides (x = 120 and 180, y = 80 and
//     120, between the corner arcs), the four sides of the square hole
//     "Square" turned by 15 degrees, and the sides of the ceramic insert
//     (x = 156 and 176, y = 96 and 116), a bright patch on the bright plate;
//   - arcs: the plate's four corner arcs of radius 3 mm (centres 3 mm in
//     from each corner, a quarter circle each) and the notch, the lower half
//     of the circle "Notch" on the plate's top side;
//   - circles: the holes "Hole R1.5", "Hole R0.5", "Centre hole R1"; the
//     calibration circles "Calibration R1" and "Calibration R2" (dark discs
//     of radius 1 and 2 mm on the insert, the two targets of the zoom ratio
//     calibration); the 5 x 5 dots "Dot" of radius 0.15 mm at 0.5 mm pitch
//     on the insert;
//   - slots: "Slot" (horizontal) and "Slot 45" (at 45 degrees), each the
//     set of points within Radius of the segment between its two ends;
//   - the ellipse "Ellipse": semi-axes 2.0 and 1.2 mm, major axis at 30
//     degrees;
//   - the gear "Gear": an opening of 12 teeth at (151, 88), tip radius
//     1.75 mm, root radius 1.3125 mm (module 0.25), radial flanks, each
//     tooth 15 degrees wide, the first centred on +X.
// At the stage's power-up position (150, 100) the camera looks at the centre
// hole.
#pragma once

#include <array>
#include <string_view>
#include <vector>

// What a feature is made of, which sets its colour in the picture.
enum class SimMaterial {
    Glass,    // the stage glass around the plate and seen through its holes
    Plate,    // the plate's metal face
    Ceramic,  // the white calibration insert
    Ink,      // dark printed marks on the insert
};

enum class SimShape {
    // Rectangle of Width x Height around (X, Y), turned by AngleDeg, its
    // corners rounded with Radius (0: sharp corners).
    Rectangle,
    Circle,   // centre (X, Y), Radius
    // Centre (X, Y), semi-axes Width (major) and Height (minor), the major
    // axis turned by AngleDeg from the X axis.
    Ellipse,
    // The points within Radius of the segment (X, Y) to (X2, Y2).
    Slot,
    // Centre (X, Y): the disc of the root radius Width and Teeth teeth out
    // to the tip radius Radius, each tooth half a pitch wide with radial
    // flanks, the first one centred on the direction AngleDeg.
    Gear,
};

struct SimFeature {
    std::string_view Name;
    SimShape Shape;
    SimMaterial Material;
    double X;
    double Y;
    double Width = 0.0;
    double Height = 0.0;
    double Radius = 0.0;
    double AngleDeg = 0.0;
    double X2 = 0.0;
    double Y2 = 0.0;
    int Teeth = 0;  // of a gear
};

// The layout, in millimetres of the machine.
namespace SimTestPartLayout {
inline constexpr double PlateLeft = 120.0;
inline constexpr double PlateBottom = 80.0;
inline constexpr double PlateWidth = 60.0;
inline constexpr double PlateHeight = 40.0;
inline constexpr double CornerRadius = 3.0;
inline constexpr double DotPitch = 0.5;
inline constexpr double DotRadius = 0.15;
inline constexpr double DotGridX = 166.0;  // centre dot of the 5 x 5 grid
inline constexpr double DotGridY = 101.0;
inline constexpr int DotGridSide = 5;
}  // namespace SimTestPartLayout

namespace SimTestPartDetail {
using namespace SimTestPartLayout;

constexpr int DotCount = DotGridSide * DotGridSide;
constexpr int BaseCount = 15;

constexpr std::array<SimFeature, BaseCount + DotCount> Table()
{
    constexpr double L = PlateLeft;
    constexpr double B = PlateBottom;
    std::array<SimFeature, BaseCount + DotCount> t{{
        {"Plate", SimShape::Rectangle, SimMaterial::Plate, L + 30.0, B + 20.0, PlateWidth, PlateHeight, CornerRadius},
        {"Notch", SimShape::Circle, SimMaterial::Glass, L + 8.0, B + 40.0, 0, 0, 2.5},
        {"Hole R1.5", SimShape::Circle, SimMaterial::Glass, L + 8.0, B + 8.0, 0, 0, 1.5},
        {"Hole R0.5", SimShape::Circle, SimMaterial::Glass, L + 8.0, B + 20.0, 0, 0, 0.5},
        {"Ellipse", SimShape::Ellipse, SimMaterial::Glass, L + 8.0, B + 31.0, 2.0, 1.2, 0, 30.0},
        {"Centre hole R1", SimShape::Circle, SimMaterial::Glass, L + 30.0, B + 20.0, 0, 0, 1.0},
        {"Slot", SimShape::Slot, SimMaterial::Glass, L + 18.0, B + 8.0, 0, 0, 1.0, 0, L + 24.0, B + 8.0},
        {"Slot 45", SimShape::Slot, SimMaterial::Glass, L + 18.0, B + 30.0, 0, 0, 0.8, 0, L + 22.0, B + 34.0},
        {"Square", SimShape::Rectangle, SimMaterial::Glass, L + 42.0, B + 8.0, 3.0, 3.0, 0, 15.0},
        {"Insert", SimShape::Rectangle, SimMaterial::Ceramic, L + 46.0, B + 26.0, 20.0, 20.0},
        {"Calibration R1", SimShape::Circle, SimMaterial::Ink, L + 41.0, B + 31.0, 0, 0, 1.0},
        {"Calibration R2", SimShape::Circle, SimMaterial::Ink, L + 50.0, B + 31.0, 0, 0, 2.0},
        // A cross of two thin bars beside the dots, for locating by eye.
        {"Cross bar X", SimShape::Rectangle, SimMaterial::Ink, L + 40.0, B + 21.0, 2.0, 0.1},
        {"Cross bar Y", SimShape::Rectangle, SimMaterial::Ink, L + 40.0, B + 21.0, 0.1, 2.0},
        {"Gear", SimShape::Gear, SimMaterial::Glass, L + 31.0, B + 8.0, 1.3125, 0, 1.75, 0, 0, 0, 12},
    }};
    int k = BaseCount;
    for (int row = 0; row < DotGridSide; ++row)
        for (int col = 0; col < DotGridSide; ++col)
            t[k++] = {"Dot", SimShape::Circle, SimMaterial::Ink, DotGridX + (col - DotGridSide / 2) * DotPitch,
                      DotGridY + (row - DotGridSide / 2) * DotPitch, 0, 0, DotRadius};
    return t;
}
}  // namespace SimTestPartDetail

// The table, in drawing order (later entries lie over earlier ones).
inline constexpr auto SimTestPartFeatures = SimTestPartDetail::Table();

namespace SimTestPart {
// The first feature of that name, or null.
const SimFeature* Find(std::string_view name);
// Every feature of that name, in table order ("Dot" gives the 25 dots, row
// by row from the lowest Y, each row from the lowest X).
std::vector<const SimFeature*> FindAll(std::string_view name);
}  // namespace SimTestPart
