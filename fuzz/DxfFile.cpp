// DXF drawings read by the import. A refused file leaves the drawing and the
// document as they were; an accepted one writes its entity records back,
// which read back (to the same records once rounded); every checked entity reaches the
// document unless scaling carries a value out of range, which refuses the
// file before the document sees any of it.
#include "FuzzSupport.h"

#include "geometry/DocumentServices.h"
#include "reports/dxf/DxfObj.h"

#include <sstream>
#include <string>

namespace {

// A document that only counts what it is handed.
class CountingDocument : public TDocumentServices {
public:
    void AddImageElement(const TImageElement* imageElement) override
    {
        FUZZ_CHECK(imageElement != nullptr);
        ++Added;
    }
    void ShowNewElement() override {}
    void RedrawUnlessSuspended() override {}
    void DrawNewestOnBackImage() override {}
    void AddNodeForNewest() override {}

    size_t Added = 0;
};

// The entity records framed as an ENTITIES section of a file.
std::string EntitiesFile(const TDxfObj& dxf)
{
    std::ostringstream out;
    out << "0\nSECTION\n2\nENTITIES\n";
    for (const auto& entity : dxf.Entities) entity->Write(out);
    out << "0\nENDSEC\n0\nEOF\n";
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CountingDocument document;
    // A turned and shifted part system, so that the mapping is exercised.
    document.Grid.TranslatedAndRotated = true;
    document.Grid.RotOrigin.SetAngle(0.5);
    document.Grid.RotOrigin.X = 3.0;
    document.Grid.RotOrigin.Y = -2.0;

    TDxfObj dxf(&document);
    std::istringstream in(FuzzBytes(data, size));
    try {
        dxf.ReadHeader(in);
    } catch (const EDxfError&) {
        FUZZ_CHECK(dxf.Entities.empty());
        FUZZ_CHECK(dxf.UnitCode == 0);
        FUZZ_CHECK(dxf.Scale == 1.0f);
        bool refusedAgain = false;
        try {
            dxf.ReadEntities(in);
        } catch (const EDxfError&) {
            refusedAgain = true;
        }
        FUZZ_CHECK(refusedAgain);
        FUZZ_CHECK(document.Added == 0);
        return 0;
    }
    // $DIMLFAC does not scale the geometry.
    FUZZ_CHECK(dxf.Scale == 1.0f);

    // Written back, the records read back. The file carries six digits, so
    // the first read of what was written may pass over a record that the
    // rounding made unusable (an empty knot span, two fit points that
    // became one); from then on the records read back to the same.
    const std::string written = EntitiesFile(dxf);
    TDxfObj again;
    std::istringstream back(written);
    again.ReadHeader(back);
    FUZZ_CHECK(again.Entities.size() <= dxf.Entities.size());
    const std::string rewritten = EntitiesFile(again);
    TDxfObj third;
    std::istringstream backAgain(rewritten);
    third.ReadHeader(backAgain);
    FUZZ_CHECK(third.Entities.size() == again.Entities.size());
    FUZZ_CHECK(EntitiesFile(third) == rewritten);

    float factor = 1.0f;
    DxfUnitFactor(factor, dxf.UnitCode);
    dxf.Scale *= factor;
    const size_t checked = dxf.Entities.size();
    try {
        dxf.ReadEntities(in);
        FUZZ_CHECK(document.Added == checked);
    } catch (const EDxfError&) {
        FUZZ_CHECK(document.Added == 0);
    }
    return 0;
}
