// The companion program Cardew, installed in the folder "Cardew" beside the
// program's folder: Window > Cardew starts it or brings its window forward
// and posts it the message on which it opens its DDE conversation with this
// window, whose caption says so while the conversation is open.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "platform/vcl/HourGlass.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/ShellApi.h"
#include "platform/win/SingleInstance.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr const char* CompanionFolderName = "Cardew/";
constexpr const char* CompanionProgramFile = "CARDEW.exe";
constexpr const char* CompanionTitle = "Cardew";
// The companion's message: WM_APP + 0x750, wParam 1, lParam 0.
constexpr UINT CompanionMessage = 0x8750;
constexpr DWORD CompanionStartWaitMs = 5000;

// The companion's program file; a relative companion folder (the program
// in the root folder) is taken in the program folder, never the working one.
AnsiString CompanionProgram(const AnsiString& companionPath)
{
    return ProgramFile(companionPath + CompanionProgramFile);
}

}  // namespace

bool TMainForm::LocateCompanionProgram()
{
    std::string path = ProgramFolder.str();
    if (!path.empty())
        path.pop_back();
    while (!path.empty() && path.back() != '/')
        path.pop_back();
    CompanionPath = path + CompanionFolderName;
    return FileExists(CompanionProgram(CompanionPath));
}

void TMainForm::Cardew1Click(TObject*)
{
    const THourGlass hourGlass;
    if (!LocateCompanionProgram())
        return;
    HWND window = FindWindowA(nullptr, CompanionTitle);
    if (!window) {
        // The start is not checked: the search after the wait tells.
        ShellExecuteA(Handle(), nullptr, CompanionProgram(CompanionPath).c_str(), nullptr, nullptr, SW_SHOW);
        Sleep(CompanionStartWaitMs);
        window = FindWindowA(nullptr, CompanionTitle);
    }
    if (!window)
        return;
    ShowWindow(window, SW_SHOWNORMAL);
    PostMessageA(window, CompanionMessage, 1, 0);
}

void TMainForm::DdeServerConv1Open(TObject*)
{
    const AnsiString& version = CNC.Motorised ? VmMessage->BuildText : VmMessage->VersionText;
    SetCaption(VmMessage->EditionCaption + version + " Cardew connecting");
}

void TMainForm::DdeServerConv1Close(TObject*)
{
    const AnsiString& version = CNC.Motorised ? VmMessage->BuildText : VmMessage->VersionText;
    SetCaption(VmMessage->EditionCaption + version);
}

void RegisterCompanionHandlers(THandlerRegistry& handlers)
{
    handlers.Add("Cardew1Click", &TMainForm::Cardew1Click);
    handlers.Add("DdeServerConv1Open", &TMainForm::DdeServerConv1Open);
    handlers.Add("DdeServerConv1Close", &TMainForm::DdeServerConv1Close);
}
