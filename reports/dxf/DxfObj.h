// TDxfObj: one DXF drawing in memory, shared by the export and the import.
//
// Export: BuildFromDocument turns the document's elements into entity
// records with consecutive handles from 2b; WriteFile frames them with the
// five template files of the program folder ("Header", "Header1" or
// "Header1I", "Header2", "End"), the handle seed and the first free handle.
//
// Import: ReadHeader reads and checks the whole file (the header variables
// $INSUNITS and $DIMLFAC, then every POINT, LINE, CIRCLE, ARC, ELLIPSE and
// SPLINE record of the ENTITIES section) before the caller changes anything;
// a file that cannot be read throws EDxfError and leaves the document as it
// was. $DIMLFAC is the factor of the values dimension texts show, not a
// scale of the geometry: it is checked, and the drawing keeps its size. The
// caller then multiplies Scale by the unit factor, calls ApplyScale (which
// refuses a drawing whose values leave the range of the numbers), sets the
// document's unit and calls ReadEntities, which hands every checked entity
// to the document as an image element in the part system.
#pragma once

#include "geometry/DocumentServices.h"
#include "reports/dxf/DxfEntity.h"
#include "reports/dxf/DxfPairs.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TElement;

// The length factor of an $INSUNITS code: to inches for the inch codes
// (1, 2, 3, 8, 9, 10), to millimetres for the metric ones (4 to 7, 11 to 17),
// 1 for 0 and 18 to 20; any other code leaves the factor as it is.
void DxfUnitFactor(float& factor, int code);

class TDxfObj {
public:
    // The handle of the first entity and the owner handle every entity names.
    static constexpr int FirstHandle = 0x2b;
    static constexpr int OwnerHandle = 0x1f;

    // A drawing for writing (unit code 0 until set) or, bound to a document,
    // for reading into it.
    TDxfObj() = default;
    explicit TDxfObj(TDocumentServices* document) : Document(document) {}
    TDxfObj(const TDxfObj&) = delete;
    TDxfObj& operator=(const TDxfObj&) = delete;

    // Export ------------------------------------------------------------
    // Empties the entity list and appends the records of the elements in
    // list order: points (and every class derived from TPoint2D) as POINT,
    // lines (and every class derived from TLine) as LINE, circles, arcs,
    // ellipses (both semi-axes above 0), B-splines as SPLINE, a point group
    // as one POINT per point; other classes are left out. With
    // usePartSystem the elements' part-system coordinates are written (the
    // caller has brought them up to date). Sets the first free handle and
    // the handle seed.
    void BuildFromDocument(const std::vector<std::unique_ptr<TElement>>& elements, bool usePartSystem);
    // Reads the five templates from the program folder, then writes the
    // whole drawing. False, with nothing written, when a template is missing
    // or empty or the stream is not good; false too when a write fails.
    bool WriteFile(std::ostream& out);
    // WriteFile into a buffer, then the buffer into the file through the
    // atomic writer: a failed write leaves an existing file as it was.
    bool WriteFile(const AnsiString& fileName);
    // "Header", the seed line, "Header1" (unit code 1: "Header1I"), the
    // first-free line, "Header2"; resets the handles. False when a template
    // is missing or empty (nothing written).
    bool WriteHeader(std::ostream& out);
    // "End". False when it is missing or empty (nothing written).
    bool WriteTrailer(std::ostream& out);
    void ResetHandles() { NextHandle = FirstHandle; }

    // Import ------------------------------------------------------------
    // Reads the complete file: UnitCode from $INSUNITS (0 when missing) and
    // the checked entity records into Entities; Scale is set to 1 ($DIMLFAC
    // is read only to check that it is a number). EDxfError when the file
    // cannot be read; Entities is then empty and Scale and UnitCode keep
    // their initial values.
    void ReadHeader(std::istream& in);
    // Multiplies every entity read by Scale, once; EDxfError, the entities
    // dropped, when a scaled value is no longer finite (and again for a file
    // ReadHeader refused). The import calls it as soon as the unit factor is
    // in Scale, before anything of the document changes.
    void ApplyScale();
    // Hands the entities read by ReadHeader (reading the file first when
    // ReadHeader did not; throwing its EDxfError again when it refused the
    // file) to the document once, scaled through ApplyScale and mapped
    // through the document's part-system matrix; EDxfError, with nothing
    // handed over, when a scaled value is no longer finite.
    void ReadEntities(std::istream& in);
    // Reads up to and including the pair (0, "EOF"), or to the end.
    void SkipToEndOfFile(std::istream& in);

    // The template folder; the program folder unless a caller sets another.
    AnsiString TemplateFolder;

    std::vector<std::unique_ptr<TdxfEntity>> Entities;
    int NextHandle = FirstHandle;
    int FirstFreeHandle = FirstHandle;
    int HandleSeed = FirstHandle + 1;
    float Scale = 1.0f;
    // The $INSUNITS code as read (any integer; only 0 to 20 have a factor),
    // or 4 (millimetres) or 1 (inches) for writing.
    int UnitCode = 0;
    TDocumentServices* Document = nullptr;

private:
    // The template's text, or false when it is missing or empty.
    bool ReadTemplate(const char* name, std::string& text) const;
    // Reads the file into entities; Scale and UnitCode only when it all reads.
    void ParseFile(std::istream& in);
    template <class Entity, class Image>
    void Append(const Image& image);

    bool FileRead = false;
    // Why the file was refused; ReadEntities refuses it again.
    std::optional<EDxfError> Refusal;
    bool Handed = false;
    bool Scaled = false;
};
