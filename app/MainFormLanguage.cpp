// The language switch of the main window: the message table and the
// window's texts in the language, then the trees, the grid headers, the
// angle panel and the status line.
#include "app/MainForm.h"
#include "texts/VmMessage.h"

namespace {

// The Greek small theta of the Chinese angle panel.
constexpr const char* ThetaCaption = "\xCE\xB8";

}  // namespace

void TMainForm::SetLanguage(int index)
{
    switch (index) {
    case 0:
        SwitchToEnglish();
        Panel_A->SetCaption("A");
        break;
    case 1:
        SwitchToTraditionalChinese();
        Panel_A->SetCaption(ThetaCaption);
        break;
    case 2:
        SwitchToSimplifiedChinese();
        Panel_A->SetCaption(ThetaCaption);
        break;
    default:
        break;
    }
    GeometricSet.RebuildViews();
    SetObjectGridHeaders();
    StatusBar1->SetSimpleText(VmMessage->StatusTexts[0]);
}

void TMainForm::L_EnglishClick(TObject*)
{
    SetLanguage(0);
    Language = 0;
}

void TMainForm::L_TriditionalChineseClick(TObject*)
{
    SetLanguage(1);
    Language = 1;
}

void TMainForm::L_SimplifiedChineseClick(TObject*)
{
    SetLanguage(2);
    Language = 2;
}

// The Setup menu's language items: only behind the operator password.
void TMainForm::EnglishE1Click(TObject*)
{
    if (SetupCommandsAllowed()) L_EnglishClick(this);
}
void TMainForm::TraditionalChineseT1Click(TObject*)
{
    if (SetupCommandsAllowed()) L_TriditionalChineseClick(this);
}
void TMainForm::SimplifiedChinese1Click(TObject*)
{
    if (SetupCommandsAllowed()) L_SimplifiedChineseClick(this);
}

void ApplySavedLanguage()
{
    if (!MainForm)
        return;
    MainForm->SetLanguage(0);
    const int saved = MainForm->Language;
    MainForm->SetLanguage(saved >= 0 && saved <= 2 ? saved : 0);
}
