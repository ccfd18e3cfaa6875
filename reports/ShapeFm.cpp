// The tolerance window: its form and controls, the refresh for the current
// element, the line and circle pages, the OK button and the commit.
#include "reports/ShapeFm.h"

#include "document/GeometricSet.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "program/MeasuringProgram.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

// The destructor clears this only while it still points to the form being destroyed, so the end of
// one form can't take away the pointer to another.
TShapeFm* ShapeFm = nullptr;

// Marks the time during which the window itself writes into an edit. The constructor raises
// windowWrites_ and the destructor lowers it on every way out of the scope. It is a count and not
// a flag, so a nested write can end without unmarking the outer one.
class TShapeFm::WindowWrite {
public:
    explicit WindowWrite(TShapeFm& form) : form_(form) { ++form_.windowWrites_; }
    ~WindowWrite() { --form_.windowWrites_; }
    // A copy would lower the count a second time for a single raise, so copying is ruled out.
    WindowWrite(const WindowWrite&) = delete;
    WindowWrite& operator=(const WindowWrite&) = delete;

private:
    TShapeFm& form_;
};

namespace {

constexpr int FormWidth = 435;
constexpr int FormHeight = 283;

// Pictures of ImageListTolerance (32 x 32) by index; the others stay blank.
enum Picture { RoundnessPicture = 1, ParallelismPicture = 6, PerpendicularityPicture = 7, AngularityPicture = 8,
               ConcentricityPicture = 9, PositionPicture = 11, DetailPicture = 14, PictureCount = 15 };

// A pointer to member lets the table name the form's field before a form exists; BuildControls
// creates the page and stores it through this pointer.
struct PageRow {
    TTabSheet* TShapeFm::*Page;
    const char* Hint;
    int Picture;
};

// The row order is the order of the tabs. PageNames in BuildControls is read with the same index,
// so a row added or moved here needs the same change there.
constexpr PageRow Pages[] = {
    {&TShapeFm::ContentTbs, "Detail", DetailPicture},
    {&TShapeFm::PositionTbs, "Position Tolerance", PositionPicture},
    {&TShapeFm::StraightnessTbs, "Line tolerance", -1},
    {&TShapeFm::ParallelismTbs, "Parallelism", ParallelismPicture},
    {&TShapeFm::AngularityTbs, "Angularity", AngularityPicture},
    {&TShapeFm::PerpendicularityTbs, "Perpendicularity", PerpendicularityPicture},
    {&TShapeFm::CircularityTbs, "Roundness", RoundnessPicture},
    {&TShapeFm::ConcentricityTbs, "Concentricity", ConcentricityPicture},
};

// The edits: page, place, whether the operator may type into it, and the
// text the form starts with.
struct EditRow {
    TEdit* TShapeFm::*Edit;
    TTabSheet* TShapeFm::*Page;
    int Left, Top;
    bool Editable;
    const char* Text;
};

// Col1 is the left edge of the edits and combo boxes on every page but the position page, whose
// rows give their own places. Col3 serves the clear buttons alone.
constexpr int Col1 = 120;
constexpr int Col3 = 320;
constexpr int W = 90;

// The rows follow the pages, not the edits' numbers: Edit22 is the sixteenth row. That is why the
// component names come from the separate ordered array in BuildControls; naming by row would call
// this edit "Edit16".
constexpr EditRow Edits[] = {
    // position: X and Y rows under Result, Nominal, Error; then the true position
    {&TShapeFm::Edit1, &TShapeFm::PositionTbs, 40, 26, false, "0.0000"},
    {&TShapeFm::Edit2, &TShapeFm::PositionTbs, 150, 26, true, "0.0000"},
    {&TShapeFm::Edit3, &TShapeFm::PositionTbs, 260, 26, false, "0.0000"},
    {&TShapeFm::Edit4, &TShapeFm::PositionTbs, 40, 54, false, "0.0000"},
    {&TShapeFm::Edit5, &TShapeFm::PositionTbs, 150, 54, true, "0.0000"},
    {&TShapeFm::Edit6, &TShapeFm::PositionTbs, 260, 54, false, "0.0000"},
    {&TShapeFm::Edit7, &TShapeFm::PositionTbs, 100, 112, false, "0.0000"},
    {&TShapeFm::Edit8, &TShapeFm::PositionTbs, 200, 112, true, ""},
    {&TShapeFm::Edit9, &TShapeFm::PositionTbs, 300, 112, false, ""},
    // straightness
    {&TShapeFm::Edit10, &TShapeFm::StraightnessTbs, Col1, 20, false, "0.0000"},
    {&TShapeFm::Edit11, &TShapeFm::StraightnessTbs, Col1, 50, true, ""},
    {&TShapeFm::Edit12, &TShapeFm::StraightnessTbs, Col1, 80, false, ""},
    // parallelism
    {&TShapeFm::Edit13, &TShapeFm::ParallelismTbs, Col1, 34, false, ""},
    {&TShapeFm::Edit14, &TShapeFm::ParallelismTbs, Col1, 64, true, ""},
    {&TShapeFm::Edit15, &TShapeFm::ParallelismTbs, Col1, 94, false, ""},
    // angularity: the nominal angle below the reference
    {&TShapeFm::Edit22, &TShapeFm::AngularityTbs, Col1, 34, true, ""},
    {&TShapeFm::Edit16, &TShapeFm::AngularityTbs, Col1, 64, false, ""},
    {&TShapeFm::Edit17, &TShapeFm::AngularityTbs, Col1, 94, true, ""},
    {&TShapeFm::Edit18, &TShapeFm::AngularityTbs, Col1, 124, false, ""},
    // perpendicularity
    {&TShapeFm::Edit19, &TShapeFm::PerpendicularityTbs, Col1, 34, false, ""},
    {&TShapeFm::Edit20, &TShapeFm::PerpendicularityTbs, Col1, 64, true, ""},
    {&TShapeFm::Edit21, &TShapeFm::PerpendicularityTbs, Col1, 94, false, ""},
    // roundness
    {&TShapeFm::Edit23, &TShapeFm::CircularityTbs, Col1, 20, false, ""},
    {&TShapeFm::Edit24, &TShapeFm::CircularityTbs, Col1, 50, true, ""},
    {&TShapeFm::Edit25, &TShapeFm::CircularityTbs, Col1, 80, false, ""},
    // concentricity
    {&TShapeFm::Edit26, &TShapeFm::ConcentricityTbs, Col1, 34, false, ""},
    {&TShapeFm::Edit27, &TShapeFm::ConcentricityTbs, Col1, 64, true, ""},
    {&TShapeFm::Edit28, &TShapeFm::ConcentricityTbs, Col1, 94, false, ""},
};

struct LabelRow {
    TLabel* TShapeFm::*Label;
    TTabSheet* TShapeFm::*Page;
    int Left, Top;
    const char* Caption;
};

// Grouped by page like the edits, so the row number is not the label's number: Label16 is the
// thirteenth row. The names are given from a separate array here too.
constexpr LabelRow Labels[] = {
    {&TShapeFm::Label1, &TShapeFm::PositionTbs, 8, 30, "X "},
    {&TShapeFm::Label2, &TShapeFm::PositionTbs, 40, 8, "Result"},
    {&TShapeFm::Label3, &TShapeFm::PositionTbs, 150, 8, "Nominal"},
    {&TShapeFm::Label4, &TShapeFm::PositionTbs, 260, 8, "Error"},
    {&TShapeFm::Label5, &TShapeFm::PositionTbs, 8, 58, "Y"},
    {&TShapeFm::Label6, &TShapeFm::PositionTbs, 8, 116, "Diameter Band"},
    {&TShapeFm::Label7, &TShapeFm::PositionTbs, 100, 94, "Measuring Tolerance"},
    {&TShapeFm::Label8, &TShapeFm::PositionTbs, 200, 94, "tolerance"},
    {&TShapeFm::Label9, &TShapeFm::PositionTbs, 300, 94, "Surpasses Tolerance"},
    {&TShapeFm::Label11, &TShapeFm::StraightnessTbs, 8, 24, " Line tolerance "},
    {&TShapeFm::Label12, &TShapeFm::StraightnessTbs, 8, 54, "tolerance"},
    {&TShapeFm::Label13, &TShapeFm::StraightnessTbs, 8, 84, "Surpasses Tolerance"},
    {&TShapeFm::Label16, &TShapeFm::ParallelismTbs, 8, 8, "Reference Circle"},
    {&TShapeFm::Label10, &TShapeFm::ParallelismTbs, 8, 38, " Parallelism "},
    {&TShapeFm::Label14, &TShapeFm::ParallelismTbs, 8, 68, "tolerance"},
    {&TShapeFm::Label15, &TShapeFm::ParallelismTbs, 8, 98, "Surpasses Tolerance"},
    {&TShapeFm::Label20, &TShapeFm::AngularityTbs, 8, 8, "Reference Circle"},
    {&TShapeFm::Label25, &TShapeFm::AngularityTbs, 8, 38, "Angle"},
    {&TShapeFm::Label17, &TShapeFm::AngularityTbs, 8, 68, "Angularity"},
    {&TShapeFm::Label18, &TShapeFm::AngularityTbs, 8, 98, "tolerance"},
    {&TShapeFm::Label19, &TShapeFm::AngularityTbs, 8, 128, "Surpasses Tolerance"},
    {&TShapeFm::Label24, &TShapeFm::PerpendicularityTbs, 8, 8, "Reference Circle"},
    {&TShapeFm::Label21, &TShapeFm::PerpendicularityTbs, 8, 38, " Perpendicularity "},
    {&TShapeFm::Label22, &TShapeFm::PerpendicularityTbs, 8, 68, "tolerance"},
    {&TShapeFm::Label23, &TShapeFm::PerpendicularityTbs, 8, 98, "Surpasses Tolerance"},
    {&TShapeFm::Label26, &TShapeFm::CircularityTbs, 8, 24, "Roundness"},
    {&TShapeFm::Label27, &TShapeFm::CircularityTbs, 8, 54, "tolerance"},
    {&TShapeFm::Label28, &TShapeFm::CircularityTbs, 8, 84, "Surpasses Tolerance"},
    {&TShapeFm::Label29, &TShapeFm::ConcentricityTbs, 8, 8, "Reference Circle"},
    {&TShapeFm::Label30, &TShapeFm::ConcentricityTbs, 8, 38, " Concentricity "},
    {&TShapeFm::Label31, &TShapeFm::ConcentricityTbs, 8, 68, "tolerance"},
    {&TShapeFm::Label32, &TShapeFm::ConcentricityTbs, 8, 98, "Surpasses Tolerance"},
};

struct ReferenceControls {
    TComboBox* TShapeFm::*Combo;
    TSpeedButton* TShapeFm::*Clear;
    TTabSheet* TShapeFm::*Page;
    bool ClearEnabled;  // as the form starts
};

// ComboNames and ButtonNames in BuildControls are read with the index of these rows, so the three
// lists must keep the same order.
constexpr ReferenceControls References[] = {
    {&TShapeFm::ParallelismCbx, &TShapeFm::SpeedButton2, &TShapeFm::ParallelismTbs, false},
    {&TShapeFm::AngularityCbx, &TShapeFm::SpeedButton3, &TShapeFm::AngularityTbs, false},
    {&TShapeFm::PerpendicularityCbx, &TShapeFm::SpeedButton4, &TShapeFm::PerpendicularityTbs, true},
    {&TShapeFm::ConcentricityCbx, &TShapeFm::SpeedButton5, &TShapeFm::ConcentricityTbs, false},
};

// What the window shows for each element type: the caption's text of the
// message table (StatusTexts) or a fixed one, and the grid's row count.
struct TypeView {
    const char* TypeName;
    int CaptionSlot;  // -1: FixedCaption
    const char* FixedCaption;
    int Rows;
};

// ShowPointDetail and ShowLineDetail use the row found by ViewOf without testing it for null, so
// each type they accept needs a row. ShowCircleDetail writes its slot 92 and its 8 rows out
// itself; a change to the Circle row must be made there as well.
constexpr TypeView TypeViews[] = {
    {"Point2D", 84, nullptr, 3},        {"TwoLineCrossPoint", 85, nullptr, 4},
    {"Depth", 86, nullptr, 2},          {"BSpline", -1, " : BSpline", 3},
    {"Point2DCollect", 22, nullptr, 2}, {"Rectangle", 22, nullptr, 3},
    {"Line", 87, nullptr, 8},           {"RegressionLine", 88, nullptr, 11},
    {"Circle", 92, nullptr, 8},         {"Ellipse", 89, nullptr, 6},
    {"Arc", 90, nullptr, 9},            {"ParallelLine", 91, nullptr, 19},
};

// --- Pictures ------------------------------------------------------------------------

void DrawPicture(TCanvas* c, int index, int x0)
{
    c->Pen()->SetColor(clNavy);
    c->Pen()->SetWidth(2);
    // With a hollow brush the inside of a circle or rectangle keeps the strip's white, which the
    // image list later treats as transparent.
    c->Brush()->SetStyle(bsClear);
    // The coordinates are those of a single 32 x 32 picture, and only x is shifted. For picture 7,
    // x0 is 224, so the upright from (16, 26) to (16, 6) is drawn at x = 240.
    auto line = [&](int x1, int y1, int x2, int y2) {
        c->MoveTo(x0 + x1, y1);
        c->LineTo(x0 + x2, y2);
    };
    switch (index) {
    case DetailPicture:  // a small table
        // The table's rows are only 5 pixels apart, so it is drawn with a thinner pen than the
        // other pictures.
        c->Pen()->SetWidth(1);
        c->Rectangle(x0 + 4, 6, x0 + 28, 26);
        for (int y : {11, 16, 21}) line(4, y, 28, y);
        line(12, 6, 12, 26);
        break;
    case PositionPicture:  // a cross in a circle
        c->Ellipse(x0 + 6, 6, x0 + 26, 26);
        line(16, 2, 16, 30);
        line(2, 16, 30, 16);
        break;
    case ParallelismPicture:
        line(8, 26, 16, 6);
        line(16, 26, 24, 6);
        break;
    case PerpendicularityPicture:
        line(6, 26, 26, 26);
        line(16, 26, 16, 6);
        break;
    case AngularityPicture:
        line(6, 26, 26, 26);
        line(6, 26, 24, 8);
        break;
    case RoundnessPicture:
        c->Ellipse(x0 + 6, 6, x0 + 26, 26);
        break;
    case ConcentricityPicture:
        c->Ellipse(x0 + 4, 4, x0 + 28, 28);
        c->Ellipse(x0 + 11, 11, x0 + 21, 21);
        break;
    default: break;
    }
}

// The clear buttons' glyph: a cross, coloured and greyed.
void DrawClearGlyph(TBitmap& glyph)
{
    // Two states of 32 x 32 side by side, the red cross first and the grey one second. This must
    // agree with SetNumGlyphs(2), by which a speed button takes the second part when it is
    // disabled.
    glyph.SetSize(64, 32);
    TCanvas* c = glyph.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, 64, 32));
    c->Pen()->SetWidth(3);
    for (int state = 0; state < 2; ++state) {
        const int x0 = 32 * state;
        c->Pen()->SetColor(state == 0 ? clRed : clGray);
        c->MoveTo(x0 + 8, 8);
        c->LineTo(x0 + 24, 24);
        c->MoveTo(x0 + 24, 8);
        c->LineTo(x0 + 8, 24);
    }
}

}  // namespace

