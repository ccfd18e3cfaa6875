/*
 * Builds the setup dialog in code and handles its three clicks. The constructor lays the rows out
 * through the Make helpers, which share one row grid, and then connects the handlers. OK and
 * Cancel differ only in the value they leave in Confirmed, and a one-time flag governs the copy
 * from Edit2 to Edit3. The texts stay in the controls after either button.
 */
#include "spc/SpcDefineForm.h"

TSpcDefineForm* SpcDefineForm = nullptr;

namespace {

constexpr int FormClientWidth = 225;
constexpr int FormClientHeight = 217;
constexpr int LabelLeft = 12;
constexpr int FieldLeft = 100;
constexpr int FieldWidth = 113;
constexpr int FieldHeight = 21;
constexpr int FirstRowTop = 12;
constexpr int RowPitch = 32;
constexpr int ButtonWidth = 46;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 6;
constexpr int Margin = 8;
constexpr const char* ZeroText = "0.000";

// The label sits 4 pixels below its field's top to line up with the text in it, and its width of
// 100 - 12 - 4 = 84 ends 4 pixels before the field.
TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char* name, int row, const char* caption)
{
    auto* label = new TLabel(owner, parent);
    label->SetName(name);
    label->SetBounds(LabelLeft, FirstRowTop + row * RowPitch + 4, FieldLeft - LabelLeft - 4, 13);
    label->SetCaption(caption);
    return label;
}

// Row r starts at 12 + r * 32, so row 3 is at 108; a label made with the same row number stays
// beside its field.
TEdit* MakeEdit(TComponent* owner, TWinControl* parent, const char* name, int row, const char* text, int tab)
{
    auto* edit = new TEdit(owner, parent);
    edit->SetName(name);
    edit->SetBounds(FieldLeft, FirstRowTop + row * RowPitch, FieldWidth, FieldHeight);
    edit->SetText(text);
    edit->SetTabOrder(tab);
    return edit;
}

// Buttons hang from the bottom edge: their top is 217 - 8 - 25 = 184, clear of the last row, which
// ends at 161.
TBitBtn* MakeButton(TComponent* owner, TWinControl* parent, const char* name, int left, const char* caption,
                    int tab)
{
    auto* button = new TBitBtn(owner, parent);
    button->SetName(name);
    button->SetBounds(left, FormClientHeight - Margin - ButtonHeight, ButtonWidth, ButtonHeight);
    button->SetCaption(caption);
    button->SetTabOrder(tab);
    return button;
}

}  // namespace

TSpcDefineForm::TSpcDefineForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("SpcDefineForm");
    SetCaption("SPC Setup");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons());
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, FormClientWidth, FormClientHeight);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetAlign(alClient);
    Panel1->SetBounds(0, 0, FormClientWidth, FormClientHeight);
    // In the VCL, naming a control can also set its caption, so the caption is emptied after
    // SetName; the helpers keep the same order.
    Panel1->SetCaption("");

    // Labels at the left, their fields to the right, in tab order.
    Item_Name = MakeLabel(this, Panel1, "Item_Name", 0, "Control Item");
    SpcItemNameEdit = MakeEdit(this, Panel1, "SpcItemNameEdit", 0, "", 0);
    Standard = MakeLabel(this, Panel1, "Standard", 1, "Standard Value");
    Edit1 = MakeEdit(this, Panel1, "Edit1", 1, ZeroText, 1);
    Upper_Limit = MakeLabel(this, Panel1, "Upper_Limit", 2, "Positive Limit");
    Edit2 = MakeEdit(this, Panel1, "Edit2", 2, ZeroText, 2);
    Lower_Limit = MakeLabel(this, Panel1, "Lower_Limit", 3, "Negative Limit");
    Edit3 = MakeEdit(this, Panel1, "Edit3", 3, ZeroText, 3);
    SamplingNo = MakeLabel(this, Panel1, "SamplingNo", 4, "Sample No.");

    cbSampleNum = new TComboBox(this, Panel1);
    cbSampleNum->SetName("cbSampleNum");
    // Placed by hand with MakeEdit's formula for row 4, because that helper makes only edit
    // fields; a change to the row layout there must be repeated here.
    cbSampleNum->SetBounds(FieldLeft, FirstRowTop + 4 * RowPitch, FieldWidth, FieldHeight);
    cbSampleNum->SetStyle(csDropDown);
    for (const char* size : {"1", "2", "3", "4", "5", "6"})
        cbSampleNum->Items()->Add(size);
    cbSampleNum->SetText("5");
    cbSampleNum->SetTabOrder(4);

    // The two buttons at the bottom right; both only close the form, so
    // neither carries a modal result.
    const int cancelLeft = FormClientWidth - Margin - ButtonWidth;
    SpcOKBbtn = MakeButton(this, Panel1, "SpcOKBbtn", cancelLeft - ButtonGap - ButtonWidth, "OK", 5);
    SpcCancelBBtn = MakeButton(this, Panel1, "SpcCancelBBtn", cancelLeft, "Cancel", 6);

    SpcOKBbtn->OnClick = [this](TObject* sender) { SpcOKBbtnClick(sender); };
    SpcCancelBBtn->OnClick = [this](TObject* sender) { SpcCancelBBtnClick(sender); };
    Edit3->OnClick = [this](TObject* sender) { Edit3Click(sender); };
}

void TSpcDefineForm::SpcOKBbtnClick(TObject*)
{
    // Set before Close, so code that runs during closing already sees the answer.
    Confirmed = 1;
    Close();
}

void TSpcDefineForm::SpcCancelBBtnClick(TObject*)
{
    // Clears a 1 that an earlier OK may have left; the edited texts are not restored.
    Confirmed = 0;
    Close();
}

void TSpcDefineForm::Edit3Click(TObject*)
{
    if (NegativeLimitFilled)
        return;
    // Replaces whatever Edit3 holds, typed text included: with "0.050" in Edit2 it becomes
    // "0.050". The single copy is used up even when Edit2 still shows "0.000".
    Edit3->SetText(Edit2->Text());
    NegativeLimitFilled = 1;
}
