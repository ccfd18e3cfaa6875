/*
 * Lets the operator pick a distance variant on a drawn diagram and returns that pick to the
 * document's distance tools. A tool's question sets Kind and, unless that kind's box is checked,
 * runs the dialog modally; showing it repaints both pictures for Kind and marks the current
 * Variant. A click is looked up in the hidden picture and changes Variant at once, so closing the
 * dialog only ends the wait. Kind must be set before the dialog is shown, because caption, check
 * box, diagram and hit map all follow from it.
 */
#include "commands/DistanceMethodFm.h"

#include "document/DistanceVariantQuestion.h"
#include "geometry/TextHelpers.h"
#include "texts/VmMessage.h"

#include <array>

TDistanceMethodFm* DistanceMethodFm = nullptr;

namespace {

// The document's distance tools ask the dialog in use, when there is one: it
// opens unless the kind's "Set Default" box is checked, and its variant is
// the answer.
int AskDistanceVariant(uint8_t kind, int fallback)
{
    TDistanceMethodFm* dialog = DistanceMethodFm;
    if (!dialog) return fallback;
    dialog->Kind = kind;
    const TCheckBox* setDefault = kind == DistanceCircleCircle ? dialog->TwoCircleCb : dialog->CircleLineCb;
    // With the box checked the current Variant answers unseen. Both kinds share it, so a pick made
    // for two circles also answers a later circle-line question.
    if (!setDefault->Checked()) {
        dialog->ApplyLanguage(dialog, VmMessage->Language);
        dialog->ShowModal();
    }
    return dialog->Variant;
}

// The comma expression installs the hook during static initialisation; the constant exists only to
// carry that side effect. Until a dialog exists, questions get the caller's fallback.
[[maybe_unused]] const bool QuestionHandedOver = (DistanceVariantQuestion = &AskDistanceVariant, true);

constexpr int PictureWidth = 372;
constexpr int PictureHeight = 332;
constexpr TColor OutlineColour = RGB(0, 255, 0);
constexpr TColor LineColour = RGB(255, 255, 255);
constexpr TColor ChosenColour = RGB(255, 0, 255);
constexpr TColor HitBackground = 0xFFFFFF;
constexpr int ChosenWidth = 5;
constexpr int HitWidth = 10;

struct TSegment {
    int X1, Y1, X2, Y2;
};

// One diagram: the green outlines (circles by their bounding boxes, and the
// line of the circle-line kind) and the three variant lines, centre first.
struct TDiagram {
    std::array<TSegment, 2> Circles;
    int CircleCount;
    TSegment Outline;
    bool HasOutline;
    std::array<TSegment, 3> Variants;
};

// Each variant line is derived from the boxes. The circles spanning x 51 to 135 and 237 to 321
// have centres at 93 and 279, so the centre line runs between those, the outer span from 51 to 321
// and the inner from 135 to 237. The order in Variants must match the variant values, which index
// it.
constexpr TDiagram Diagrams[2] = {
    // circle-circle: centre to centre, outer span, inner span
    {{{{51, 124, 135, 208}, {237, 124, 321, 208}}},
     2,
     {0, 0, 0, 0},
     false,
     {{{93, 166, 279, 166}, {51, 249, 321, 249}, {135, 83, 237, 83}}}},
    // circle-line: centre to line, farthest point, nearest point
    {{{{126, 23, 246, 143}, {0, 0, 0, 0}}},
     1,
     {46, 280, 325, 280},
     true,
     {{{186, 83, 186, 280}, {279, 23, 279, 280}, {93, 143, 93, 280}}}},
};

const TDiagram& DiagramOf(uint8_t kind) { return Diagrams[kind == DistanceCircleLine ? 1 : 0]; }

// Copy mode puts the exact colour on the canvas, which the hit map depends on; the clear brush
// keeps ellipses unfilled.
void SetPen(TCanvas* canvas, TColor colour, int width)
{
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Pen()->SetColor(colour);
    canvas->Pen()->SetWidth(width);
    canvas->Brush()->SetStyle(bsClear);
}

void DrawSegment(TCanvas* canvas, const TSegment& s)
{
    canvas->MoveTo(s.X1, s.Y1);
    canvas->LineTo(s.X2, s.Y2);
}

}  // namespace

