// The output-item flags and their side file "UI.sys": one line per flag,
// "1" or "0", in flag order.
#include "document/GeometricSet.h"

#include "geometry/RecordStream.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"

#include <sstream>

namespace {

constexpr const char* ExportFlagsFileName = "UI.sys";
constexpr int SlotFileNotWritten = 660;

}  // namespace

void TGeometricSet::SetDefaultExportFlags() { ExportFlags.Flags.fill(true); }

void TGeometricSet::LoadExportFlags()
{
    std::string bytes;
    if (!ReadFileBytes(ProgramFile(ExportFlagsFileName), bytes)) return;
    std::istringstream in(std::move(bytes), std::ios::in | std::ios::binary);
    for (int i = 0; i < ExportItemFlags::Count; ++i) {
        int value = -1;
        if (!ReadRecordValue(in, value) || (value != 0 && value != 1)) return;
        ExportFlags[i] = value == 1;
    }
}

bool TGeometricSet::SaveExportFlags() { return SaveExportFlags(ExportFlags); }

// Writes the flags it is given and leaves ExportFlags untouched, so a caller storing a changed set
// must assign it separately. A failed write shows a message and returns false.
bool TGeometricSet::SaveExportFlags(const ExportItemFlags& flags)
{
    std::string bytes;
    // Two bytes per flag, the digit and its line feed.
    bytes.reserve(2 * ExportItemFlags::Count);
    for (int i = 0; i < ExportItemFlags::Count; ++i) {
        bytes += flags[i] ? '1' : '0';
        bytes += '\n';
    }
    const AnsiString path = ProgramFile(ExportFlagsFileName);
    if (WriteFileAtomically(path, bytes)) return true;
    ShowFileMessage(path, VmMessage->Slot(SlotFileNotWritten));
    return false;
}
