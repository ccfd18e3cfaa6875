/*
 * Turns a list of document elements into a framed DXF drawing, and a DXF stream back into image
 * elements for a document. On export, BuildFromDocument fills Entities and settles the handles,
 * and WriteFile then puts the template texts around the records. On import, ReadHeader parses the
 * complete stream into checked entities, ApplyScale multiplies them once, and ReadEntities maps
 * them through the part-system matrix and hands them over. Entities is shared by both directions,
 * and the private flags keep a drawing from being scaled or handed over twice. A refusal is
 * remembered, so later import steps throw it again.
 */
#include "reports/dxf/DxfObj.h"

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

constexpr int HighestUnitCode = 20;

// Indexed directly by the unit code, so the order of the rows matters. A length of 2.5 becomes
// 2500 under code 6 (metres to millimetres) but 30 under code 2 (feet to inches); the factor alone
// does not tell which of the two base units results.
const float UnitFactors[HighestUnitCode + 1] = {
    1.0f,       // 0 unitless
    1.0f,       // 1 inches
    12.0f,      // 2 feet
    63360.0f,   // 3 miles
    1.0f,       // 4 millimetres
    10.0f,      // 5 centimetres
    1000.0f,    // 6 metres
    1000000.0f, // 7 kilometres
    0.000001f,  // 8 microinches
    0.001f,     // 9 mils
    36.0f,      // 10 yards
    0.0000001f, // 11 angstroms
    0.000001f,  // 12 nanometres
    0.001f,     // 13 microns
    100.0f,     // 14 decimetres
    10000.0f,   // 15 decametres
    100000.0f,  // 16 hectometres
    1e12f,      // 17 gigametres
    1.0f,       // 18 astronomical units
    1.0f,       // 19 light years
    1.0f,       // 20 parsecs
};

// Lowercase digits without a prefix, on a line of their own: 0x2b gives "2b".
std::string HexLine(int value)
{
    std::ostringstream out;
    out << std::hex << value << '\n';
    return out.str();
}

// The match is exact and case-sensitive, so the caller passes the trimmed word. Null means a kind
// that is passed over, not an error.
std::unique_ptr<TdxfEntity> NewEntity(const std::string& kind)
{
    if (kind == "POINT") return std::make_unique<TdxfPoint>();
    if (kind == "LINE") return std::make_unique<TdxfLine>();
    if (kind == "CIRCLE") return std::make_unique<TdxfCircle>();
    if (kind == "ARC") return std::make_unique<TdxfArc>();
    if (kind == "ELLIPSE") return std::make_unique<TdxfEllipse>();
    if (kind == "SPLINE") return std::make_unique<TdxfSpline>();
    return nullptr;
}

}  // namespace

void DxfUnitFactor(float& factor, int code)
{
    // The code comes from a file and can be any integer; this check keeps the table index in
    // range.
    if (code < 0 || code > HighestUnitCode) return;
    factor = UnitFactors[code];
}

// --- Export ----------------------------------------------------------------

template <class Entity, class Image>
void TDxfObj::Append(const Image& image)
{
    auto entity = std::make_unique<Entity>();
    // The handle is given out before the counter moves on, so the first entity gets 2b and the
    // next 2c.
    entity->SetFromImageElement(image, NextHandle);
    entity->OwnerHandle = OwnerHandle;
    ++NextHandle;
    Entities.push_back(std::move(entity));
}

void TDxfObj::BuildFromDocument(const std::vector<std::unique_ptr<TElement>>& elements, bool usePartSystem)
{
    // Starting from an empty list and the first handle makes a repeated build number its records
    // the same way.
    Entities.clear();
    ResetHandles();
    for (const std::unique_ptr<TElement>& element : elements) {
        const TElement* e = element.get();
        // The casts also match derived classes, and the first branch that fits wins. A null
        // element matches none and is skipped.
        if (const auto* point = dynamic_cast<const TPoint2D*>(e)) {
            TImgPoint image;
            point->CopyToImgPoint(image, usePartSystem);
            Append<TdxfPoint>(image);
        } else if (const auto* line = dynamic_cast<const TLine*>(e)) {
            TImgLine image;
            line->CopyToImgLine(image, usePartSystem);
            Append<TdxfLine>(image);
        } else if (const auto* circle = dynamic_cast<const TCircle*>(e)) {
            TImgCircle image;
            circle->CopyToImgCircle(image, usePartSystem);
            Append<TdxfCircle>(image);
        } else if (const auto* arc = dynamic_cast<const TArc*>(e)) {
            TImgArc image;
            arc->CopyToImgArc(image, usePartSystem);
            if (usePartSystem) {
                // The copy gives part-system points but machine angles.
                image.StartAngle = arc->LocalStartAngle;
                image.EndAngle = arc->LocalEndAngle;
            }
            Append<TdxfArc>(image);
        } else if (const auto* ellipse = dynamic_cast<const TEllipse*>(e)) {
            TImgEllipse image;
            ellipse->CopyToImgEllipse(image, usePartSystem);
            // The record stores a minor-to-major ratio, which has no meaning for an axis of zero.
            // A skipped ellipse uses up no handle.
            if (image.SemiAxisA > 0.0 && image.SemiAxisB > 0.0) Append<TdxfEllipse>(image);
        } else if (const auto* spline = dynamic_cast<const TBSpline*>(e)) {
            TImgBSpline image;
            spline->CopyToImgBSpline(image, usePartSystem);
            // A SPLINE without points has no geometry, and readers drop it as
            // damaged: a spline with nothing to write is left out.
            if (TdxfSpline::HasPointsToWrite(image)) Append<TdxfSpline>(image);
        } else if (const auto* group = dynamic_cast<const TPoint2DCollect*>(e)) {
            TImgPointGroup image;
            group->CopyToImgPointGroup(image, usePartSystem);
            // Each point becomes a record with its own handle; an empty group adds nothing.
            for (const TImgPoint& p : image.Points) Append<TdxfPoint>(p);
        }
    }
    // With three entities (2b, 2c, 2d) the first free handle is 2e and the seed 2f. WriteHeader
    // prints both, so the build has to come before writing.
    FirstFreeHandle = NextHandle;
    HandleSeed = NextHandle + 1;
}

