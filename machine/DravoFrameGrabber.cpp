/*
 * Gives the camera interface its out-of-line virtual destructor, with default behaviour.
 */
#include "machine/DravoFrameGrabber.h"

TDravoFrameGrabber::~TDravoFrameGrabber() = default;