// BindEvents reaches the controls through their pointers, so they have to be built first. The
// order also means that the starting texts are set while no handler is attached, and so no record
// is written by them.
TShapeFm::TShapeFm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ShapeFm");
    BuildControls();
    BindEvents();
    AfterConstruction();
}

TShapeFm::~TShapeFm()
{
    BeginDestroy();
    if (ShapeFm == this)
        ShapeFm = nullptr;
}

// Creates the controls with parents before children: the panel, the page control, the pages, then
// what lies on them. The edits, labels and combo boxes find their page through the member that the
// page loop has filled, so they can't be moved ahead of that loop.
void TShapeFm::BuildControls()
{
    SetCaption("Tolerance");
    SetBounds(0, 0, FormWidth, FormHeight);
    SetPosition(poScreenCenter);
    SetFormStyle(fsStayOnTop);
    SetBorderIcons(TBorderIcons());
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetCaption("");
    Panel1->SetBounds(0, 0, FormWidth, FormHeight);
    Panel1->SetAlign(alClient);

    Btn_OK = new TSpeedButton(this, Panel1);
    Btn_OK->SetName("Btn_OK");
    Btn_OK->SetCaption("OK");
    // Measured from the lower right corner of the form, with gaps of 8 and 10 pixels: left is 435
    // - 55 - 8 = 372, top is 283 - 22 - 10 = 251.
    Btn_OK->SetBounds(FormWidth - 55 - 8, FormHeight - 22 - 10, 55, 22);

    ImageListTolerance = new TImageList(this);
    ImageListTolerance->SetName("ImageListTolerance");
    ImageListTolerance->SetWidth(32);
    ImageListTolerance->SetHeight(32);
    {
        // A single bitmap of 480 x 32 holds all fifteen pictures, picture i starting at x = 32 *
        // i. The image list cuts it by its own width of 32, so a picture's place in the strip is
        // its index.
        TBitmap strip;
        strip.SetSize(32 * PictureCount, 32);
        strip.Canvas()->Brush()->SetColor(clWhite);
        strip.Canvas()->FillRect(TRect(0, 0, 32 * PictureCount, 32));
        for (int i = 0; i < PictureCount; ++i)
            DrawPicture(strip.Canvas(), i, 32 * i);
        // White is the mask colour: whatever is white in the strip becomes transparent, so a
        // picture can't use white as a visible colour.
        ImageListTolerance->AddMasked(&strip, clWhite);
    }

    PageControl1 = new TPageControl(this, Panel1);
    PageControl1->SetName("PageControl1");
    PageControl1->SetBounds(5, 5, 425, 216);
    PageControl1->SetImages(ImageListTolerance);
    PageControl1->SetTabWidth(32);
    PageControl1->SetTabHeight(32);
    PageControl1->SetShowHint(true);
    static constexpr const char* PageNames[] = {"ContentTbs", "PositionTbs", "StraightnessTbs", "ParallelismTbs",
                                                "AngularityTbs", "PerpendicularityTbs", "CircularityTbs",
                                                "ConcentricityTbs"};
    for (size_t i = 0; i < std::size(Pages); ++i) {
        auto* page = new TTabSheet(this);
        page->SetName(PageNames[i]);
        page->SetPageControl(PageControl1);
        page->SetHint(Pages[i].Hint);
        page->SetImageIndex(Pages[i].Picture);
        // From here on the page is reachable by its own name, and the tables of edits, labels and
        // combo boxes can use it as a parent.
        this->*Pages[i].Page = page;
    }

    StringGrid1 = new TStringGrid(this, ContentTbs);
    StringGrid1->SetName("StringGrid1");
    StringGrid1->SetBounds(0, 0, 417, 172);
    StringGrid1->SetColCount(6);
    // Without fixed rows or columns the headings in row 0 and the names in column 0 are ordinary
    // cells to the grid; whether one may be selected is left to StringGrid1SelectCell through its
    // flag.
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetDefaultRowHeight(16);
    // The name column and five value columns take 112 + 5 * 60 = 412 pixels, which fits the grid's
    // width of 417.
    StringGrid1->SetColWidth(0, 112);
    for (int c = 1; c < 6; ++c)
        StringGrid1->SetColWidth(c, 60);
    StringGrid1->SetColor(clHighlightText);
    StringGrid1->SetOptions(TGridOptions{goVertLine, goHorzLine, goEditing, goTabs, goAlwaysShowEditor});

    for (size_t i = 0; i < std::size(Edits); ++i) {
        const EditRow& row = Edits[i];
        auto* edit = new TEdit(this, this->*row.Page);
        edit->SetBounds(row.Left, row.Top, W, 21);
        edit->SetText(row.Text);
        edit->SetEnabled(row.Editable);
        this->*row.Edit = edit;
    }
    // Names in the form's numbering.
    TEdit* const ordered[] = {Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,  Edit10,
                              Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20,
                              Edit21, Edit22, Edit23, Edit24, Edit25, Edit26, Edit27, Edit28};
    for (size_t i = 0; i < std::size(ordered); ++i)
        ordered[i]->SetName(AnsiString("Edit") + IntToStr(static_cast<int>(i + 1)));

    for (const LabelRow& row : Labels) {
        auto* label = new TLabel(this, this->*row.Page);
        label->SetBounds(row.Left, row.Top, 100, 13);
        label->SetCaption(row.Caption);
        this->*row.Label = label;
    }
    TLabel* const labels[] = {Label1,  Label2,  Label3,  Label4,  Label5,  Label6,  Label7,  Label8,
                              Label9,  Label10, Label11, Label12, Label13, Label14, Label15, Label16,
                              Label17, Label18, Label19, Label20, Label21, Label22, Label23, Label24,
                              Label25, Label26, Label27, Label28, Label29, Label30, Label31, Label32};
    for (size_t i = 0; i < std::size(labels); ++i)
        labels[i]->SetName(AnsiString("Label") + IntToStr(static_cast<int>(i + 1)));

    TBitmap glyph;
    DrawClearGlyph(glyph);
    static constexpr const char* ComboNames[] = {"ParallelismCbx", "AngularityCbx", "PerpendicularityCbx",
                                                 "ConcentricityCbx"};
    static constexpr const char* ButtonNames[] = {"SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5"};
    for (size_t i = 0; i < std::size(References); ++i) {
        const ReferenceControls& row = References[i];
        auto* combo = new TComboBox(this, this->*row.Page);
        combo->SetName(ComboNames[i]);
        // A drop-down list accepts no free text, so a selection is always one of the listed items
        // and its position can be looked up in ReferenceIndices.
        combo->SetStyle(csDropDownList);
        combo->SetBounds(Col1, 4, 150, 21);
        this->*row.Combo = combo;
        auto* button = new TSpeedButton(this, this->*row.Page);
        button->SetName(ButtonNames[i]);
        button->SetBounds(Col3 + 30, 30, 38, 38);
        button->SetGlyph(&glyph);
        button->SetNumGlyphs(2);
        button->SetEnabled(row.ClearEnabled);
        this->*row.Clear = button;
    }
    PageControl1->SetActivePage(ContentTbs);
    SetAutoSize(true);
}

