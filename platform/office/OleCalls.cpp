/*
 * Forwards by-name calls to the Variant's property functions, with the parameter type fixing
 * whether the argument travels as integer or text.
 */
#include "platform/office/OleCalls.h"

void OleCallInt(Variant& object, const AnsiString& name, int value)
{
    object.OlePropertySet(name, Variant(value));
}

void OleCallStr(Variant& object, const AnsiString& name, AnsiString value)
{
    object.OlePropertySet(name, Variant(value));
}

Variant& OleFunctionStr(Variant& result, Variant& object, const AnsiString& name, AnsiString argument)
{
    result = object.OlePropertyGet(name, argument);
    return result;
}