bool TDxfObj::ReadTemplate(const char* name, std::string& text) const
{
    // The folder and the name are joined as they are, so TemplateFolder must end with its
    // separator.
    const AnsiString path = TemplateFolder.IsEmpty() ? ProgramFile(name) : TemplateFolder + name;
    return ReadFileBytes(path, text) && !text.empty();
}

bool TDxfObj::WriteHeader(std::ostream& out)
{
    std::string header, units, header2;
    // All three texts are loaded before the first output, so a failure here leaves the stream
    // untouched.
    if (!ReadTemplate("Header", header) || !ReadTemplate(UnitCode == 1 ? "Header1I" : "Header1", units) ||
        !ReadTemplate("Header2", header2))
        return false;
    out << header << HexLine(HandleSeed) << units << HexLine(FirstFreeHandle) << header2;
    ResetHandles();
    return out.good();
}

bool TDxfObj::WriteTrailer(std::ostream& out)
{
    std::string end;
    if (!ReadTemplate("End", end)) return false;
    out << end;
    return out.good();
}

bool TDxfObj::WriteFile(std::ostream& out)
{
    if (!out.good()) return false;
    // All five first, so that a missing one writes nothing at all.
    std::string text;
    // Both unit variants are required, even though only one is written for a given UnitCode.
    for (const char* name : {"Header", "Header1", "Header1I", "Header2", "End"})
        if (!ReadTemplate(name, text)) return false;
    // The drawing is assembled in memory, so a failure in a later step still leaves the caller's
    // stream unwritten.
    std::ostringstream body;
    if (!WriteHeader(body)) return false;
    for (const std::unique_ptr<TdxfEntity>& entity : Entities) entity->Write(body);
    if (!WriteTrailer(body)) return false;
    out << body.str();
    return out.good();
}

bool TDxfObj::WriteFile(const AnsiString& fileName)
{
    std::ostringstream out;
    if (!WriteFile(out)) return false;
    return WriteFileAtomically(fileName, out.str());
}

// --- Import ----------------------------------------------------------------

void TDxfObj::ReadHeader(std::istream& in)
{
    Refusal.reset();
    try {
        ParseFile(in);
    } catch (const EDxfError& e) {
        // Kept so that ApplyScale and ReadEntities refuse the same file without reading it again.
        Refusal = e;
        throw;
    }
}