// Ties the controls to the handlers. Inputs that can alter a tolerance record are wrapped so that
// RecordsChanged runs after the handler; showing, hiding, page changes, selecting and drawing call
// their handler alone.
void TShapeFm::BindEvents()
{
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };

    StringGrid1->OnSelectCell = [this](TObject* s, int c, int r, bool& can) { StringGrid1SelectCell(s, c, r, can); };
    StringGrid1->OnDrawCell = [this](TObject* s, int c, int r, TRect rect, TGridDrawState st) {
        StringGrid1DrawCell(s, c, r, rect, st);
    };
    // Every input that writes a record is followed by the program's copy
    // of the element taking the records too.
    StringGrid1->OnKeyPress = [this](TObject* s, char& k) {
        StringGrid1KeyPress(s, k);
        // It has to come after the handler, since the program takes the records as they stand at
        // the moment of the call.
        RecordsChanged();
    };
    StringGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) {
        StringGrid1KeyDown(s, k, sh);
        RecordsChanged();
    };
    StringGrid1->OnClick = [this](TObject* s) {
        StringGrid1Click(s);
        RecordsChanged();
    };

    struct EditEvents {
        TEdit* Edit;
        void (TShapeFm::*Change)(TObject*);
        void (TShapeFm::*KeyPress)(TObject*, char&);
    };
    // These ten are exactly the edits marked as editable in the table of edits. A new editable
    // edit needs a row here as well, or typing into it would reach no handler.
    const EditEvents edits[] = {
        {Edit2, &TShapeFm::Edit2Change, &TShapeFm::Edit2KeyPress},
        {Edit5, &TShapeFm::Edit5Change, &TShapeFm::Edit5KeyPress},
        {Edit8, &TShapeFm::Edit8Change, &TShapeFm::Edit8KeyPress},
        {Edit11, &TShapeFm::Edit11Change, &TShapeFm::Edit11KeyPress},
        {Edit14, &TShapeFm::Edit14Change, &TShapeFm::Edit14KeyPress},
        {Edit17, &TShapeFm::Edit17Change, &TShapeFm::Edit17KeyPress},
        {Edit20, &TShapeFm::Edit20Change, &TShapeFm::Edit20KeyPress},
        {Edit22, &TShapeFm::Edit22Change, &TShapeFm::Edit22KeyPress},
        {Edit24, &TShapeFm::Edit24Change, &TShapeFm::Edit24KeyPress},
        {Edit27, &TShapeFm::Edit27Change, &TShapeFm::Edit27KeyPress},
    };
    for (const EditEvents& e : edits) {
        // The member pointers are copied into locals and captured by value, because e refers to an
        // array that is gone when BindEvents returns, long before the first event.
        auto change = e.Change;
        auto key = e.KeyPress;
        e.Edit->OnChange = [this, change](TObject* s) {
            (this->*change)(s);
            RecordsChanged();
        };
        // No RecordsChanged here: a key press comes before the text changes, and the change it
        // causes raises OnChange, which passes the records on.
        e.Edit->OnKeyPress = [this, key](TObject* s, char& k) { (this->*key)(s, k); };
    }
    using Handler = void (TShapeFm::*)(TObject*);
    // Builds the wrapper for the combo boxes and clear buttons. The returned closure holds the
    // form and the handler by value, so it stays usable after this function has ended.
    auto then = [this](Handler handler) {
        return [this, handler](TObject* s) {
            (this->*handler)(s);
            RecordsChanged();
        };
    };
    ParallelismCbx->OnChange = then(&TShapeFm::ParallelismCbxChange);
    AngularityCbx->OnChange = then(&TShapeFm::AngularityCbxChange);
    PerpendicularityCbx->OnChange = then(&TShapeFm::PerpendicularityCbxChange);
    ConcentricityCbx->OnChange = then(&TShapeFm::ConcentricityCbxChange);
    SpeedButton2->OnClick = then(&TShapeFm::SpeedButton2Click);
    SpeedButton3->OnClick = then(&TShapeFm::SpeedButton3Click);
    SpeedButton4->OnClick = then(&TShapeFm::SpeedButton4Click);
    SpeedButton5->OnClick = then(&TShapeFm::SpeedButton5Click);
}

