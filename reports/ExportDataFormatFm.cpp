/*
 * Builds a modal dialog with a check list per tab, where the operator ticks which output items are
 * exported, and copies the ticks to and from the caller's ExportItemFlags. Three constant tables
 * drive the construction, the captions and the copying; they are tied together by one number, a
 * group's first flag plus the row in its list. SetLanguageTexts sets the texts, keeps the flags
 * pointer and runs the dialog, and showing it loads the ticks. OK stores the ticks and saves them,
 * while Cancel loads the old ones back.
 */
#include "reports/ExportDataFormatFm.h"

#include "document/GeometricSet.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <cstdint>
#include <iterator>

namespace {

using F = TExportDataFormatFm;

constexpr int FormWidth = 243;
constexpr int FormHeight = 449;
constexpr int ButtonWidth = 73;
constexpr int ButtonHeight = 22;

// Slots of ExportFormatTexts.
enum { TextCaption = 0, TextSelectAll = 1, TextRemoveAll = 2 };

// The pages in page order: sheet, caption (ExportFormatTexts), check list,
// select-all and remove-all buttons with their handlers.
struct TPageRow {
    // Pointers to members let the constant table name the controls before any form exists; each
    // use binds them to a form with .* or ->*.
    TTabSheet* F::*Sheet;
    int8_t Caption;
    TCheckListBox* F::*List;
    TSpeedButton* F::*SelectAllButton;
    TSpeedButton* F::*RemoveAllButton;
    void (F::*SelectAllClick)(TObject*);
    void (F::*RemoveAllClick)(TObject*);
};

// Builds the button and handler names from the list's name: PointClb gives btnSAPointClb and
// btnSAPointClbClick. Renaming a list therefore means renaming its two buttons and two handlers as
// well.
#define PAGE(sheet, caption, list) \
    {&F::sheet, caption, &F::list, &F::btnSA##list, &F::btnRA##list, &F::btnSA##list##Click, &F::btnRA##list##Click}

// The tab order is independent of the flag order: the B-spline page is sixth, yet its flags are 61
// and 62.
constexpr TPageRow Pages[] = {
    PAGE(TabSheet1, 3, PointClb),
    PAGE(TabSheet2, 6, LineClb),
    PAGE(TabSheet3, 14, CircleClb),
    PAGE(TabSheet4, 22, ArcClb),
    PAGE(TabSheet5, 27, EllipseClb),
    PAGE(TabSheet6, 30, BSplineClb),
    PAGE(TabSheet7, 33, RegressionLineClb),
    PAGE(TabSheet8, 38, PointGroupClb),
    PAGE(TabSheet9, 40, TwoLineCrossPointClb),
    PAGE(TabSheet10, 42, TwoLineDistanceClb),
    PAGE(TabSheet11, 48, DepthClb),
};

#undef PAGE

// The groups in flag order: the check list, its first flag and its number of items.
struct TGroupRow {
    TCheckListBox* F::*List;
    int8_t FirstFlag;
    int8_t Count;
};

// Each list here also needs a row in Pages, because the constructor creates the lists from that
// table before it adds their items. LineClb starts at 3 with 11 items, so it holds flags 3 to 13
// and the next group starts at 14.
constexpr TGroupRow Groups[] = {
    {&F::PointClb, 0, 3},
    {&F::LineClb, 3, 11},
    {&F::CircleClb, 14, 10},
    {&F::ArcClb, 24, 9},
    {&F::EllipseClb, 33, 6},
    {&F::TwoLineCrossPointClb, 39, 4},
    {&F::TwoLineDistanceClb, 43, 18},
    {&F::BSplineClb, 61, 2},
    {&F::RegressionLineClb, 63, 14},
    {&F::PointGroupClb, 77, 1},
    {&F::DepthClb, 78, 1},
};

// The caption of each item, by flag: a slot of ExportFormatTexts (EF) or of
// ResultTexts (RT).
struct TItemCaption {
    bool Result;
    int8_t Slot;
};

constexpr TItemCaption EF(int slot) { return {false, static_cast<int8_t>(slot)}; }
constexpr TItemCaption RT(int slot) { return {true, static_cast<int8_t>(slot)}; }

// An entry's position is its flag number, so the order matters. Row 7 of the line list is flag 3 +
// 7 = 10, which is RT(76). An entry added in the middle moves all later flags and calls for new
// FirstFlag values.
constexpr TItemCaption ItemCaptions[] = {
    // Point 0-2
    EF(4), EF(5), RT(80),
    // Line 3-13
    EF(7), EF(8), EF(9), EF(10), EF(11), EF(12), EF(13), RT(76), RT(77), RT(78), RT(79),
    // Circle 14-23
    EF(15), EF(16), EF(17), EF(18), EF(19), EF(20), EF(21), RT(80), RT(13), RT(81),
    // Arc 24-32
    EF(15), EF(16), EF(17), EF(18), EF(23), EF(24), EF(25), EF(26), RT(80),
    // Ellipse 33-38
    EF(15), EF(16), EF(28), EF(29), EF(21), RT(80),
    // Two-line intersection 39-42
    EF(4), EF(5), EF(41), RT(80),
    // Two-line distance 43-60
    EF(43), EF(8), EF(9), EF(10), EF(11), EF(12), EF(13), EF(44), EF(8), EF(9), EF(10), EF(11), EF(12), EF(13),
    EF(45), EF(46), EF(47), EF(41),
    // B-spline 61-62
    EF(31), EF(32),
    // Regression line 63-76
    EF(34), EF(8), EF(9), EF(10), EF(11), EF(12), EF(13), EF(35), EF(36), EF(37), RT(76), RT(77), RT(78), RT(79),
    // Point cloud 77
    EF(39),
    // Depth 78
    EF(48),
};

constexpr bool GroupsCoverTheItems()
{
    // Runs through 0, 3, 14, 24 and so on, up to 78 + 1 = 79. A gap or an overlap makes a
    // FirstFlag differ from next.
    int next = 0;
    for (const TGroupRow& g : Groups) {
        if (g.FirstFlag != next) return false;
        next += g.Count;
    }
    return next == static_cast<int>(std::size(ItemCaptions));
}
// Checked while compiling, so a changed count in either table stops the build instead of shifting
// captions against flags.
static_assert(std::size(ItemCaptions) == 79 && GroupsCoverTheItems(), "79 items, the groups one after another");

// The reference points into texts and is good only as long as that object lives.
const std::string& CaptionText(const TVmMessage& texts, TItemCaption caption)
{
    return caption.Result ? texts.ResultTexts[caption.Slot] : texts.ExportFormatTexts[caption.Slot];
}

// Every caption of the form from the table.
void SetCaptions(F& form, const TVmMessage& texts)
{
    for (const TPageRow& page : Pages) {
        (form.*page.Sheet)->SetCaption(texts.ExportFormatTexts[page.Caption]);
        (form.*page.SelectAllButton)->SetCaption(texts.ExportFormatTexts[TextSelectAll]);
        (form.*page.RemoveAllButton)->SetCaption(texts.ExportFormatTexts[TextRemoveAll]);
    }
    for (const TGroupRow& group : Groups) {
        TStrings* items = (form.*group.List)->Items();
        // SetString replaces rows that already exist, so the loop also stops at the end of the
        // list.
        for (int i = 0; i < group.Count && i < items->Count(); ++i)
            items->SetString(i, CaptionText(texts, ItemCaptions[group.FirstFlag + i]));
    }
    form.btnOK->SetCaption(texts.OkText);
    form.btnCancel->SetCaption(texts.CancelText);
}

}  // namespace

TExportDataFormatFm::TExportDataFormatFm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Output");
    SetPosition(poScreenCenter);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);
    SetBounds(0, 0, FormWidth, FormHeight);

    Panel1 = new TPanel(this, this);
    Panel1->SetAlign(alClient);
    Panel1->SetBounds(0, 0, ClientWidth(), ClientHeight());

    ExportPCtr = new TPageControl(this, Panel1);
    ExportPCtr->SetBounds(1, 1, 241, 397);
    ExportPCtr->SetMultiLine(true);
    for (const TPageRow& page : Pages) {
        // A reference to the form's own pointer member, so the assignment below fills that member;
        // list and the two buttons work the same way.
        TTabSheet*& sheet = this->*page.Sheet;
        sheet = new TTabSheet(this);
        sheet->SetPageControl(ExportPCtr);
        TCheckListBox*& list = this->*page.List;
        list = new TCheckListBox(this, sheet);
        list->SetBounds(8, 8, 217, 270);
        TSpeedButton*& selectAll = this->*page.SelectAllButton;
        selectAll = new TSpeedButton(this, sheet);
        selectAll->SetBounds(72, 296, ButtonWidth, ButtonHeight);
        // The handler pointer is copied into the lambda, which then calls it on this form at each
        // click.
        selectAll->OnClick = [this, click = page.SelectAllClick](TObject* s) { (this->*click)(s); };
        TSpeedButton*& removeAll = this->*page.RemoveAllButton;
        removeAll = new TSpeedButton(this, sheet);
        removeAll->SetBounds(152, 296, ButtonWidth, ButtonHeight);
        removeAll->OnClick = [this, click = page.RemoveAllClick](TObject* s) { (this->*click)(s); };
    }
    // Only the number of items comes from the design; every text is set
    // again before the form shows.
    for (const TGroupRow& group : Groups)
        for (int i = 0; i < group.Count; ++i) (this->*group.List)->Items()->Add("");
    ExportPCtr->SetActivePage(TabSheet1);

    btnOK = new TSpeedButton(this, Panel1);
    // The page control ends at 1 + 397 = 398, so both buttons at 416 lie below it.
    btnOK->SetBounds(80, 416, ButtonWidth, ButtonHeight);
    btnCancel = new TSpeedButton(this, Panel1);
    btnCancel->SetBounds(160, 416, ButtonWidth, ButtonHeight);

    // The design captions: the English texts.
    SetCaptions(*this, TVmMessage(TVmMessage::English));

    OnShow = [this](TObject* s) { FormShow(s); };
    btnOK->OnClick = [this](TObject* s) { btnOKClick(s); };
    btnCancel->OnClick = [this](TObject* s) { btnCancelClick(s); };
    AfterConstruction();
    LoadCheckStates();
}

