// Inside the office stand-in: the automation object base with its by-name
// member table, the refusal that a member raises, and the argument
// conversions every member shares.
#pragma once

#include "platform/office/Variant.h"

#include <string>
#include <vector>

using TOleArgs = std::vector<Variant>;

enum class TOleInvoke { Get = 0, Put = 1, Call = 2 };

// Raised inside a member; the dispatcher turns it into EOleException naming
// the member, so a member never needs to know its own name.
struct TOleRefusal {
    HRESULT Code;
    std::string Description;
};
[[noreturn]] void Refuse(HRESULT code, const std::string& description);
// The office program's own refusal of a value, address or index.
[[noreturn]] void RefuseValue(const std::string& description);

class TAutomationObject {
public:
    virtual ~TAutomationObject() = default;
    // The ProgID of the application the object belongs to ("Excel.Application").
    virtual const char* Source() const = 0;
    virtual Variant Invoke(TOleInvoke kind, const AnsiString& name, const TOleArgs& args) = 0;
};

// Counts the call for the failing-call switch and raises when it is the one.
void CountOleCall(const char* source, const AnsiString& name);
[[noreturn]] void RaiseOle(HRESULT code, const char* source, const AnsiString& member, const std::string& description);
bool SameMemberName(const AnsiString& a, const char* b);

// One member: its name, how many arguments a get or call takes, and the
// handlers (null when the member cannot be read, or cannot be set). A get and
// a call reach the same readable member; a put passes the one value.
template <class T>
struct TOleMember {
    const char* Name;
    int MinArgs;
    int MaxArgs;
    Variant (T::*Get)(const TOleArgs&);
    void (T::*Put)(const Variant&);
};

template <class T>
class TDispatchObject : public TAutomationObject {
public:
    Variant Invoke(TOleInvoke kind, const AnsiString& name, const TOleArgs& args) override
    {
        CountOleCall(Source(), name);
        for (const TOleMember<T>& m : T::Members()) {
            if (!SameMemberName(name, m.Name))
                continue;
            try {
                T* self = static_cast<T*>(this);
                if (kind == TOleInvoke::Put) {
                    if (!m.Put)
                        Refuse(DISP_E_MEMBERNOTFOUND, "Member not found.");
                    (self->*m.Put)(args.front());
                    return Variant();
                }
                if (!m.Get)
                    Refuse(DISP_E_MEMBERNOTFOUND, "Member not found.");
                if (static_cast<int>(args.size()) < m.MinArgs || static_cast<int>(args.size()) > m.MaxArgs)
                    Refuse(DISP_E_BADPARAMCOUNT, "Invalid number of parameters.");
                return (self->*m.Get)(args);
            } catch (const TOleRefusal& r) {
                RaiseOle(r.Code, Source(), name, r.Description);
            }
        }
        RaiseOle(DISP_E_UNKNOWNNAME, Source(), name, "Unknown name.");
    }
};

// Argument conversions; each refuses with DISP_E_TYPEMISMATCH.
// A bool: a bool or an integer (non-zero is true).
bool ArgBool(const Variant& v);
// An integer: an integer, a whole double or the text of a whole number.
int ArgInt(const Variant& v);
// A number: an integer, a double or the text of a number.
double ArgNumber(const Variant& v);
// A text: a text only.
std::string ArgText(const Variant& v);
// The automation object of the type the member wants.
template <class O>
O* ArgObject(const Variant& v)
{
    O* o = v.IsObject() ? dynamic_cast<O*>(v.Object().get()) : nullptr;
    if (!o)
        Refuse(DISP_E_TYPEMISMATCH, "Type mismatch.");
    return o;
}

template <class O, class... A>
Variant MakeObject(A&&... a)
{
    return Variant(std::shared_ptr<TAutomationObject>(std::make_shared<O>(std::forward<A>(a)...)));
}
