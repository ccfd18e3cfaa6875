/*
 * Walks each form's control tree depth first, comparing handles, and stops at the first match.
 */
#include "platform/vcl/FindControl.h"

#include "platform/vcl/Forms.h"

namespace {

TWinControl* Search(TWinControl* control, HWND handle)
{
    if (control->Handle() == handle)
        return control;
    // The cast gives null for a control that is not windowed, such as a TImage, which is passed
    // over.
    for (int i = 0; i < control->ControlCount(); ++i)
        if (auto* win = dynamic_cast<TWinControl*>(control->Controls(i)))
            if (TWinControl* found = Search(win, handle))
                return found;
    return nullptr;
}

}  // namespace

TWinControl* FindControl(HWND Handle)
{
    // The loop below dereferences Screen, so while it is null nothing is found.
    if (!Handle || !Screen)
        return nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TWinControl* found = Search(Screen->Forms(i), Handle))
            return found;
    return nullptr;
}
