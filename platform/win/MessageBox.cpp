#include "platform/win/WinApi.h"

#include "platform/vcl/Forms.h"

// Every box goes through the application's, whatever window owns it: the
// layer has one place where boxes are shown and scripted.
int MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    return Application->MessageBox(lpText ? lpText : "", lpCaption ? lpCaption : "", static_cast<int>(uType));
}
