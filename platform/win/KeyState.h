// Key states as the Windows calls give them: the high-order bit is set while
// the key is down. Shift, Ctrl and Alt come from the keyboard modifiers Qt
// reports; every other key from the key events the application receives,
// all of them up again when the program loses activation.
#pragma once

#include "platform/win/WinTypes.h"

SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);

// Tests: holds the key down (or lets it go) whatever the keyboard says.
void HoldKeyForTest(int vKey, bool down);
// Lets go of every key held by HoldKeyForTest.
void ReleaseHeldKeysForTest();