// Does nothing without a document, without a program, or when the shown element is no longer the
// one at CurrentIndex. The last test matters because the program is told only the index, and a
// stale one would name a different element.
void TShapeFm::RecordsChanged()
{
    // A run starts from an empty document and takes the tolerances from the
    // step copies only: what the operator sets after teaching goes there too.
    if (Document && Document->AutoInspection && CurrentIsValid())
        Document->AutoInspection->TakeToleranceRecords(CurrentIndex);
}

// --- Helpers ---------------------------------------------------------------------------

bool TShapeFm::CurrentIsValid() const
{
    // CurrentElement is a plain pointer to an object owned by the document's list and may dangle
    // after a deletion, so it is only compared here and not followed. If index 1 of three elements
    // is shown and then deleted, the next element moves to index 1; its address differs and the
    // answer is false.
    if (!Document || !CurrentElement || CurrentIndex < 0)
        return false;
    const auto& elements = Document->Elements;
    return static_cast<size_t>(CurrentIndex) < elements.size() &&
           elements[static_cast<size_t>(CurrentIndex)].get() == CurrentElement;
}

// The gate for input handlers. When the shown element is stale, the window is refreshed to the
// document's current element, or closed if there is none, and false tells the caller to drop an
// input that was meant for the old element.
bool TShapeFm::HandlerMayAct()
{
    if (CurrentIsValid())
        return true;
    ShowElementTolerance();
    return false;
}

