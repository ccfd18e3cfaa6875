// Plays a tone in the background without waiting for it.
#pragma once

#include "platform/win/WinTypes.h"

void PlayTone(DWORD frequency, DWORD durationMs);
