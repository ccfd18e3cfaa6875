// Hands the engine's results of a window or object tool run to the
// document, in machine coordinates where a calibration is set.
#pragma once

class TMeasureUI;

// The results of the measuring-window tool of one kind (a TImageToolKind):
// PointInRectangleKind the point group (every sample step-th point, all of
// them converted), LineInRectangleKind the lines, ArcInRectangleKind the
// arcs (as found), CircleInRectangleKind the circles,
// EllipseInRectangleKind the ellipses, converted only when convertEllipses
// is set. Any other kind adds nothing.
void AddToolResultsToDocument(TMeasureUI& ui, int family, bool convertEllipses);
