#include "platform/win/ShellApi.h"

#include "platform/vcl/FileUtil.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

bool recording = false;
std::vector<AnsiString> opened;

HINSTANCE Result(intptr_t code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

}  // namespace

bool OpenDocumentOnDesktop(const AnsiString& path)
{
    if (recording) {
        opened.push_back(path);
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(NativePath(path))));
}

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR, int)
{
    if (lpOperation && *lpOperation && std::strcmp(lpOperation, "open") != 0)
        return Result(SE_ERR_NOASSOC);
    if (lpParameters && *lpParameters)
        return Result(SE_ERR_ACCESSDENIED);
    if (!lpFile || !*lpFile)
        return Result(SE_ERR_FNF);
    std::error_code ec;
    const std::string file = NativePath(lpFile);
    if (!std::filesystem::is_regular_file(file, ec))
        return Result(SE_ERR_FNF);
    const std::string absolute = std::filesystem::absolute(file, ec).string();
    if (!OpenDocumentOnDesktop(ec ? file : absolute))
        return Result(SE_ERR_NOASSOC);
    return Result(42);
}

void SetOpenedDocumentRecording(bool on)
{
    recording = on;
}

std::vector<AnsiString> RecordedOpenedDocuments()
{
    return opened;
}

void ClearRecordedOpenedDocuments()
{
    opened.clear();
}
