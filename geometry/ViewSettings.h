// Settings of the drawing view and of the pick state that every element
// reads, shared by all elements and both documents of the program. The
// document's zoom, fit and resize change the view values, the main window's
// buttons the display switches, the tool commands and click handlers the pick
// counts. Tests put them back with ResetViewSettings.
#pragma once

// Document length units (millimetres or inches) per pixel of the view.
extern double ViewScale;
// Below this view scale an element keeps its pixel position when asked to
// derive it from machine coordinates.
inline constexpr double MinViewScale = 1e-8;
// Size of the drawing view in pixels.
extern int ViewWidth;
extern int ViewHeight;
// Draw the number label beside each element.
extern bool ShowNumbers;
// Draw points as crosses instead of single pixels.
extern bool CrossMarks;
// Picks made so far for the current multi-pick input; 1 after the first.
extern int PickCount;
// Points a multi-point input takes.
extern int PointsToPick;
// Angles are shown as degrees, minutes and seconds instead of decimal
// degrees: the main window's angle display switch, not stored.
extern bool AngleAsDms;
// The element last highlighted (by the mouse, the tree or the arrow keys):
// the element a tool press refers to. An index into the document's list,
// checked against it wherever it is used.
extern int PickedElementIndex;
// Set whenever the drawing view is painted anew as a whole; the part-axes
// drawing reads and clears it.
extern bool ViewRepainted;
// Picks made so far by the part-system tools that take several points.
extern int CoordPickCount;

// Every setting above back to its start value.
void ResetViewSettings();
