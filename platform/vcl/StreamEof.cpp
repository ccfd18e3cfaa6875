/*
 * Answers from the stream's stored state alone, without reading anything.
 */
#include "platform/vcl/StreamEof.h"

#include <istream>

bool IsStreamEof(const std::istream& in) { return in.eof(); }
