// The hourglass over the whole program while a file is read or written; the
// cursor it replaced comes back however the handler ends.
#pragma once

#include "platform/vcl/Forms.h"

class THourGlassCursor {
public:
    THourGlassCursor() : saved_(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~THourGlassCursor() { Screen->SetCursor(saved_); }
    THourGlassCursor(const THourGlassCursor&) = delete;
    THourGlassCursor& operator=(const THourGlassCursor&) = delete;

private:
    TCursor saved_;
};
