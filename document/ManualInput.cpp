#include "document/ManualInput.h"

#include "document/GeometricSet.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

namespace {

constexpr int FormWidth = 255;
constexpr int MinFormHeight = 346;
constexpr int MaxFormHeight = 400;
constexpr int EditHeight = 24;
constexpr const char* StartText = "0.0";

// Slots of ManualInputTexts.
enum { TextCaption, TextPoint, TextLine, TextCircle, TextInput, TextClose };

}  // namespace

TManualInput::TManualInput(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Manual Input");
    Font()->SetName("MS Sans Serif");
    SetPosition(poScreenCenter);
    SetBounds(650, 119, FormWidth, 396);
    Constraints()->SetMinWidth(FormWidth);
    Constraints()->SetMaxWidth(FormWidth);
    Constraints()->SetMinHeight(MinFormHeight);
    Constraints()->SetMaxHeight(MaxFormHeight);

    Panel1 = new TPanel(this, this);
    Panel1->SetAlign(alClient);
    Panel1->SetBounds(0, 0, ClientWidth(), ClientHeight());

    GroupBox1 = new TGroupBox(this, Panel1);
    GroupBox1->SetBounds(16, 8, 225, 84);
    GroupBox1->SetCaption("Point Input");
    Label1 = MakeLabel(GroupBox1, 12, 26, "X=");
    Label2 = MakeLabel(GroupBox1, 84, 25, "Y=");
    Label3 = MakeLabel(GroupBox1, 176, 26, "Z=");
    Edit1 = MakeEdit(GroupBox1, 33, 22, 44);
    Edit2 = MakeEdit(GroupBox1, 104, 21, 44);
    Button1 = MakeButton(GroupBox1, 177, 52, "Input");

    GroupBox2 = new TGroupBox(this, Panel1);
    GroupBox2->SetBounds(16, 96, 225, 121);
    GroupBox2->SetCaption("Line Input");
    Label4 = MakeLabel(GroupBox2, 16, 23, "X1=");
    Label5 = MakeLabel(GroupBox2, 16, 56, "Y1=");
    Label6 = MakeLabel(GroupBox2, 16, 91, "Z1=");
    Label7 = MakeLabel(GroupBox2, 102, 23, "X2=");
    Label8 = MakeLabel(GroupBox2, 102, 56, "Y2=");
    Label9 = MakeLabel(GroupBox2, 102, 91, "Z2=");
    // Made in their Tab order: X1, X2, Y1, Y2, Z1, Z2, Input.
    Edit4 = MakeEdit(GroupBox2, 43, 19, 44);
    Edit7 = MakeEdit(GroupBox2, 129, 19, 44);
    Edit5 = MakeEdit(GroupBox2, 43, 52, 44);
    Edit8 = MakeEdit(GroupBox2, 129, 52, 44);
    Edit6 = MakeEdit(GroupBox2, 43, 87, 44);
    Edit9 = MakeEdit(GroupBox2, 129, 87, 44);
    MakeUnused(Edit6, Label6);
    MakeUnused(Edit9, Label9);
    Button2 = MakeButton(GroupBox2, 177, 86, "Input");

    GroupBox3 = new TGroupBox(this, Panel1);
    GroupBox3->SetBounds(15, 224, 225, 95);
    GroupBox3->SetCaption("Circle Input");
    Label10 = MakeLabel(GroupBox3, 12, 26, "X=");
    Label11 = MakeLabel(GroupBox3, 84, 25, "Y=");
    Label12 = MakeLabel(GroupBox3, 12, 65, "Z=");
    Label13 = MakeLabel(GroupBox3, 86, 66, "R=");
    Edit10 = MakeEdit(GroupBox3, 32, 22, 44);
    Edit11 = MakeEdit(GroupBox3, 104, 21, 46);
    Edit12 = MakeEdit(GroupBox3, 32, 61, 44);
    Edit13 = MakeEdit(GroupBox3, 106, 62, 44);
    MakeUnused(Edit12, Label12);
    Button3 = MakeButton(GroupBox3, 177, 61, "Input");

    Button4 = MakeButton(Panel1, 192, 331, "Close");

    // The point's Z field stands on the form, over the point group's "Z="
    // label; it shows a value and is never read.
    Edit3 = new TEdit(this, this);
    Edit3->SetBounds(189, 31, 44, EditHeight);
    Edit3->SetText(StartText);
    Edit3->SetReadOnly(true);
    Edit3->SetBorderStyle(bsNone);
    Edit3->SetColor(clBtnFace);
    Edit3->BringToFront();

    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    AfterConstruction();
}

TEdit* TManualInput::MakeEdit(TWinControl* parent, int left, int top, int width)
{
    auto* edit = new TEdit(this, parent);
    edit->SetBounds(left, top, width, EditHeight);
    edit->SetText(StartText);
    edit->SetColor(clCaptionText);
    return edit;
}

TLabel* TManualInput::MakeLabel(TWinControl* parent, int left, int top, const char* caption)
{
    auto* label = new TLabel(this, parent);
    label->SetBounds(left, top, 20, 13);
    label->SetCaption(caption);
    return label;
}

TButton* TManualInput::MakeButton(TWinControl* parent, int left, int top, const char* caption)
{
    auto* button = new TButton(this, parent);
    button->SetBounds(left, top, 40, 25);
    button->SetCaption(caption);
    return button;
}

void TManualInput::MakeUnused(TEdit* edit, TLabel* label)
{
    edit->SetReadOnly(true);
    edit->SetEnabled(false);
    edit->SetColor(clWindow);
    label->SetEnabled(false);
}

void TManualInput::Resized()
{
    TForm::Resized();
    if (Panel1) Panel1->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TManualInput::ShowForDocument(TObject*, TGeometricSet* document)
{
    const auto& texts = VmMessage->ManualInputTexts;
    SetCaption(texts[TextCaption]);
    GroupBox1->SetCaption(texts[TextPoint]);
    GroupBox2->SetCaption(texts[TextLine]);
    GroupBox3->SetCaption(texts[TextCircle]);
    for (TButton* input : {Button1, Button2, Button3})
        input->SetCaption(texts[TextInput]);
    Button4->SetCaption(texts[TextClose]);
    Document = document;
    ShowModal();
}

void TManualInput::Button1Click(TObject*)
{
    const double x = StrToFloat(Edit1->Text());
    const double y = StrToFloat(Edit2->Text());
    if (Document) Document->AddManualPoint(x, y, 0.0);
}

void TManualInput::Button2Click(TObject*)
{
    const double x1 = StrToFloat(Edit4->Text());
    const double y1 = StrToFloat(Edit5->Text());
    const double x2 = StrToFloat(Edit7->Text());
    const double y2 = StrToFloat(Edit8->Text());
    if (Document) Document->AddManualLine(x1, y1, 0.0, x2, y2, 0.0);
}

void TManualInput::Button3Click(TObject*)
{
    const double x = StrToFloat(Edit10->Text());
    const double y = StrToFloat(Edit11->Text());
    const double r = StrToFloat(Edit13->Text());
    if (Document) Document->AddManualCircle(x, y, 0.0, r);
}

void TManualInput::Button4Click(TObject*) { Close(); }
