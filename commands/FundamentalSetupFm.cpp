/*
 * Builds the dialog that asks how a part is located and turns the chosen radio item into an op
 * code and an option. The constructor lays out the controls with English captions, and Execute
 * replaces these from the message tables before it shows the form modally. Showing clears Accepted
 * and the buttons set it, so a caller checks it once Execute returns and then reads the choice.
 * The item index alone links the radio group to the Methods table.
 */
#include "commands/FundamentalSetupFm.h"

#include "program/StepCodes.h"
#include "texts/VmMessage.h"

#include <array>
#include <string>

namespace {

// One row per radio item. Two items may share a Kind and differ only in Option, as the two
// OpFundamentalXAxis rows do.
struct TMethod {
    uint16_t Kind;
    uint8_t Option;
};

// The items of "Method", in order.
constexpr std::array<TMethod, 6> Methods{{
    {OpFundamentalCrossLine, 0},
    {OpFundamentalXAxis, 0},
    {OpFundamentalXAxis, 1},
    {OpFundamentalLineLine, 1},
    {OpFundamentalCircleLine2, 1},
    {OpFundamentalCircleLine, 1},
}};

// FundamentalSetupTexts.
constexpr int TextCaption = 0;
constexpr int TextMethod = 1;
constexpr int TextFixture = 2;
constexpr int TextFirstItem = 3;  // then one text per item up to "Point Set Line"
constexpr int TextOk = 8;
// StepDescriptions: " : [Define Fundamental Circle-Line]".
constexpr int TextCircleLineStep = 129;

// The step text without its " : [" and "]".
std::string BareStepText(const std::string& text)
{
    std::string t = text;
    // " : [Abc]" becomes "Abc]" here and "Abc" after the next step; a text without brackets passes
    // through unchanged.
    if (const auto open = t.find('['); open != std::string::npos)
        t.erase(0, open + 1);
    if (const auto close = t.rfind(']'); close != std::string::npos)
        t.erase(close);
    return t;
}

}  // namespace

TFundamentalSetupFm::TFundamentalSetupFm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("FundamentalSetupFm");
    SetCaption("Define Fundamental");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 300, 290);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetBounds(0, 0, 300, 290);
    RadioGroupMethod = new TRadioGroup(this, Panel1);
    RadioGroupMethod->SetName("RadioGroupMethod");
    RadioGroupMethod->SetBounds(8, 8, 284, 170);
    RadioGroupMethod->SetCaption("Method");
    // The order must match Methods row for row: item 4, "Point Set Line", yields
    // OpFundamentalCircleLine2.
    for (const char* item : {"Cross Hair", "Two Auto Circles", "Two Manual Circles", "Two Line Intersection",
                             "Point Set Line", "Define Fundamental Circle-Line"})
        RadioGroupMethod->Items()->Add(item);
    RadioGroupMethod->SetItemIndex(0);
    CheckBoxFixture = new TCheckBox(this, Panel1);
    CheckBoxFixture->SetName("CheckBoxFixture");
    CheckBoxFixture->SetBounds(12, 186, 276, 20);
    CheckBoxFixture->SetCaption("With Fixture");
    Btn_OK = new TSpeedButton(this, Panel1);
    Btn_OK->SetName("Btn_OK");
    Btn_OK->SetBounds(8, 218, 180, 30);
    Btn_OK->SetCaption("Set workpiece Fundamental");
    Btn_Cancel = new TSpeedButton(this, Panel1);
    Btn_Cancel->SetName("Btn_Cancel");
    Btn_Cancel->SetBounds(196, 218, 96, 30);
    Btn_Cancel->SetCaption("Cancel");

    OnShow = [this](TObject* sender) { FormShow(sender); };
    Btn_OK->OnClick = [this](TObject* sender) { Btn_OKClick(sender); };
    Btn_Cancel->OnClick = [this](TObject* sender) { Btn_CancelClick(sender); };
}

void TFundamentalSetupFm::Execute()
{
    const auto& texts = VmMessage->FundamentalSetupTexts;
    SetCaption(texts[TextCaption]);
    RadioGroupMethod->SetCaption(texts[TextMethod]);
    CheckBoxFixture->SetCaption(texts[TextFixture]);
    // Items 0 to 4 take texts 3 to 7; index 8 is already the OK caption, so item 5 gets its text
    // from the step descriptions.
    for (int i = 0; i < 5; ++i)
        RadioGroupMethod->Items()->SetString(i, texts[TextFirstItem + i]);
    RadioGroupMethod->Items()->SetString(5, BareStepText(VmMessage->StepDescriptions[TextCircleLineStep]));
    Btn_OK->SetCaption(texts[TextOk]);
    Btn_Cancel->SetCaption(VmMessage->CancelText);
    ShowModal();
}

void TFundamentalSetupFm::FormShow(TObject*)
{
    // Closing by the window frame runs neither button handler, so the flag must be cleared before
    // the user can act.
    Accepted = false;
}

void TFundamentalSetupFm::Btn_OKClick(TObject*)
{
    // With no item selected the index is negative, and OK then closes the form like Cancel.
    Accepted = RadioGroupMethod->ItemIndex() >= 0;
    Close();
}

void TFundamentalSetupFm::Btn_CancelClick(TObject*)
{
    Accepted = false;
    Close();
}

uint16_t TFundamentalSetupFm::ChosenKind() const
{
    const int i = RadioGroupMethod->ItemIndex();
    // An index outside the table gives OpNone, and ChosenOption gives 0 likewise.
    return i >= 0 && i < static_cast<int>(Methods.size()) ? Methods[static_cast<size_t>(i)].Kind : uint16_t{OpNone};
}

uint8_t TFundamentalSetupFm::ChosenOption() const
{
    const int i = RadioGroupMethod->ItemIndex();
    return i >= 0 && i < static_cast<int>(Methods.size()) ? Methods[static_cast<size_t>(i)].Option : 0;
}
