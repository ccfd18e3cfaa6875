// The document as a DXF drawing: every element that has a DXF entity, in
// list order, framed by the program folder's templates and written in one
// piece, so that a failed write leaves an existing drawing as it was.
#include "document/GeometricSet.h"

#include "reports/dxf/DxfObj.h"
#include "texts/VmMessage.h"

namespace {

// "The File Could Not Be Written", the message of a failed save.
constexpr int SlotFileNotWritten = 660;
// The $INSUNITS codes of the document's two units.
constexpr int DxfInches = 1;
constexpr int DxfMillimetres = 4;

}  // namespace

bool TGeometricSet::ExportDXF(const AnsiString& path, bool inPartSystem)
{
    if (inPartSystem) TransformAllToPartSystem();
    TDxfObj dxf;
    dxf.UnitCode = InchFlag ? DxfInches : DxfMillimetres;
    dxf.BuildFromDocument(Elements, inPartSystem);
    if (dxf.WriteFile(path)) return true;
    ShowFileMessage(path, VmMessage->Slot(SlotFileNotWritten));
    return false;
}
