// The type-name table of the element classes: the one place that knows every
// element class. Whatever makes, copies or converts an element by its class
// goes through it: the measurement-file reader, the document's intake of
// measured image elements and the measuring program's element copies. Only
// classes with a type name of their own are listed; a class that inherits its
// name ("Point2D" for the origin markers, "Line" for the distance relations)
// is written, read back and copied as that named base class.
//
// A new element class registers by adding its row to the table in
// ElementRegistry.cpp.
#pragma once

#include <memory>
#include <span>
#include <string_view>

class TDocumentServices;
class TElement;
class TImageElement;

struct TElementClass {
    std::string_view TypeName;
    // A new default element of the class.
    std::unique_ptr<TElement> (*Create)();
    // A copy made by the class's copy constructor; an element of a class
    // derived from this one is copied as this class. nullptr when the
    // element is not of the class.
    std::unique_ptr<TElement> (*Clone)(const TElement& element);
    // The tolerance records of one element of the class into another; false,
    // nothing changed, when either is not of the class. nullptr for a class
    // without tolerance records.
    bool (*CopyTolerances)(TElement& to, const TElement& from);
    // The type name of the image element a measurement hands over for the
    // class; empty when no measurement makes one.
    std::string_view ImageTypeName;
    // The new element filled from such an image element, in the image
    // element's millimetres; nullptr when the image element is not of the
    // class its name says or holds nothing to make an element of.
    std::unique_ptr<TElement> (*FromImage)(const TImageElement& image, const TDocumentServices& document);
    // The element made from an image element has its pixel bounds updated
    // too (those of the others follow from their refresh).
    bool ImagePixelBounds;
};

// Every registered class.
std::span<const TElementClass> ElementClasses();
// The class of a type name (exact, case-sensitive), nullptr when none.
const TElementClass* FindElementClass(std::string_view typeName);
// The class an image element of the type name becomes (exact,
// case-sensitive), nullptr when none.
const TElementClass* FindImageElementClass(std::string_view imageTypeName);
// A new default element of the named class, nullptr for an unknown name.
std::unique_ptr<TElement> CreateElement(std::string_view typeName);
// A copy of the element as the class its type name names; nullptr for a
// name no class has, or an element not of the class its name says.
std::unique_ptr<TElement> CloneElement(const TElement& element);
