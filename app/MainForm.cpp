#include "app/MainForm.h"

#include "app/MainFormEvents.h"
#include "app/MainFormLayout.h"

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

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner)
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
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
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
