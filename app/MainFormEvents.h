// The events of the main window and the handlers bound to them. The binding
// list (control, event, handler name) is data; each folder that has
// main-window handlers registers them by name in the handler registry. A
// binding without a registered handler stays unbound and does nothing.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

class TMainForm;

enum class TFormEvent {
    Click, DblClick, Resize, MouseDown, MouseMove, MouseUp, Change, KeyDown, SelectCell, DrawCell, Timer,
    Create, Show, CloseQuery, Close, Scroll, Open,
};

struct TEventBinding {
    const char* Control;  // component name; "MainForm" for the form itself
    TFormEvent Event;
    const char* Handler;
};

// Every binding of the window, in the layout's order.
std::span<const TEventBinding> MainFormEventBindings();

// Handlers by name, each taking the window first.
class THandlerRegistry {
public:
    using Notify = std::function<void(TMainForm&, TObject*)>;
    using Mouse = std::function<void(TMainForm&, TObject*, TMouseButton, TShiftState, int, int)>;
    using MouseMove = std::function<void(TMainForm&, TObject*, TShiftState, int, int)>;
    using Key = std::function<void(TMainForm&, TObject*, WORD&, TShiftState)>;
    using SelectCell = std::function<void(TMainForm&, TObject*, int, int, bool&)>;
    using DrawCell = std::function<void(TMainForm&, TObject*, int, int, TRect, TGridDrawState)>;
    using CloseQuery = std::function<void(TMainForm&, TObject*, bool&)>;
    using Close = std::function<void(TMainForm&, TObject*, TCloseAction&)>;
    using Scroll = std::function<void(TMainForm&, TObject*, TScrollCode, int&)>;
    using UpDownClick = std::function<void(TMainForm&, TObject*, TUDBtnType)>;
    using Handler = std::variant<Notify, Mouse, MouseMove, Key, SelectCell, DrawCell, CloseQuery, Close, Scroll,
                                 UpDownClick>;

    // Registers (or replaces) the handler of the name. Member functions of
    // the window are taken as they are: Add("NewClick", &TMainForm::NewClick).
    void Add(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }
    template <class... Args>
    void Add(const std::string& name, void (TMainForm::*member)(Args...))
    {
        Add(name, std::function<void(TMainForm&, Args...)>(
                      [member](TMainForm& form, Args... args) { (form.*member)(std::forward<Args>(args)...); }));
    }
    void Remove(const std::string& name) { handlers_.erase(name); }
    const Handler* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Handler> handlers_;
};

// The main window's handlers, registered once per process by each
// folder's registration call.
THandlerRegistry& MainFormHandlers();

// Registration calls of the folders that have main-window handlers.
void RegisterDetailWindowHandlers(THandlerRegistry& handlers);
void RegisterCameraSetupHandlers(THandlerRegistry& handlers);
void RegisterStageCommandHandlers(THandlerRegistry& handlers);
void RegisterCalibrationCommandHandlers(THandlerRegistry& handlers);
void RegisterInspectionViewHandlers(THandlerRegistry& handlers);
void RegisterCoordinateHandlers(THandlerRegistry& handlers);
void RegisterCallModeHandlers(THandlerRegistry& handlers);
void RegisterDistanceMethodHandlers(THandlerRegistry& handlers);
void RegisterProjectHandlers(THandlerRegistry& handlers);
void RegisterObjectTreeHandlers(THandlerRegistry& handlers);
void RegisterToolSelectionHandlers(THandlerRegistry& handlers);
void RegisterLiveImageMouseHandlers(THandlerRegistry& handlers);
// Start-up, close, language switch and the commands they call.
void RegisterStartUpHandlers(THandlerRegistry& handlers);
void RegisterLiveImageHandlers(THandlerRegistry& handlers);
void RegisterRelativeOriginHandlers(THandlerRegistry& handlers);
void RegisterDigitSetupHandlers(THandlerRegistry& handlers);
void RegisterProgramTeachingHandlers(THandlerRegistry& handlers);
void RegisterProgramInsertHandlers(THandlerRegistry& handlers);
void RegisterProgramRunHandlers(THandlerRegistry& handlers);
void RegisterFundamentalHandlers(THandlerRegistry& handlers);
void RegisterSpcHandlers(THandlerRegistry& handlers);
void RegisterLightHandlers(THandlerRegistry& handlers);
// The foot-switch buttons and the pedal timer; the probe's point-to-point mode.
void RegisterFootSwitchHandlers(THandlerRegistry& handlers);
void RegisterProbePointHandlers(THandlerRegistry& handlers);
void RegisterDxfCommandHandlers(THandlerRegistry& handlers);
// The Setup menu behind the operator password and its commands.
void RegisterSetupCommandHandlers(THandlerRegistry& handlers);
// The Help menu and the about box; the companion program and its DDE link.
void RegisterHelpHandlers(THandlerRegistry& handlers);
void RegisterCompanionHandlers(THandlerRegistry& handlers);
// The Image menu's depth wizard and the special-tools menu's gear wizard.
void RegisterDepthWizardHandlers(THandlerRegistry& handlers);
void RegisterGearWizardHandlers(THandlerRegistry& handlers);

// Binds every binding of the list whose handler the registry holds; throws
// std::logic_error for a binding to a component that does not exist, or a
// handler that does not fit the event.
void BindMainFormEvents(TMainForm& form, const THandlerRegistry& handlers);
