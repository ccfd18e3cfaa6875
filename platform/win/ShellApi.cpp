/*
 * Sends a request to open something one of three ways: a web address to the browser, a program
 * file to a detached process, another regular file to the desktop's program for it. ShellExecuteA
 * checks and routes, and the three openers can also be called directly. Each opener consults the
 * shared recording switch just before it would act, so the checks ahead of it hold while recording
 * too. The switch and the lists are globals without a lock.
 */
#include "platform/win/ShellApi.h"

#include "platform/vcl/FileUtil.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

bool recording = false;
std::vector<AnsiString> opened;
std::vector<TStartedProgram> started;

// The call reports a number in the guise of a handle; it is not a pointer to follow.
HINSTANCE Result(intptr_t code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

bool WebAddress(const std::string& text)
{
    return StartsWith(text, "http://") || StartsWith(text, "https://");
}

bool ProgramFileName(const std::string& file)
{
    if (file.size() < 4)
        return false;
    std::string end = file.substr(file.size() - 4);
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // may hold.
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".exe";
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

bool OpenAddressOnDesktop(const AnsiString& address)
{
    if (!WebAddress(address.str()))
        return false;
    if (recording) {
        opened.push_back(address);
        return true;
    }
    const QUrl url(QString::fromStdString(address.str()), QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool StartProgramDetached(const AnsiString& path)
{
    // The path is used as given, without NativePath. A bare file name would yield an empty folder,
    // which is why ShellExecuteA passes an absolute path when it can.
    const std::filesystem::path program(path.str());
    const AnsiString folder = program.parent_path().string();
    if (recording) {
        started.push_back(TStartedProgram{path, folder});
        return true;
    }
    return QProcess::startDetached(QString::fromStdString(path.str()), {}, QString::fromStdString(folder.str()));
}

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR, int)
{
    // The order of the checks decides the code when several apply: parameters with a missing file
    // give 5, not 2.
    if (lpOperation && *lpOperation && std::strcmp(lpOperation, "open") != 0)
        return Result(SE_ERR_NOASSOC);
    if (lpParameters && *lpParameters)
        return Result(SE_ERR_ACCESSDENIED);
    if (!lpFile || !*lpFile)
        return Result(SE_ERR_FNF);
    // Tested before the file checks, which would report an address as a missing file. The 42 used
    // for success merely has to be above 32.
    if (WebAddress(lpFile))
        return Result(OpenAddressOnDesktop(lpFile) ? 42 : SE_ERR_NOASSOC);
    std::error_code ec;
    const std::string file = NativePath(lpFile);
    if (!std::filesystem::is_regular_file(file, ec))
        return Result(SE_ERR_FNF);
    // The error_code form does not throw on a file system error; when it fails, the unexpanded
    // name is used below.
    const std::string absolute = std::filesystem::absolute(file, ec).string();
    if (ProgramFileName(file)) {
        if (::access(file.c_str(), X_OK) != 0)
            return Result(SE_ERR_ACCESSDENIED);
        return Result(StartProgramDetached(ec ? file : absolute) ? 42 : SE_ERR_NOASSOC);
    }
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

std::vector<TStartedProgram> RecordedStartedPrograms()
{
    return started;
}

void ClearRecordedOpenedDocuments()
{
    opened.clear();
    // One call empties both lists; switching the recording on or off leaves them as they are.
    started.clear();
}