// Compares the exact type name and not the class, so a type derived from another counts as itself
// only. Without a current element the answer is false for every name.
bool TShapeFm::Is(const char* typeName) const
{
    return CurrentElement && CurrentElement->GetTypeName() == AnsiString(typeName);
}

// Both kinds share the line pages, but they have different type names, so one Is would miss the
// other.
bool TShapeFm::IsLine() const { return Is("Line") || Is("RegressionLine"); }

// Results and tolerances pass through the message table's one format, so they show the same number
// of decimals in every edit.
AnsiString TShapeFm::Shown(double value) { return FormatFloat(VmMessage->DroFormat, value); }

// The way the window fills its own edits. Setting a VCL edit's text raises OnChange just as typing
// does, so the write is marked by windowWrites_ while it lasts. Calling SetText directly on a
// bound edit would leave that mark out.
void TShapeFm::Write(TEdit* edit, const AnsiString& text)
{
    // It lives to the end of the function and therefore also covers a handler that SetText calls
    // before it returns.
    WindowWrite write(*this);
    edit->SetText(text);
}

// The caption is text 83, the element's number counted from one, and the tail. A BSpline at index
// 4 has slot -1 and gives text 83, "5" and " : BSpline". CurrentIndex must already be that of the
// new element.
void TShapeFm::SetCaptionFor(int slot, const char* fixed)
{
    const AnsiString tail = slot >= 0 ? AnsiString(VmMessage->StatusTexts[slot]) : AnsiString(fixed);
    SetCaption(AnsiString(VmMessage->StatusTexts[83]) + IntToStr(CurrentIndex + 1) + tail);
}

