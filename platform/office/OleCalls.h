// The program's three by-name automation calls with exactly one argument,
// over the platform's automation Variant. None of them catches a failure:
// the platform's OLE exception reaches the report that called.
#pragma once

#include "platform/office/Variant.h"

// object.name = value, with the integer as the one argument.
void OleCallInt(Variant& object, const AnsiString& name, int value);
// object.name = value, with the text as the one argument.
void OleCallStr(Variant& object, const AnsiString& name, AnsiString value);
// object.name(argument) read as a property; the value the office program
// returns replaces what result held. Returns result.
Variant& OleFunctionStr(Variant& result, Variant& object, const AnsiString& name, AnsiString argument);