void TExportDataFormatFm::Resized()
{
    TForm::Resized();
    // The constructor sets the form's bounds before it creates Panel1, so a resize may come when
    // there is no panel to stretch.
    if (Panel1) Panel1->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

// The first argument is ignored; the language is that of the current VmMessage. The form keeps the
// flags pointer after the dialog closes, so the flags must outlive any later use of the form.
int TExportDataFormatFm::SetLanguageTexts(int, ExportItemFlags* flags)
{
    SetCaption(VmMessage->ExportFormatTexts[TextCaption]);
    SetCaptions(*this, *VmMessage);
    // Must come before ShowModal, since FormShow fills the check lists from these flags.
    ItemFlags = flags;
    return ShowModal();
}

// Overwrites all ticks with the stored flags; without flags the lists stay as they are. Row 2 of
// the circle list shows flag 14 + 2 = 16.
void TExportDataFormatFm::LoadCheckStates()
{
    if (!ItemFlags) return;
    for (const TGroupRow& group : Groups)
        for (int i = 0; i < group.Count; ++i)
            (this->*group.List)->SetChecked(i, (*ItemFlags)[group.FirstFlag + i]);
}

// The reverse of LoadCheckStates, over the same table, so each tick returns to the flag it came
// from.
void TExportDataFormatFm::StoreCheckStates()
{
    if (!ItemFlags) return;
    for (const TGroupRow& group : Groups)
        for (int i = 0; i < group.Count; ++i)
            (*ItemFlags)[group.FirstFlag + i] = (this->*group.List)->Checked(i);
}

void TExportDataFormatFm::SelectAll(TCheckListBox* list)
{
    // Changes the ticks of this one page only; the flags stay as they were until OK.
    for (int i = 0; i < list->Count(); ++i) list->SetChecked(i, true);
}

void TExportDataFormatFm::RemoveAll(TCheckListBox* list)
{
    for (int i = 0; i < list->Count(); ++i) list->SetChecked(i, false);
}

// Loading at each show drops ticks left over from an earlier showing and picks up flags changed in
// between.
void TExportDataFormatFm::FormShow(TObject*) { LoadCheckStates(); }

// Defines the two click handlers of a list, with names that must match those the PAGE macro puts
// together.
#define PAGE_HANDLERS(list)                                                      \
    void TExportDataFormatFm::btnSA##list##Click(TObject*) { SelectAll(list); } \
    void TExportDataFormatFm::btnRA##list##Click(TObject*) { RemoveAll(list); }

PAGE_HANDLERS(PointClb)
PAGE_HANDLERS(LineClb)
PAGE_HANDLERS(CircleClb)
PAGE_HANDLERS(ArcClb)
PAGE_HANDLERS(EllipseClb)
PAGE_HANDLERS(BSplineClb)
PAGE_HANDLERS(RegressionLineClb)
PAGE_HANDLERS(PointGroupClb)
PAGE_HANDLERS(TwoLineCrossPointClb)
PAGE_HANDLERS(TwoLineDistanceClb)
PAGE_HANDLERS(DepthClb)

#undef PAGE_HANDLERS

void TExportDataFormatFm::btnOKClick(TObject*)
{
    // Comes first because the save below reads the flags, not the check lists.
    StoreCheckStates();
    if (ItemFlags) TGeometricSet::SaveExportFlags(*ItemFlags);
    Close();
}

void TExportDataFormatFm::btnCancelClick(TObject*)
{
    // Puts the ticks back to the flags, which the operator's clicks have not touched, so nothing
    // needs saving.
    LoadCheckStates();
    Close();
}