namespace {

// Returns null for a type without a row; the result points into the constant table and stays
// valid.
const TypeView* ViewOf(const AnsiString& typeName)
{
    for (const TypeView& v : TypeViews)
        if (typeName == AnsiString(v.TypeName))
            return &v;
    return nullptr;
}

}  // namespace

// --- Refresh ---------------------------------------------------------------------------

void TShapeFm::ShowElementTolerance()
{
    // A typed cell of the element shown so far is committed first; after a
    // deletion the element may be gone, and its text is dropped.
    if (cellTyped_ && CurrentIsValid())
        CommitTypedCell();
    // Reset even when nothing was committed, so that text typed for the old element can't be
    // committed into the one taken over below.
    cellTyped_ = false;

    // The row count and the meaning of the rows change with the element type, so every column is
    // emptied, the names in column 0 included.
    for (int c = 0; c < StringGrid1->ColCount(); ++c)
        StringGrid1->ClearCol(c);
    // Columns 1 to 5 take texts 78 to 82 as their headings. They are written again each time
    // because the clearing above has removed them.
    for (int c = 1; c <= 5; ++c)
        StringGrid1->SetCell(c, 0, VmMessage->StatusTexts[77 + c]);

    const bool empty = !Document || Document->CurrentIndex < 0 ||
                       static_cast<size_t>(Document->CurrentIndex) >= Document->Elements.size();
    if (empty) {
        // Set to null before closing, so that whatever runs while the window closes finds no valid
        // element and leaves the records alone.
        CurrentElement = nullptr;
        Close();
    } else {
        CurrentIndex = Document->CurrentIndex;
        CurrentElement = Document->Elements[static_cast<size_t>(CurrentIndex)].get();
        // Every tolerance page is hidden first; the detail methods then turn on those of the
        // element's type. The point, line and circle methods test the type themselves and return
        // for others, which is why they can be called in a row without a choice here.
        HideTolerancePages();
        ShowPointDetail();
        ShowLineDetail();
        ShowCircleDetail();
        ShowEllipseDetail();
        ShowArcDetail();
        ShowParallelLineDetail();
        // Evaluated after the detail methods, so that the default nominals they set are in place,
        // and before the page is refreshed, so that it shows the new results. CommitCurrentElement
        // repeats these two steps but does not write the inputs again.
        EvaluatePosition();
        RefreshPositionPage();
        WritePositionInputs();
    }
    RepaintGrid();
}

