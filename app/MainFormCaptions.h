// The re-labelling of the main window as data: which control takes which
// text of the message table, in the order the language steps set them.
#pragma once

#include <span>

enum class TCaptionProperty { Caption, Hint, Item };

enum class TCaptionSource {
    Slot,             // the slot's text, with the suffix when there is one
    EditionThenSlot,  // the edition caption followed by the slot's text
    SlotThenEdition,  // the slot's text followed by the edition caption
    CallSwitch,       // slot 773 while Btn_bCall is down, 774 while it is up
    ZoomLens,         // the 12 items of cbCalibrateFile from the settings file
};

struct TCaptionBinding {
    const char* Control;
    TCaptionProperty Property;
    int Item;  // for TCaptionProperty::Item
    TCaptionSource Source;
    int Slot;
    const char* Suffix;  // nullptr for none
};

std::span<const TCaptionBinding> MainFormCaptionBindings();

// The lamp controls' own texts, which the message table does not hold.
struct TLampCaption {
    const char* Control;
    const char* English;
    const char* TraditionalChinese;
    const char* SimplifiedChinese;
};

std::span<const TLampCaption> MainFormLampCaptions();
