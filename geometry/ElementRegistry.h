// The type-name table of the element classes: the one way to make an element
// of a class known by its type name (the measurement-file reader, the
// document's prototypes and the measuring program go through it). Only
// classes with a type name of their own are listed; a class that inherits its
// name ("Point2D" for the origin markers, "Line" for the distance relations)
// is written, and read back, as that named base class.
//
// A new element class registers by adding its row to the table in
// ElementRegistry.cpp.
#pragma once

#include <memory>
#include <span>
#include <string_view>

class TElement;

struct TElementClass {
    std::string_view TypeName;
    std::unique_ptr<TElement> (*Create)();
};

// Every registered class, in the order the file reader tests the names.
std::span<const TElementClass> ElementClasses();
// The class of a type name (exact, case-sensitive), nullptr when none.
const TElementClass* FindElementClass(std::string_view typeName);
// A new default element of the named class, nullptr for an unknown name.
std::unique_ptr<TElement> CreateElement(std::string_view typeName);
