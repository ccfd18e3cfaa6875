// A unit built as a geometry unit that looks up a row of the main window's
// layout: geometry may not use app, so the link check must refuse it.
#include "app/MainFormLayout.h"

bool GeometryLooksUpMainWindowRow() { return FindLayoutRow("Panel1") != nullptr; }
