// The SPC window's language texts and its close handler.
#include "spc/SpcFm.h"

#include "texts/VmMessage.h"

namespace {

// The tool bar's hints by SpcTexts index, 1 to 11.
constexpr TSpeedButton* TSpcFm::*HintedButtons[] = {
    &TSpcFm::SpcClearSBtn,      &TSpcFm::SpcOpenFileSBtn, &TSpcFm::SpcSaveFileSBtn, &TSpcFm::SpcOutToExcelSBtn,
    &TSpcFm::SpcOutToWordSBtn,  &TSpcFm::SpeedButton4,    &TSpcFm::SpeedButton5,    &TSpcFm::SpcXRSBtn,
    &TSpcFm::SpcXmRSBtn,        &TSpcFm::SpcXRmSBtn,      &TSpcFm::SpcXSSBtn,
};
constexpr int FirstHint = 1;

// The sheets' captions, SpcTexts 12 to 14.
constexpr TTabSheet* TSpcFm::*Sheets[] = {&TSpcFm::AnalysisTbSht, &TSpcFm::GraphTbSht, &TSpcFm::DataTbSht};
constexpr int FirstSheet = 12;

}  // namespace

void TSpcFm::SetLanguageTexts(int)
{
    const TVmMessage& texts = *VmMessage;
    SetCaption(texts.SpcTexts[0]);
    for (size_t i = 0; i < std::size(HintedButtons); ++i)
        (this->*HintedButtons[i])->SetHint(texts.SpcTexts[FirstHint + i]);
    for (size_t i = 0; i < std::size(Sheets); ++i)
        (this->*Sheets[i])->SetCaption(texts.SpcTexts[FirstSheet + i]);
}

void TSpcFm::FormClose(TObject*, TCloseAction&)
{
    // The close action stays the default: the window is hidden, its items kept.
    if (mainWindow_ && SpcMainWindow.UncheckSpcCommand)
        SpcMainWindow.UncheckSpcCommand(*mainWindow_);
}
