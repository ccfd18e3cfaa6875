// The screen shows the hourglass while a THourGlass lives and the cursor it
// had before after, also when the scope ends by an exception.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class THourGlass {
public:
    THourGlass() : saved_(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~THourGlass() { Screen->SetCursor(saved_); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor saved_;
};
