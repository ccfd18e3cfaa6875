#include "app/MainForm.h"

#include "app/MainFormEvents.h"
#include "app/MainFormLayout.h"
#include "geometry/ViewSettings.h"
#include "machine/Acquisitiondevice.h"
#include "machine/TriggerManager.h"
#include "reports/ShapeFm.h"
#include "platform/vcl/ProgramFolder.h"
#include "texts/VmMessage.h"
#include "commands/ToolClickDispatcher.h"
#include "construct/CombineImageElement.h"
#include "program/MeasuringProgram.h"

#include <QMenuBar>
#include <QWidget>

#include <stdexcept>
#include <algorithm>
#include <string>
#include <string_view>

TMainForm* MainForm = nullptr;

namespace {

// The design font of the window: "MS Sans Serif" of height -11 stands in
// Qt as the desktop's sans-serif font of that pixel height.
constexpr int DesignFontHeight = -11;

template <class T>
void BindField(TMainForm& form, T*& field, const char* name)
{
    field = dynamic_cast<T*>(form.FindComponent(name));
    if (!field)
        throw std::logic_error(std::string("main form: no component ") + name + " of the field's class");
}

}  // namespace

TMainForm::TMainForm(TComponent* AOwner)
    : TForm(AOwner),
      AutoInspectionBlock(std::make_unique<TAutoInspection>()),
      AutoInspection(*AutoInspectionBlock),
      CombineImageElementBlock(std::make_unique<TCombineImageElement>()),
      CombineImageElement(*CombineImageElementBlock)
{
    SetName("MainForm");
    SetCaption("MainForm");
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(DesignFontHeight);
    SetBounds(0, 0, 1160, 838);
    SetWindowState(wsMaximized);
    BuildMainFormLayout(*this);
    BindFields();
    ApplyDesignCaptions();
    BindMainFormEvents(*this, MainFormHandlers());
    LayOutClientArea();

    // The members stand at their start values (NoLampPort true among them);
    // what follows needs the controls or the program folder.
    ProgramFolder = ::ProgramFolder();
    // The folder ends in its separator, so each picture folder adds one more
    // after its name only.
    ImageFolder = ProgramFolder + "Image/";
    IconFolder = ProgramFolder + "Icon/";
    QIconFolder = ProgramFolder + "QIcon/";
    FIconFolder = ProgramFolder + "FIcon/";
    // Switching back to the program raises it; an open modal form stays on top.
    Application->OnActivate = [](TObject*) { Application->BringToFront(); };
    ViewWidth = InspectImg->Width();
    ViewHeight = InspectImg->Height();
    InspectionBackImage1->SetBounds(InspectionBackImage1->Left(), InspectionBackImage1->Top(), ViewWidth,
                                    ViewHeight);
    GeometricSet.AutoInspection = &AutoInspection;
    SetObjectGridHeaders();
    InspectImg->Picture()->Bitmap()->SetPixelFormat(pf24bit);
    InspectionBackImage1->Picture()->Bitmap()->SetPixelFormat(pf24bit);
    AutoInspection.MeasureUI = &MeasureUI;
    AutoInspection.OnCoordinateStepRun = [this](int32_t index, const TAutoMethodInspection& step) {
        CoordinateStepRun(index, step);
    };
    AutoInspection.OnRestoreLight = [this](const TAutoMethodInspection& step) { return RestoreLight(step); };
    FundamentalPickRoutes = MakeFundamentalPickRoutes();
    AutoInspection.OnFundamentalPause = [this] {
        FundamentalRunPick = 0;
        MeasureUI.ClickedPoints.clear();
        MeasureUI.Measure.AutoPoints.clear();
    };
    GeometricSet.LoadExportFlags();
    LoadCustomCursors();
    // The acquisition dialog sets up the grabber of the main window in use.
    AcquisitionMainWindow = {[]() -> std::optional<TAcquisitionWindow> {
        if (!MainForm)
            return std::nullopt;
        TMainForm* const window = MainForm;
        TMainForm& w = *window;
        return TAcquisitionWindow{w.GrayFrame,
                                  w.CameraNtscPal,
                                  w.CameraGray,
                                  w.SelectedCamera,
                                  w.CurrentCamera,
                                  w.PlotImage,
                                  w.imageRawImage,
                                  w.Panel2,
                                  w.ImageCardType,
                                  w.ActiveGrabber,
                                  w.PicoloGrabber,
                                  w.TenMoonsGrabber,
                                  w.AcquisitionContext.Grabber,
                                  w.ActiveVideoStandard,
                                  w.Calibrate,
                                  w.MeasureUI.Measure,
                                  [window] { window->MeasureUI.PrepareGeometryTool(); },
                                  [window](bool open) { window->SetImageDeviceState(open); }};
    }};
}

TMainForm::~TMainForm()
{
    // No control event reaches a member from here on: the document, the
    // measuring object and the rest go before the controls do.
    BeginDestroy();
    Application->OnActivate = nullptr;
    ReleaseOwnedObjects();
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::ReleaseOwnedObjects()
{
    // The polling thread reaches the measuring object and the counter card:
    // it is stopped before anything it uses goes.
    TriggerManager.reset();
    FreeSpcWindow();
    FreeSpcSetupForm();
    if (CreatedShapeFm) {
        if (ShapeFm == CreatedShapeFm)
            ShapeFm = nullptr;
        delete CreatedShapeFm;
        CreatedShapeFm = nullptr;
    }
    PedalSerialPort.reset();
    ActiveGrabber = nullptr;
    AcquisitionContext.Grabber = nullptr;
    PicoloGrabber.reset();
    TenMoonsGrabber.reset();
    // The counter card reads through the motion card on some machines.
    CNC.CounterCard = nullptr;
    CNC.MotionCard = nullptr;
    MeasureUI.CounterCard = nullptr;
    AutoFocus.CounterCard = nullptr;
    CounterCard.reset();
    MotionCard.reset();
    IniFile.reset();
}

void TMainForm::SetObjectGridHeaders()
{
    for (int column = 0; column < 4; ++column)
        ObjectStringGrid->SetCell(column, 0, VmMessage->GeneralMessages[6 + column]);
}

void TMainForm::SetImageDeviceState(bool /*open*/) {}

void TMainForm::LoadCustomCursors()
{
    LoadDirectionCursors();
}

void TMainForm::BindFields()
{
#define DRAVO_MAIN_FORM_BIND(Class, Field) \
    BindField(*this, Field, std::string_view(#Field) == "LanguageMenu" ? LanguageMenuName : #Field);
    DRAVO_MAIN_FORM_COMPONENTS(DRAVO_MAIN_FORM_BIND)
#undef DRAVO_MAIN_FORM_BIND
}

void TMainForm::Resized()
{
    TForm::Resized();
    LayOutClientArea();
}

void TMainForm::LayOutClientArea()
{
    if (!PanelMain || !StatusBar1)
        return;
    const QMenuBar* bar = MainFormMainMenu ? MainFormMainMenu->Bar() : nullptr;
    const int barHeight = bar && bar->isVisible() ? bar->height() : 0;
    const int clientHeight = std::max(Height() - barHeight, 0);
    const int statusHeight = StatusBar1->Height();
    StatusBar1->SetBounds(0, std::max(clientHeight - statusHeight, 0), Width(), statusHeight);
    PanelMain->SetBounds(0, 0, Width(), std::max(clientHeight - statusHeight, 0));
}
