/*
 * Implements the Variant that carries values and automation objects, and the helpers that objects
 * use to read arguments and refuse calls. A call on a Variant goes to the object it holds;
 * creating an object picks the application by its class name. The unavailable classes and the
 * planned failure are shared by the whole program and last until they are changed, used up or
 * reset.
 */
#include "platform/office/Variant.h"

#include "platform/office/Automation.h"
#include "platform/office/OfficeApps.h"

#include <QString>

#include <cmath>
#include <set>
#include <string>

namespace {

std::set<std::string> unavailableClasses;
// Counted calls left until the planned failure; 0 means none is planned.
int failingCall = 0;
HRESULT failingCode = RPC_S_SERVER_UNAVAILABLE;

// Class names are folded on storing and on lookup, so their case does not matter.
std::string Folded(const AnsiString& s)
{
    return QString::fromStdString(s.str()).toCaseFolded().toStdString();
}

std::string SystemMessage(HRESULT code)
{
    switch (static_cast<uint32_t>(code)) {
    case 0x800706BAu: return "The RPC server is unavailable.";
    case 0x80010108u: return "The object invoked has disconnected from its clients.";
    case 0x800401F3u: return "Invalid class string";
    case 0x80020003u: return "Member not found.";
    case 0x80020005u: return "Type mismatch.";
    case 0x80020006u: return "Unknown name.";
    case 0x80020009u: return "Exception occurred.";
    case 0x8002000Eu: return "Invalid number of parameters.";
    default: return "Automation call failed.";
    }
}

}  // namespace

const Variant Unassigned;

Variant::Variant(bool value) : type_(varBoolean), bool_(value) {}
Variant::Variant(int value) : type_(varInteger), int_(value) {}
Variant::Variant(double value) : type_(varDouble), double_(value) {}
Variant::Variant(const AnsiString& value) : type_(varString), text_(value) {}
Variant::Variant(const char* value) : type_(varString), text_(value) {}
// A null pointer gives an empty Variant, not a dispatch one without an object.
Variant::Variant(std::shared_ptr<TAutomationObject> object)
    : type_(object ? varDispatch : varEmpty), object_(std::move(object))
{
}

Variant Variant::Invoke(int kind, const AnsiString& name, std::vector<Variant> args) const
{
    if (!object_)
        throw EVariantError("Invalid variant operation");
    // The object stays alive for the call even when the call replaces the
    // caller's Variant.
    std::shared_ptr<TAutomationObject> keep = object_;
    return keep->Invoke(static_cast<TOleInvoke>(kind), name, args);
}

Variant CreateOleObject(const AnsiString& progId)
{
    const std::string key = Folded(progId);
    if (!unavailableClasses.count(key)) {
        if (key == "excel.application")
            return CreateExcelApplication();
        if (key == "word.application")
            return CreateWordApplication();
    }
    // Unknown class names and those marked unavailable both end here.
    throw EOleSysError("Invalid class string", CO_E_CLASSSTRING);
}

void SetOleClassAvailable(const AnsiString& progId, bool available)
{
    if (available)
        unavailableClasses.erase(Folded(progId));
    else
        unavailableClasses.insert(Folded(progId));
}

void FailOleCall(int n, HRESULT code)
{
    // A count of 1 fails the next counted call; zero or less cancels the plan.
    failingCall = n > 0 ? n : 0;
    failingCode = code;
}

void ResetOfficeForTest()
{
    unavailableClasses.clear();
    failingCall = 0;
    failingCode = RPC_S_SERVER_UNAVAILABLE;
}

// --- Inside the stand-in ------------------------------------------------------

void Refuse(HRESULT code, const std::string& description)
{
    throw TOleRefusal{code, description};
}

void RefuseValue(const std::string& description)
{
    throw TOleRefusal{DISP_E_EXCEPTION, description};
}

void CountOleCall(const char* source, const AnsiString& name)
{
    // With 3 planned, the first two calls lower the count to 2 and 1 and return, and the third
    // reaches 0 and throws. The count then stays at 0, so a plan fires once.
    if (failingCall == 0 || --failingCall > 0)
        return;
    const HRESULT code = failingCode;
    failingCode = RPC_S_SERVER_UNAVAILABLE;
    // Codes of the form 0x8002xxxx, such as 0x80020009, are raised as EOleException with source
    // and description; others, such as 0x800706BA, as EOleSysError.
    if ((static_cast<uint32_t>(code) & 0xFFFF0000u) == 0x80020000u)
        RaiseOle(code, source, name, SystemMessage(code));
    throw EOleSysError(name + ": " + SystemMessage(code), code);
}

void RaiseOle(HRESULT code, const char* source, const AnsiString& member, const std::string& description)
{
    throw EOleException(member + ": " + description, code, source, description);
}

// Ignores case for the letters A to Z only. Both names must end together, so a mere prefix does
// not match.
bool SameMemberName(const AnsiString& a, const char* b)
{
    const std::string& s = a.str();
    size_t i = 0;
    for (; i < s.size() && b[i]; ++i) {
        char x = s[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == s.size() && !b[i];
}

bool ArgBool(const Variant& v)
{
    if (v.VType() == varBoolean)
        return v.AsBool();
    if (v.VType() == varInteger)
        return v.AsInt() != 0;
    Refuse(DISP_E_TYPEMISMATCH, "Type mismatch.");
}

namespace {

// Infinities and NaN are turned down even where the conversion accepts them.
bool ParseNumber(const std::string& text, double& out)
{
    return TryStrToFloat(AnsiString(text).Trim(), out) && std::isfinite(out);
}

}  // namespace

// Text that reads as a number is accepted, so "12" gives 12; booleans and empty values are
// refused.
double ArgNumber(const Variant& v)
{
    double d = 0;
    switch (v.VType()) {
    case varInteger: return v.AsInt();
    case varDouble: return v.AsDouble();
    case varString:
        if (ParseNumber(v.AsString().str(), d))
            return d;
        break;
    default: break;
    }
    Refuse(DISP_E_TYPEMISMATCH, "Type mismatch.");
}

int ArgInt(const Variant& v)
{
    if (v.VType() == varInteger)
        return v.AsInt();
    if (v.VType() == varDouble || v.VType() == varString) {
        const double d = ArgNumber(v);
        // The range is checked before the cast, which would be undefined for a value outside int.
        // 2.0 and "2" give 2, while 2.5 is refused rather than rounded.
        if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0)
            return static_cast<int>(d);
    }
    Refuse(DISP_E_TYPEMISMATCH, "Type mismatch.");
}

// Numbers are refused here, not formatted into text.
std::string ArgText(const Variant& v)
{
    if (v.VType() != varString)
        Refuse(DISP_E_TYPEMISMATCH, "Type mismatch.");
    return v.AsString().str();
}