// Hiding and showing the grid makes it paint as a whole, so cells drawn by StringGrid1DrawCell
// follow changed records even where no cell text was set.
void TShapeFm::RepaintGrid()
{
    StringGrid1->Hide();
    StringGrid1->Show();
}

// ContentTbs is left out because the detail page stays visible for every type. A new tolerance
// page must be added here, or it would remain visible from the element shown before.
void TShapeFm::HideTolerancePages()
{
    for (TTabSheet* page : {PositionTbs, StraightnessTbs, ParallelismTbs, AngularityTbs, PerpendicularityTbs,
                            CircularityTbs, ConcentricityTbs})
        page->SetTabVisible(false);
}

void TShapeFm::ShowPointDetail()
{
    static constexpr const char* Types[] = {"Point2D", "TwoLineCrossPoint", "Depth", "BSpline", "Point2DCollect",
                                            "Rectangle"};
    // Types outside the list leave the pages, the caption and the row count as they are for the
    // other detail methods.
    if (!std::any_of(std::begin(Types), std::end(Types), [this](const char* t) { return Is(t); }))
        return;
    if (Is("Point2D") || Is("TwoLineCrossPoint"))
        PositionTbs->SetTabVisible(true);
    const TypeView* view = ViewOf(CurrentElement->GetTypeName());
    SetCaptionFor(view->CaptionSlot, view->FixedCaption);
    StringGrid1->SetRowCount(view->Rows);
    // The remaining three types, BSpline, Point2DCollect and Rectangle, get no default nominals
    // here.
    if (Is("Point2D") || Is("TwoLineCrossPoint") || Is("Depth"))
        CurrentElement->SetDefaultNominals();
}

void TShapeFm::ShowLineDetail()
{
    if (!IsLine())
        return;
    for (TTabSheet* page : {StraightnessTbs, ParallelismTbs, AngularityTbs, PerpendicularityTbs})
        page->SetTabVisible(true);
    const TypeView* view = ViewOf(CurrentElement->GetTypeName());
    SetCaptionFor(view->CaptionSlot);
    StringGrid1->SetRowCount(view->Rows);
    CurrentElement->SetDefaultNominals();
    // Filling the lists empties the combo boxes, which also drops their selection. It must
    // therefore come before the three pages with a reference are shown.
    ListLineReferences();
    ShowStraightness();
    ShowParallelism();
    ShowAngularity();
    ShowPerpendicularity();
}

void TShapeFm::ShowCircleDetail()
{
    // An exact match: an arc or an ellipse may serve as a reference for concentricity, but is not
    // shown by this method.
    if (!Is("Circle"))
        return;
    for (TTabSheet* page : {PositionTbs, CircularityTbs, ConcentricityTbs})
        page->SetTabVisible(true);
    SetCaptionFor(92);
    StringGrid1->SetRowCount(8);
    CurrentElement->SetDefaultNominals();
    ListCircleReferences();
    ShowRoundness();
    ShowConcentricity();
}

namespace {

struct Candidate {
    const char* TypeName;
    int TextSlot;  // ResultTexts
};

// Serves all three line pages; a line's reference can be of either line kind.
constexpr Candidate LineCandidates[] = {{"Line", 1}, {"RegressionLine", 27}};
constexpr Candidate CircleCandidates[] = {
    {"Circle", 8}, {"Arc", 15}, {"Ellipse", 70}, {"TwoLineCrossPoint", 4}, {"Point2D", 0}};

// Lists in every combo box each element of the document but the current one
// whose type is a candidate, as the candidate's text and the element's
// number, and keeps the elements' indices in the order of the items.
template <class TElements>
void ListReferences(std::span<TComboBox* const> combos, std::span<const Candidate> candidates,
                    const TElements& elements, const TElement* current, std::vector<int32_t>& indices)
{
    for (TComboBox* combo : combos)
        combo->Items()->Clear();
    // Emptied together with the combo boxes, so that item k and indices[k] keep belonging
    // together.
    indices.clear();
    for (size_t i = 0; i < elements.size(); ++i) {
        // An element can't be its own reference. Skipping it is one reason why an item's position
        // differs from the element's index.
        if (elements[i].get() == current)
            continue;
        const AnsiString type = elements[i]->GetTypeName();
        for (const Candidate& c : candidates)
            if (type == AnsiString(c.TypeName)) {
                // The number is the element's place in the document counted from one, the same
                // number the window's caption uses, and not its place in the list.
                const AnsiString text = AnsiString(VmMessage->ResultTexts[c.TextSlot]) + IntToStr(static_cast<int>(i + 1));
                for (TComboBox* combo : combos)
                    combo->Items()->Add(text);
                // Added once per element, however many boxes were filled. With lines at indices 0,
                // 2 and 5 and the one at 2 shown, the items are numbered 1 and 6 and indices holds
                // 0 and 5, so the second item leads back to index 5.
                indices.push_back(static_cast<int32_t>(i));
            }
    }
}

}  // namespace

