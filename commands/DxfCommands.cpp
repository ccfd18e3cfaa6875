// The DXF commands of the File menu. Export DXF writes the document as a
// drawing, in part coordinates when the operator wants them; Import DXF reads
// a drawing's points, lines, circles, arcs, ellipses and splines into the
// document. The import reads and checks the whole drawing, its values scaled
// to the unit, before anything changes: a refused drawing leaves the
// document, its unit and the display as they were and says why. Then the
// display takes the drawing's unit (asked for a drawing that names none) and
// the entities come in, already in that unit.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "commands/CheckUnitFm.h"
#include "geometry/SetWhile.h"
#include "platform/vcl/HourGlass.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "reports/dxf/DxfObj.h"
#include "texts/VmMessage.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// GeneralMessages of the DXF commands.
constexpr int TextFileMissing = 1;
constexpr int TextReplaceFile = 2;
constexpr int TextExportInPartSystem = 4;

const char* const FileCannotBeRead = "the file cannot be read";

int Ask(const std::string& text, UINT buttons)
{
    return Application->MessageBox(text, VmMessage->EditionCaption, static_cast<int>(buttons));
}

bool PartSystemActive(const TGrid& grid) { return grid.Translated || grid.Rotated || grid.TranslatedAndRotated; }

// What an $INSUNITS code does to the display unit.
enum class TDrawingUnit { Unitless, Inch, Millimetre, Unchanged };

TDrawingUnit DrawingUnit(int code)
{
    switch (code) {
    case 0: return TDrawingUnit::Unitless;
    case 1: case 2: case 3: case 8: case 9: case 10: return TDrawingUnit::Inch;
    // 11 (Angstrom) is metric: the unit factor turns it into millimetres.
    case 4: case 5: case 6: case 7: case 11: case 12: case 13: case 14: case 15: case 16: case 17:
        return TDrawingUnit::Millimetre;
    // 18 to 20 (astronomical lengths), other and negative codes: factor 1,
    // the values taken in the unit shown.
    default: return TDrawingUnit::Unchanged;
    }
}

// The drawing opened for reading; false for what is no regular file (a
// folder, a pipe, a device) or cannot be opened.
bool OpenDrawing(const AnsiString& name, std::ifstream& in)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name.str(), ec)) return false;
    in.open(name.str(), std::ios::in | std::ios::binary);
    return in.is_open();
}

// The unit dialog for a drawing that names none: true when "inch" is
// checked as it closes.
bool AskedForInches()
{
    const auto dialog = std::make_unique<TCheckUnitFm>(nullptr);
    dialog->ShowModal();
    return dialog->RadioButton2->Checked();
}

}  // namespace

void TMainForm::DXFClick(TObject*)
{
    bool inPartSystem = false;
    if (PartSystemActive(GeometricSet.Grid))
        inPartSystem = Ask(VmMessage->GeneralMessages[TextExportInPartSystem], MB_YESNO) == IDYES;
    if (!SaveDialog2->Execute())
        return;
    const THourGlass busy;
    AnsiString name = SaveDialog2->FileName();
    const auto replace = [&](const AnsiString& target) {
        if (Ask(target.str() + VmMessage->GeneralMessages[TextReplaceFile], MB_YESNO) == IDYES)
            GeometricSet.ExportDXF(target, inPartSystem);
    };
    if (FileExists(name)) {
        replace(name);
        return;
    }
    const AnsiString ext = ExtractFileExt(name);
    if (ext == ".dxf" || ext == ".DXF") {
        GeometricSet.ExportDXF(name, inPartSystem);
    } else if (ext.IsEmpty()) {
        // The name with ".dxf" may itself be an existing drawing.
        name = name + ".dxf";
        SaveDialog2->SetFileName(name);
        if (FileExists(name))
            replace(name);
        else
            GeometricSet.ExportDXF(name, inPartSystem);
    }
}

void TMainForm::Btn_ExportDXFClick(TObject* Sender) { DXFClick(Sender); }

void TMainForm::DXFINPUTClick(TObject*)
{
    // The drawing's elements come without a step: a program being taught
    // or run would count and index the wrong elements.
    if (RefuseWhileTeachingOrRunning())
        return;
    if (!OpenDialogDXF->Execute())
        return;
    const THourGlass busy;
    const AnsiString name = OpenDialogDXF->FileName();
    if (!FileExists(name) && !DirectoryExists(name)) {
        Ask(name.str() + VmMessage->GeneralMessages[TextFileMissing], MB_OK);
        return;
    }
    if (LowerCase(ExtractFileExt(name)) != ".dxf")
        return;

    TDxfObj dxf(&GeometricSet);
    std::ifstream in;
    try {
        if (!OpenDrawing(name, in))
            throw EDxfError(0, FileCannotBeRead);
        dxf.ReadHeader(in);
        float factor = 1.0f;
        DxfUnitFactor(factor, dxf.UnitCode);
        dxf.Scale *= factor;
        dxf.ApplyScale();
    } catch (const EDxfError& refusal) {
        Ask(name.str() + "\n" + refusal.what(), MB_OK);
        return;
    }

    const TDrawingUnit unit = DrawingUnit(dxf.UnitCode);
    if (unit != TDrawingUnit::Unchanged) {
        const bool inch = unit == TDrawingUnit::Inch || (unit == TDrawingUnit::Unitless && AskedForInches());
        if (inch) {
            Btn_inch->SetDown(true);
            Btn_inchClick(Btn_inch);
        } else {
            Btn_mm->SetDown(true);
            Btn_mmClick(Btn_mm);
        }
    }
    {
        // The entities are in the unit just set: the document takes them
        // as they come and shows them in one batch.
        const TSetWhile reading(GeometricSet.DxfInputActive);
        dxf.ReadEntities(in);
    }
    GeometricSet.RedrawAll();
}

void RegisterDxfCommandHandlers(THandlerRegistry& handlers)
{
    handlers.Add("DXFClick", &TMainForm::DXFClick);
    handlers.Add("Btn_ExportDXFClick", &TMainForm::Btn_ExportDXFClick);
    handlers.Add("DXFINPUTClick", &TMainForm::DXFINPUTClick);
}
