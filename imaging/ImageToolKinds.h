// The tool kinds of the gauging engine (TMeasure::ToolKind, a signed byte).
// The measuring program stores and replays steps by them, so the values
// never change. The kinds 0, 4 and 12 to 18 have no tool; a kind without a
// tool runs nothing.
#pragma once

#include <cstdint>

enum TImageToolKind : int8_t {
    NoImageToolKind = 0,  // the engine's kind before any tool is chosen
    // The measuring-window tools: they search the rectangle dragged on the
    // live image.
    PointInRectangleKind = 1,
    LineInRectangleKind = 2,
    ArcInRectangleKind = 3,
    NoWindowToolKind = 4,  // inside the window range, without a tool
    CircleInRectangleKind = 5,
    EllipseInRectangleKind = 6,
    // The object tools: they measure the outline of the object under the
    // press.
    ObjectOfPointKind = 7,
    ObjectOfLineKind = 8,
    ObjectOfCircleKind = 9,
    ObjectOfEllipseKind = 10,
    ObjectOfCentroidKind = 11,
    // The automatic tools: they search around the click.
    AutoPointKind = 19,
    AutoLineKind = 20,
    AutoCircleKind = 21,
    AutoRectangleKind = 22,
    AutoEllipseKind = 23,
    AutoArcKind = 24,
    // The seven interactive gauging tools, one ML tool each.
    MLPointKind = 25,
    MLLineKind = 26,
    MLCircleKind = 27,
    MLArcKind = 28,
    MLEllipseKind = 29,
    MLPointGroupKind = 30,
    MLEdgePointKind = 31,
};

// The families as ranges of kinds. The window family holds the
// measuring-window tools (up to LastRectangleKind) and the object tools;
// NoWindowToolKind lies inside it.
inline constexpr int FirstWindowKind = PointInRectangleKind;
inline constexpr int LastRectangleKind = EllipseInRectangleKind;
inline constexpr int LastWindowKind = ObjectOfCentroidKind;
inline constexpr int FirstAutoKind = AutoPointKind;
inline constexpr int LastAutoKind = AutoArcKind;
inline constexpr int FirstMLKind = MLPointKind;
inline constexpr int LastMLKind = MLEdgePointKind;

constexpr bool IsWindowKind(int kind) { return kind >= FirstWindowKind && kind <= LastWindowKind; }
constexpr bool IsAutoKind(int kind) { return kind >= FirstAutoKind && kind <= LastAutoKind; }
constexpr bool IsMLKind(int kind) { return kind >= FirstMLKind && kind <= LastMLKind; }
