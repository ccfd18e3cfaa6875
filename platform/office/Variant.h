// The class library's automation variant and the office programs behind it.
//
// A Variant is empty (Unassigned), a bool, a 32-bit integer, a double, a text
// (UTF-8) or an automation object. Copies share the object; the object goes
// when the last Variant that holds it is assigned something else or is
// destroyed. Members of an object are reached by name, without regard to
// case, as late binding does:
//     Variant excel = CreateOleObject("Excel.Application");
//     excel.OlePropertySet("Visible", true);
//     Variant books = excel.OlePropertyGet("Workbooks");
//     books.OleFunction("Add", 6);
//
// No office program runs here. "Excel.Application" and "Word.Application"
// keep their workbooks and documents in memory; when the last Variant that
// refers to an application or to any of its objects goes away and the
// application is visible, each workbook or document becomes a new file in the
// program folder's "Reports" folder and is handed to the desktop opener.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

// Status codes of automation calls.
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
inline constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);
inline constexpr HRESULT RPC_S_SERVER_UNAVAILABLE = static_cast<HRESULT>(0x800706BA);

// Automation failures: EOleSysError carries the failing status; EOleException
// is a refusal by the office program, with its source and description.
class EOleError : public Exception {
public:
    using Exception::Exception;
};

class EOleSysError : public EOleError {
public:
    EOleSysError(const AnsiString& message, HRESULT errorCode) : EOleError(message), ErrorCode(errorCode) {}
    HRESULT ErrorCode;
};

class EOleException : public EOleSysError {
public:
    EOleException(const AnsiString& message, HRESULT errorCode, const AnsiString& source,
                  const AnsiString& description)
        : EOleSysError(message, errorCode), Source(source), Description(description)
    {
    }
    AnsiString Source;
    AnsiString Description;
};

// A member call on a Variant that holds no object.
class EVariantError : public Exception {
public:
    using Exception::Exception;
};

enum TVarType { varEmpty, varBoolean, varInteger, varDouble, varString, varDispatch };

class TAutomationObject;

class Variant {
public:
    Variant() = default;
    Variant(bool value);
    Variant(int value);
    Variant(double value);
    Variant(const AnsiString& value);
    Variant(const char* value);
    explicit Variant(std::shared_ptr<TAutomationObject> object);

    TVarType VType() const { return type_; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsObject() const { return type_ == varDispatch; }
    // The value held; 0, false or empty text for a value of another kind.
    bool AsBool() const { return type_ == varBoolean && bool_; }
    int AsInt() const { return type_ == varInteger ? int_ : 0; }
    double AsDouble() const { return type_ == varDouble ? double_ : (type_ == varInteger ? int_ : 0.0); }
    const AnsiString& AsString() const { return text_; }
    const std::shared_ptr<TAutomationObject>& Object() const { return object_; }

    // Property read, property write, and method calls with and without a
    // result. A refusal raises EOleException; a Variant without an object
    // raises EVariantError.
    template <class... Args>
    Variant OlePropertyGet(const AnsiString& name, const Args&... args) const
    {
        return Invoke(0, name, {Variant(args)...});
    }
    void OlePropertySet(const AnsiString& name, const Variant& value) const { Invoke(1, name, {value}); }
    template <class... Args>
    Variant OleFunction(const AnsiString& name, const Args&... args) const
    {
        return Invoke(2, name, {Variant(args)...});
    }
    template <class... Args>
    void OleProcedure(const AnsiString& name, const Args&... args) const
    {
        Invoke(2, name, {Variant(args)...});
    }

private:
    Variant Invoke(int kind, const AnsiString& name, std::vector<Variant> args) const;

    TVarType type_ = varEmpty;
    bool bool_ = false;
    int int_ = 0;
    double double_ = 0.0;
    AnsiString text_;
    std::shared_ptr<TAutomationObject> object_;
};

// The empty Variant; assigning it releases what a Variant held.
extern const Variant Unassigned;

// A new instance of the office program: "Excel.Application" or
// "Word.Application". Any other ProgID, or one made unavailable, raises
// EOleSysError "Invalid class string" (CO_E_CLASSSTRING).
Variant CreateOleObject(const AnsiString& progId);

// --- Test switches (reset by ResetOfficeForTest) ------------------------------
// Makes a ProgID unavailable, as when the program is not installed.
void SetOleClassAvailable(const AnsiString& progId, bool available);
// The n-th automation call from now on (1: the next one) fails with the code:
// RPC_S_SERVER_UNAVAILABLE raises EOleSysError, as when the operator closes
// the office program; a DISP_E_ code raises EOleException. 0 switches it off.
void FailOleCall(int n, HRESULT code = RPC_S_SERVER_UNAVAILABLE);
// Every ProgID available again and no failing call.
void ResetOfficeForTest();
