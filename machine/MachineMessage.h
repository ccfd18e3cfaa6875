// Messages of the machine interface: the counter cards, the plane transform
// and the other device classes show their texts from the message table in a
// modal box with an OK button, titled with the edition caption.
#pragma once

#include <string>

void ShowMachineMessage(const std::string& text);