// The three boxes receive the same items in the same order, so the single ReferenceIndices serves
// each of them.
void TShapeFm::ListLineReferences()
{
    TComboBox* const combos[] = {ParallelismCbx, AngularityCbx, PerpendicularityCbx};
    ListReferences(combos, LineCandidates, Document->Elements, CurrentElement, ReferenceIndices);
}

// Overwrites the same ReferenceIndices that the line pages use. This works because the current
// element is either a circle or a line, and the list is filled again at every refresh.
void TShapeFm::ListCircleReferences()
{
    TComboBox* const combos[] = {ConcentricityCbx};
    ListReferences(combos, CircleCandidates, Document->Elements, CurrentElement, ReferenceIndices);
}

void TShapeFm::ShowStraightness()
{
    auto* line = dynamic_cast<TLine*>(CurrentElement);
    if (!IsLine() || !line)
        return;
    // Evaluated before the record is read, so that the edits show the result for the present
    // geometry. The measured value is taken from the record's Nominal.
    line->EvaluateStraightness();
    const TStandardValue_Tolerance& record = line->Tolerances[TLine::StraightnessTolerance];
    Write(Edit10, Shown(record.Nominal));
    // Without an upper tolerance both the tolerance and the excess stay empty; a shown zero would
    // look like a tolerance of zero.
    Write(Edit11, record.HasUpperTolerance ? Shown(record.UpperTolerance) : AnsiString());
    Write(Edit12, record.HasUpperTolerance ? Shown(record.Excess) : AnsiString());
}

void TShapeFm::ShowRoundness()
{
    auto* circle = dynamic_cast<TCircle*>(CurrentElement);
    // The name keeps other types out, and the cast gives access to the circle's own members; a
    // null current element fails both tests.
    if (!Is("Circle") || !circle)
        return;
    // The same order as for straightness: evaluate, then read the record, with empty edits when no
    // upper tolerance is set.
    circle->EvaluateRoundness();
    const TStandardValue_Tolerance& record = circle->Tolerances[TCircle::RoundnessTolerance];
    Write(Edit23, Shown(record.Nominal));
    Write(Edit24, record.HasUpperTolerance ? Shown(record.UpperTolerance) : AnsiString());
    Write(Edit25, record.HasUpperTolerance ? Shown(record.Excess) : AnsiString());
}

// --- Showing, OK and the commit ----------------------------------------------------------

void TShapeFm::FormShow(TObject*)
{
    // The detail page is the one page never hidden, so each showing starts on a page that exists
    // for any element, whatever was active last time.
    PageControl1->SetActivePage(ContentTbs);
    ShowElementTolerance();
}

void TShapeFm::FormHide(TObject*)
{
    // Keeps a typed cell however the window is hidden, not only by OK. If its element is gone, the
    // text is dropped.
    if (cellTyped_ && CurrentIsValid())
        CommitTypedCell();
    cellTyped_ = false;
}

void TShapeFm::Btn_OKClick(TObject*)
{
    // Committing first also resets cellTyped_, so the hiding that follows from Close does not
    // commit the same cell again.
    CommitCurrentElement();
    Close();
}

void TShapeFm::CommitCurrentElement()
{
    // The typed cell belongs to the element shown so far, so it is committed before CurrentIndex
    // and CurrentElement are taken anew from the document below.
    if (cellTyped_ && CurrentIsValid())
        CommitTypedCell();
    cellTyped_ = false;
    if (!Document || Document->CurrentIndex < 0 ||
        static_cast<size_t>(Document->CurrentIndex) >= Document->Elements.size())
        return;
    // The document's current element may have changed since the last refresh; the evaluation below
    // has to work on that one.
    CurrentIndex = Document->CurrentIndex;
    CurrentElement = Document->Elements[static_cast<size_t>(CurrentIndex)].get();
    EvaluatePosition();
    RefreshPositionPage();
    // Called last, so that the document shows the element with the committed cell and the new
    // position result.
    Document->ShowCurrentElement();
}

void TShapeFm::PageControl1Change(TObject*)
{
    // The test for an empty document comes first because HandlerMayAct would then refresh and
    // close the window. For a stale element, HandlerMayAct has already refreshed everything, so no
    // further sync is made.
    if (Document && !Document->Elements.empty() && HandlerMayAct())
        SyncPositionPage();
}
