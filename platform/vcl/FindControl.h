// From a window handle back to its control, as the platform's calls that
// send messages to a window (the joystick capture) need it.
#pragma once

#include "platform/win/WinTypes.h"

class TWinControl;

// The windowed control whose Handle is the given one, searched among the
// forms of the screen and the controls they hold; null when no control of
// the program has it. The handle is only compared, never followed, so a
// handle of a control that is gone is safe to pass.
TWinControl* FindControl(HWND Handle);
