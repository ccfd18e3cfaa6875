#include "machine/OpticalCalFm.h"

#include "machine/CounterCard.h"
#include "platform/vcl/HourGlass.h"
#include "machine/OpticalRulerTableManager.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>

namespace {

bool IsCompensationFileName(const AnsiString& fileName)
{
    const AnsiString ext = ExtractFileExt(fileName);
    return ext == ".ocf" || ext == ".OCF";
}

}  // namespace

TOpticalCalFm::TOpticalCalFm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Optical Ruler Compensation");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 330, 220);

    Label7 = new TLabel(this, this);
    Label7->SetBounds(16, 12, 290, 17);
    Label7->SetCaption("Please input the No. to compensate");

    TLabel* const sectionLabels[3] = {Label4 = new TLabel(this, this), Label1 = new TLabel(this, this),
                                      Label2 = new TLabel(this, this)};
    TCheckBox* const boxes[3] = {XCheckBox = new TCheckBox(this, this), YCheckBox = new TCheckBox(this, this),
                                 ZCheckBox = new TCheckBox(this, this)};
    TEdit* const edits[3] = {Edit1 = new TEdit(this, this), Edit2 = new TEdit(this, this),
                             Edit3 = new TEdit(this, this)};
    static constexpr const char* Letters[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        const int top = 40 + 32 * a;
        boxes[a]->SetBounds(16, top, 50, 21);
        boxes[a]->SetCaption(Letters[a]);
        boxes[a]->SetChecked(true);
        edits[a]->SetBounds(76, top, 80, 21);
        edits[a]->SetText("1");
        sectionLabels[a]->SetBounds(166, top + 2, 80, 17);
        sectionLabels[a]->SetCaption("Section");
    }

    SpeedButton1 = new TSpeedButton(this, this);
    SpeedButton1->SetBounds(256, 40, 50, 25);
    SpeedButton1->SetCaption("...");
    Btn_OK = new TButton(this, this);
    Btn_OK->SetBounds(76, 150, 80, 27);
    Btn_OK->SetCaption("OK");
    Btn_Cancel = new TButton(this, this);
    Btn_Cancel->SetBounds(176, 150, 80, 27);
    Btn_Cancel->SetCaption("Cancel");
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetFilter("Project File(*.ocf)|*.ocf|All Files(*.*)|*.*");

    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel->OnClick = [this](TObject* s) { Btn_CancelClick(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    AfterConstruction();
}

void TOpticalCalFm::SetLanguageTexts(TCounterCard* counter)
{
    SetCaption(VmMessage->CompensationTexts[0]);
    Label7->SetCaption(VmMessage->CompensationTexts[1]);
    for (TLabel* label : {Label4, Label1, Label2})
        label->SetCaption(VmMessage->CompensationTexts[2]);
    Btn_OK->SetCaption(VmMessage->OkText);
    Btn_Cancel->SetCaption(VmMessage->CancelText);
    MissingFileText = VmMessage->CompensationTexts[3];
    Loaded = false;
    Counter = counter;
    ShowModal();
}

void TOpticalCalFm::Btn_OKClick(TObject*)
{
    const TCheckBox* const boxes[3] = {XCheckBox, YCheckBox, ZCheckBox};
    const TEdit* const edits[3] = {Edit1, Edit2, Edit3};
    int32_t counts[3];
    for (int a = 0; a < 3; ++a) {
        if (!boxes[a]->Checked()) {
            counts[a] = -1;
            continue;
        }
        // The grid gets a column per section and the file a line per point:
        // a count beyond what a compensation file holds could be neither
        // shown nor saved and read back.
        counts[a] = std::clamp<int32_t>(StrToInt(edits[a]->Text()), 1,
                                        static_cast<int32_t>(TOpticalRulerTableManager::MaxFilePoints));
    }
    std::copy(counts, counts + 3, SectionCount);
    Accepted = true;
    Close();
}

void TOpticalCalFm::Btn_CancelClick(TObject*)
{
    Accepted = false;
    Close();
}

void TOpticalCalFm::SpeedButton1Click(TObject*)
{
    if (!OpenDialog1->Execute())
        return;
    const THourGlass hourGlass;
    const AnsiString fileName = OpenDialog1->FileName();
    if (!FileExists(fileName)) {
        Application->MessageBox(fileName + MissingFileText, "Dravo", MB_OK);
        return;
    }
    if (!IsCompensationFileName(fileName) || !Counter)
        return;
    // A file the tables refuse (damaged, unreadable) leaves them as they
    // were: the form stays open rather than report it loaded.
    if (!Counter->Compensation.LoadFromFile(fileName))
        return;
    Loaded = true;
    Accepted = true;
    Close();
}
