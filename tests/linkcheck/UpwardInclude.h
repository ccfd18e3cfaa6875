// A header checked as a geometry header that includes the main window's
// layout: geometry may not use app, so the include check must refuse it.
#pragma once
#include "geometry/Element.h"
#include "app/MainFormLayout.h"