void TDxfObj::ParseFile(std::istream& in)
{
    // Set before parsing, so a refused file also counts as read and ReadEntities does not try the
    // used-up stream again.
    FileRead = true;
    Handed = false;
    Scaled = false;
    Entities.clear();
    // Records gather in a local list and reach the member only after the whole parse succeeds.
    std::vector<std::unique_ptr<TdxfEntity>> entities;
    int unitCode = 0;

    TDxfPairReader reader(in);
    TDxfPair pair;
    std::string section;  // empty outside a section
    long long sectionLine = 0;
    std::string variable;  // the header variable whose values follow
    for (;;) {
        // Running out of pairs ends the loop without an error here; the check after the loop
        // accepts it only outside a section.
        if (!reader.Next(pair)) break;
        const std::string word = pair.Code == 0 || pair.Code == 2 || pair.Code == 9 ? DxfTrim(pair.Value) : "";
        if (section.empty()) {
            if (pair.Code != 0) continue;
            if (word == "EOF") break;
            if (word != "SECTION") continue;
            if (!reader.Next(pair)) throw EDxfError(reader.LineNumber(), "the file ends after SECTION");
            if (pair.Code != 2) throw EDxfError(pair.CodeLine, "a SECTION without its name (group 2)");
            section = DxfTrim(pair.Value);
            // An empty string means "outside a section", so a blank name is stored as one space to
            // keep the section open.
            if (section.empty()) section = " ";
            sectionLine = pair.CodeLine;
            variable.clear();
            continue;
        }
        if (pair.Code == 0 && word == "EOF")
            throw EDxfError(pair.CodeLine, "the file ends inside the " + DxfTrim(section) +
                                               " section that begins on line " + std::to_string(sectionLine));
        if (pair.Code == 0 && word == "ENDSEC") {
            const bool entitiesDone = section == "ENTITIES";
            section.clear();
            // Whatever follows the entities is not read.
            if (entitiesDone) {
                reader.SkipToEndOfFile();
                break;
            }
            continue;
        }
        if (section == "HEADER") {
            if (pair.Code == 9) {
                variable = word;
            } else if (variable == "$INSUNITS" && pair.Code == 70) {
                if (!ParseDxfInt(pair.Value, unitCode))
                    throw EDxfError(pair.ValueLine, "the value of $INSUNITS is not an integer");
            } else if (variable == "$DIMLFAC" && pair.Code == 40) {
                // The factor of the values dimension texts show, not a scale
                // of the geometry: checked, but the drawing keeps its size.
                double value = 0.0;
                if (ParseDxfReal(pair.Value, value) == DxfNumber::NotANumber)
                    throw EDxfError(pair.ValueLine, "the value of $DIMLFAC is not a number");
            }
            continue;
        }
        // Records in other sections, such as a LINE within BLOCKS, are not taken.
        if (section != "ENTITIES" || pair.Code != 0) continue;
        // A record starts; the record's own pairs follow up to the next code 0.
        std::unique_ptr<TdxfEntity> entity = NewEntity(word);
        if (!entity) {
            // Another kind: passed over whole, its values unread.
            bool more = false;
            while ((more = reader.Next(pair)) && pair.Code != 0) {}
            if (!more) throw EDxfError(reader.LineNumber(), "the file ends inside an entity record");
            // The pair that ended the skip already starts the next record or is ENDSEC, so the
            // main loop must see it again.
            reader.PushBack(pair);
            continue;
        }
        // Set before the record is read, because ReadFresh resets everything except this line
        // number; ApplyScale reports it later.
        entity->SourceLine = pair.CodeLine;
        entity->ReadGroupCodes(reader);
        // An unusable record is dropped without refusing the file.
        if (entity->IsUsable()) entities.push_back(std::move(entity));
    }
    if (!section.empty())
        throw EDxfError(reader.LineNumber(), "the file ends inside the " + DxfTrim(section) +
                                                 " section that begins on line " + std::to_string(sectionLine));
    Entities = std::move(entities);
    Scale = 1.0f;
    UnitCode = unitCode;
}

void TDxfObj::ApplyScale()
{
    if (Refusal) throw *Refusal;
    // Makes a second call harmless: the import calls this itself, and ReadEntities calls it again.
    if (Scaled) return;
    for (const std::unique_ptr<TdxfEntity>& entity : Entities) {
        entity->Scale(Scale);
        // A finite value can still overflow: 1e300 times the factor 1e12 passes the double limit
        // of about 1.8e308.
        if (!entity->IsFinite()) {
            // The error is built before the list is cleared, since clearing destroys the entity
            // whose line it quotes.
            Refusal = EDxfError(entity->SourceLine, "a length of the entity is out of range in the drawing's unit");
            Entities.clear();
            throw *Refusal;
        }
    }
    Scaled = true;
}

void TDxfObj::ReadEntities(std::istream& in)
{
    if (!FileRead) ReadHeader(in);
    if (Refusal) throw *Refusal;
    if (Handed || !Document) return;
    // Every value scaled and checked first, so that a value that scaling
    // carries out of range refuses the file before the document sees any of it.
    ApplyScale();
    const Matrix m = Document->GetPartSystemMatrix();
    std::vector<std::unique_ptr<TImageElement>> images;
    images.reserve(Entities.size());
    // Every image is built before the document receives any, so an exception here leaves it
    // unchanged.
    for (const std::unique_ptr<TdxfEntity>& entity : Entities) images.push_back(entity->MakeImageElement(m));
    // Marked before the call, so that even if adding throws, a second call does not add the
    // elements again.
    Handed = true;
    Document->AddImageElements(images);
}

void TDxfObj::SkipToEndOfFile(std::istream& in)
{
    // Reading starts at the stream's current position, which must be the code line of a pair, not
    // its value line.
    TDxfPairReader reader(in);
    reader.SkipToEndOfFile();
}
