// Hands the engine's results of a window or object tool run to the
// document, in machine coordinates where a calibration is set.
#pragma once

class TMeasureUI;

// The results of one tool family: 1 the point group (every sample step-th
// point, all of them converted), 2 the lines, 3 the arcs (as found), 5 the
// circles, 6 the ellipses, converted only when convertEllipses is set.
// Any other family adds nothing.
void AddToolResultsToDocument(TMeasureUI& ui, int family, bool convertEllipses);