TDistanceMethodFm::TDistanceMethodFm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Circle-Circle Distance Setup");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 392, 410);

    Panel1 = new TPanel(this, this);
    Panel1->SetBounds(0, 0, 392, 344);
    ScrollBox1 = new TScrollBox(this, Panel1);
    ScrollBox1->SetBounds(6, 6, PictureWidth + 4, PictureHeight + 4);
    BackImg = new TImage(this, ScrollBox1);
    BackImg->SetBounds(0, 0, PictureWidth, PictureHeight);
    BackImg->Hide();
    GeoImg = new TImage(this, ScrollBox1);
    GeoImg->SetBounds(0, 0, PictureWidth, PictureHeight);

    TwoCircleCb = new TCheckBox(this, this);
    TwoCircleCb->SetBounds(16, 356, 160, 21);
    TwoCircleCb->SetCaption("Set Default");
    CircleLineCb = new TCheckBox(this, this);
    // Same place as the other box, so only one of the two may be visible at a time.
    CircleLineCb->SetBounds(16, 356, 160, 21);
    CircleLineCb->SetCaption("Set Default");
    CircleLineCb->Hide();
    Btn_OK = new TSpeedButton(this, this);
    Btn_OK->SetBounds(296, 352, 80, 27);
    Btn_OK->SetCaption("OK");

    ClearPictures();

    OnShow = [this](TObject* s) { FormShow(s); };
    GeoImg->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        GeoImgMouseDown(s, b, sh, x, y);
    };
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    AfterConstruction();
}

void TDistanceMethodFm::ApplyLanguage(TForm* form, int)
{
    (form ? form : this)->SetCaption(VmMessage->DistanceMethodTexts[0]);
    TwoCircleCb->SetCaption(VmMessage->DistanceMethodTexts[1]);
    CircleLineCb->SetCaption(VmMessage->DistanceMethodTexts[1]);
    Btn_OK->SetCaption(VmMessage->OkText);
    HighlightVariant(Variant + 1);
}

void TDistanceMethodFm::FormShow(TObject*)
{
    constexpr int CircleCircleCaption = 76;  // "Circle-Circle Distance Setup"
    constexpr int CircleLineCaption = 77;    // "Circle-Line Distance Setup"
    const bool circleLine = Kind == DistanceCircleLine;
    SetCaption(VmMessage->StatusTexts[circleLine ? CircleLineCaption : CircleCircleCaption]);
    TwoCircleCb->SetVisible(!circleLine);
    CircleLineCb->SetVisible(circleLine);
    Redraw();
    HighlightVariant(Variant + 1);
}

void TDistanceMethodFm::GeoImgMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    // Read before Redraw, which wipes the hit map. Both pictures have the same bounds, so the
    // click's coordinates fit either one.
    const TColor hit = BackImg->Canvas()->Pixels(X, Y);
    if (hit == HitBackground || hit < 0) return;
    // Repainting removes the previous highlight, which would otherwise stay beside the new one.
    Redraw();
    if (hit >= 1 && hit <= 3) {
        Variant = hit - 1;
        HighlightVariant(hit);
    }
}

void TDistanceMethodFm::Btn_OKClick(TObject*) { Close(); }

void TDistanceMethodFm::ClearPictures()
{
    ClearImage(GeoImg, GeoImg->Width(), GeoImg->Height(), clBlack);
    ClearImage(BackImg, BackImg->Width(), BackImg->Height(), HitBackground);
}

void TDistanceMethodFm::Redraw()
{
    ClearPictures();
    const TDiagram& d = DiagramOf(Kind);
    TCanvas* view = GeoImg->Canvas();
    SetPen(view, OutlineColour, 1);
    for (int i = 0; i < d.CircleCount; ++i) {
        const TSegment& box = d.Circles[static_cast<size_t>(i)];
        view->Ellipse(box.X1, box.Y1, box.X2, box.Y2);
    }
    if (d.HasOutline) DrawSegment(view, d.Outline);
    SetPen(view, LineColour, 1);
    for (const TSegment& s : d.Variants) DrawSegment(view, s);

    TCanvas* hits = BackImg->Canvas();
    // Colour n stands for variant n - 1: a click at (186, 166) on the two-circle diagram reads 1
    // and selects variant 0. The outlines are left out here, so clicking them hits background.
    for (int n = 1; n <= 3; ++n) {
        SetPen(hits, static_cast<TColor>(n), HitWidth);
        DrawSegment(hits, d.Variants[static_cast<size_t>(n - 1)]);
    }
}

void TDistanceMethodFm::HighlightVariant(int n)
{
    if (n < 1 || n > 3) return;
    TCanvas* view = GeoImg->Canvas();
    SetPen(view, ChosenColour, ChosenWidth);
    DrawSegment(view, DiagramOf(Kind).Variants[static_cast<size_t>(n - 1)]);
}
