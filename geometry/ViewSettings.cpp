#include "geometry/ViewSettings.h"

double ViewScale = 1.0;
int ViewWidth = 495;
int ViewHeight = 414;
bool ShowNumbers = true;
bool CrossMarks = true;
int PickCount = 0;
int PointsToPick = 0;
bool AngleAsDms = false;
int PickedElementIndex = 0;
bool ViewRepainted = true;
int CoordPickCount = 0;

void ResetViewSettings()
{
    ViewScale = 1.0;
    ViewWidth = 495;
    ViewHeight = 414;
    ShowNumbers = true;
    CrossMarks = true;
    PickCount = 0;
    PointsToPick = 0;
    AngleAsDms = false;
    PickedElementIndex = 0;
    ViewRepainted = true;
    CoordPickCount = 0;
}
