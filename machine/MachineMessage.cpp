#include "machine/MachineMessage.h"

#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

// Reads the caption through VmMessage at every call, so VmMessage must be set up beforehand.
void ShowMachineMessage(const std::string& text)
{
    Application->MessageBox(text, VmMessage->EditionCaption, MB_OK);
}
