// The program-wide state of the foot-switch buttons, false at start.
#pragma once

// The foot switch polled by the trigger thread is on (Btn_RS232FootInput).
extern bool RS232FootInputOn;
// The foot switch polled by the pedal timer is on (Btn_PCIFoot).
extern bool PciFootInputOn;
// The hidden Btn_FootInput's state; nothing else reads it.
extern bool FootInputOn;
