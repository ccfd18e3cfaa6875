// The end test of the program's text readers: the SPC file and the
// measurement file.
#pragma once

#include <iosfwd>

// True when the stream's end-of-file state is set: a read ran into the end
// of the input. Merely standing at the end does not set it; a reader that
// wants to know whether anything follows skips white space first
// (in >> std::ws), which runs into the end when nothing does.
bool IsStreamEof(const std::istream& in);
