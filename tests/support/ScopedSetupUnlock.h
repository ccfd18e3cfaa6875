// The Setup menu unlocked for one test, as the operator password does, and
// locked again at the end: for tests of a Setup command that is not about
// the password. Only for test programs that link the commands folder.
#pragma once

#include "commands/SetupPasswordForm.h"

class ScopedSetupUnlock {
public:
    ScopedSetupUnlock() { SetupUnlocked = true; }
    ~ScopedSetupUnlock() { SetupUnlocked = false; }
    ScopedSetupUnlock(const ScopedSetupUnlock&) = delete;
    ScopedSetupUnlock& operator=(const ScopedSetupUnlock&) = delete;
};
