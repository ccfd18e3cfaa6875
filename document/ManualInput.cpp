/*
 * Lays out a modal form with three input groups and turns what is typed into elements of the
 * document. The constructor builds the controls in code; ShowForDocument then puts in the captions
 * from the message table, stores the document and runs the form until it closes. Each Input
 * handler works in the same order: it converts its fields, checks that the sizes computed from
 * them stay finite in millimetres, and only then calls the document. A refused value therefore
 * leaves by exception before anything is added.
 */
#include "document/ManualInput.h"

#include "document/GeometricSet.h"
#include "geometry/Element.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int FormWidth = 255;
constexpr int MinFormHeight = 346;
constexpr int MaxFormHeight = 400;
constexpr int EditHeight = 24;
constexpr const char* StartText = "0.0";

// Slots of ManualInputTexts.
enum { TextCaption, TextPoint, TextLine, TextCircle, TextInput, TextClose };

// The value typed into the edit; a text that is no number, or a value from
// which the element would get a size that is no finite number, is refused
// with the conversion error naming the text.
double TypedValue(const TEdit* edit) { return StrToFloat(edit->Text()); }

// A number can be read without error and still overflow later: 1e308 typed in inches becomes
// infinite when multiplied by 25.4. The caller passes the results computed from a field together
// with the edit to be named in the message.
void RefuseUnlessFinite(const TEdit* edit, std::initializer_list<double> derived)
{
    for (double v : derived)
        if (!std::isfinite(v))
            throw EConvertError("'" + edit->Text() + "' is not a valid floating point value");
}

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
    // The panel fills the client area and is a sibling of this edit, so the edit has to be in
    // front to be seen.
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

// The field keeps its start text, and the Input handlers pass 0.0 for Z instead of reading it.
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
    // The constructor sets the form's bounds before it makes the panel, so a size change may come
    // while Panel1 is still null.
    if (Panel1) Panel1->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TManualInput::ShowForDocument(TObject*, TGeometricSet* document)
{
    // The table is read by the slots above, so their order must match that of the texts; the
    // captions set in the constructor are replaced at each showing.
    const auto& texts = VmMessage->ManualInputTexts;
    SetCaption(texts[TextCaption]);
    GroupBox1->SetCaption(texts[TextPoint]);
    GroupBox2->SetCaption(texts[TextLine]);
    GroupBox3->SetCaption(texts[TextCircle]);
    for (TButton* input : {Button1, Button2, Button3})
        input->SetCaption(texts[TextInput]);
    Button4->SetCaption(texts[TextClose]);
    // Set before ShowModal, which returns only after the form has closed: the handlers run inside
    // that call and read Document. With a null document they still check the fields but add
    // nothing.
    Document = document;
    ShowModal();
}

// Lengths reach the element in millimetres.
double TManualInput::UnitFactor() const
{
    return Document && Document->InchFlag ? TElement::InchToMillimetre : 1.0;
}

void TManualInput::Button1Click(TObject*)
{
    const double f = UnitFactor();
    const double x = TypedValue(Edit1);
    const double y = TypedValue(Edit2);
    RefuseUnlessFinite(Edit1, {x * f});
    RefuseUnlessFinite(Edit2, {y * f});
    // The values go over as typed; the factor was used only for the check.
    if (Document) Document->AddManualPoint(x, y, 0.0);
}

void TManualInput::Button2Click(TObject*)
{
    const double f = UnitFactor();
    const double x1 = TypedValue(Edit4);
    const double y1 = TypedValue(Edit5);
    const double x2 = TypedValue(Edit7);
    const double y2 = TypedValue(Edit8);
    // The ends, their extents, the mid point and the length as the line
    // computes them.
    RefuseUnlessFinite(Edit4, {x1 * f});
    RefuseUnlessFinite(Edit5, {y1 * f});
    const double dx = (x2 - x1) * f;
    const double dy = (y2 - y1) * f;
    // Two finite ends can still lie too far apart: X1 = -1.5e308 and X2 = 1.5e308 give an infinite
    // dx, which is refused under the X2 field, as X1 has already passed.
    RefuseUnlessFinite(Edit7, {x2 * f, dx, (x1 + x2) * f});
    RefuseUnlessFinite(Edit8, {y2 * f, dy, (y1 + y2) * f});
    // The squared length can overflow where both extents are finite: dx = 1e200 and dy = 3 give an
    // infinite sum. The message names the second end's field on the axis with the larger extent,
    // here X2; a tie also goes to X2.
    RefuseUnlessFinite(std::fabs(dx) >= std::fabs(dy) ? Edit7 : Edit8, {dx * dx + dy * dy});
    if (Document) Document->AddManualLine(x1, y1, 0.0, x2, y2, 0.0);
}

void TManualInput::Button3Click(TObject*)
{
    const double f = UnitFactor();
    const double x = TypedValue(Edit10);
    const double y = TypedValue(Edit11);
    const double r = TypedValue(Edit13);
    RefuseUnlessFinite(Edit10, {x * f});
    RefuseUnlessFinite(Edit11, {y * f});
    // Radius, diameter and area; a radius of 0 or below is taken as typed.
    const double radius = r * f;
    // The area is the first to overflow: a radius of 1e160 and its diameter are finite, but the
    // square is past the range of a double.
    RefuseUnlessFinite(Edit13, {radius, 2.0 * radius, 3.1415926535 * radius * radius});
    if (Document) Document->AddManualCircle(x, y, 0.0, r);
}

void TManualInput::Button4Click(TObject*) { Close(); }
