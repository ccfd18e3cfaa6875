// What one press on the live image does: the click goes to the measuring
// object and the angle completion (the everyday route), or, while a
// measuring program teaches or runs, to one of the program's routes.
#pragma once

#include "platform/vcl/Controls.h"

#include <memory>

class TMainForm;

// The two program routes that pick the workpiece fundamental: teaching its
// features and re-picking them during a paused run. The main window holds
// one when it has them; without them a click meant for them ends there.
class TFundamentalPickRoutes {
public:
    virtual ~TFundamentalPickRoutes() = default;
    virtual void TeachFundamentalPick(TMainForm& form, int x, int y) = 0;
    virtual void RepickFundamentalFeature(TMainForm& form, int x, int y) = 0;
};

// The routes of this program, which the main window installs when it is built.
std::unique_ptr<TFundamentalPickRoutes> MakeFundamentalPickRoutes();

// Registers the screen cursors 1 to 8: arrows pointing up, then clockwise
// in steps of 45 degrees, drawn here; the jog by mouse shows them.
void LoadDirectionCursors();

// Decides from the measuring program's state flags and the button where the
// press at (x, y) goes; shift is the shift-state set of the press.
void ToolClickDispatcher(TMainForm& form, int x, int y, TMouseButton button, TShiftState shift);
