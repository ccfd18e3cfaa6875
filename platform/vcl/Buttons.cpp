/*
 * Puts glyphs, captions and pressed states onto Qt buttons. Each button owns a TBitmap whose
 * OnChange leads to ShowGlyph, which cuts out the first picture and sets it as the icon. For speed
 * buttons down_ is the truth and Qt's checked state only a display of it, renewed by ShowDown. A
 * group is not stored anywhere: ForGroup finds its members by walking the parent's controls.
 */
#include "platform/vcl/Buttons.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/QtDialogs.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {
using SpeedButtonWidget = TControlWidget<QToolButton>;

// The first of the glyph's pictures, its bottom left pixel's colour made
// transparent; null for an empty glyph.
QPixmap GlyphPicture(const TBitmap& glyph, int numGlyphs)
{
    if (glyph.Empty())
        return QPixmap();
    // A strip 64 wide with 4 pictures gives 16. The count must be at least 1, which SetNumGlyphs
    // ensures, and a strip narrower than its count still gives one column.
    const int w = std::max(glyph.Width() / numGlyphs, 1);
    QImage picture = glyph.Image().copy(0, 0, w, glyph.Height()).convertToFormat(QImage::Format_ARGB32);
    // Read after the cut and before the loop, so the key comes from the first picture and is fixed
    // before pixels are cleared.
    const QRgb key = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == key)
                picture.setPixel(x, y, 0);
    return QPixmap::fromImage(picture);
}
}  // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner, TWinControl* AParent)
    : TControl(AOwner, new SpeedButtonWidget()), glyph_(std::make_unique<TBitmap>())
{
    auto* button = static_cast<QToolButton*>(Widget());
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    glyph_->OnChange = [this] { ShowGlyph(); };
    SetBounds(0, 0, 23, 22);
    if (AParent)
        SetParent(AParent);
}

TSpeedButton::~TSpeedButton()
{
    // Marks the button as going before its parts do, so that ShowGlyph returns early. The callback
    // holds this and is taken off as well.
    BeginDestroy();
    glyph_->OnChange = nullptr;
}

template <class F>
void TSpeedButton::ForGroup(F&& f)
{
    // Without a parent there is nobody to share a group with, whatever the index.
    if (groupIndex_ <= 0 || !Parent())
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            other && other != this && other->groupIndex_ == groupIndex_)
            f(other);
}

void TSpeedButton::SetGlyph(const TBitmap* glyph) { glyph_->Assign(glyph); }

void TSpeedButton::SetNumGlyphs(int count)
{
    numGlyphs_ = std::clamp(count, 1, 4);
    ShowGlyph();
}

void TSpeedButton::SetGroupIndex(int index)
{
    groupIndex_ = std::max(index, 0);
    if (groupIndex_ == 0)
        down_ = false;
    else if (down_)
        ForGroup([](TSpeedButton* other) {
            // Set directly, because SetDown(false) would be refused while AllowAllUp is off.
            other->down_ = false;
            other->ShowDown();
        });
    ShowDown();
}

void TSpeedButton::SetDown(bool down)
{
    if (groupIndex_ == 0)
        down = false;
    // A plain button ends here: its request was turned into false and down_ is already false.
    if (down == down_)
        return;
    if (down_ && !allowAllUp_)
        return;  // only pressing another button of the group releases it
    down_ = down;
    if (down_)
        ForGroup([](TSpeedButton* other) {
            other->down_ = false;
            other->ShowDown();
        });
    ShowDown();
}

void TSpeedButton::SetAllowAllUp(bool on)
{
    allowAllUp_ = on;
    ForGroup([on](TSpeedButton* other) { other->allowAllUp_ = on; });
}

void TSpeedButton::SetFlat(bool flat)
{
    flat_ = flat;
    static_cast<QToolButton*>(Widget())->setAutoRaise(flat);
}

void TSpeedButton::MouseClick(int, int)
{
    if (!Enabled())
        return;
    // For a pressed button without AllowAllUp this changes nothing, yet OnClick still fires below.
    if (groupIndex_ > 0)
        SetDown(!down_);
    // Needed even after SetDown, which can return before it refreshes the widget. It comes before
    // Click so that a handler sees the settled state.
    ShowDown();  // Qt's own toggling does not count
    Click();
}

void TSpeedButton::ShowDown()
{
    auto* button = static_cast<QToolButton*>(Widget());
    // setChecked would otherwise send toggled signals for a change that only mirrors down_.
    const QSignalBlocker block(button);
    button->setChecked(down_);
}

void TSpeedButton::ShowGlyph()
{
    if (Destroying())
        return;
    auto* button = static_cast<QToolButton*>(Widget());
    const QPixmap picture = GlyphPicture(*glyph_, numGlyphs_);
    button->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    // Qt would shrink a glyph larger than its default icon size.
    if (!picture.isNull())
        button->setIconSize(picture.size());
}

void TSpeedButton::ApplyText()
{
    auto* button = static_cast<QToolButton*>(Widget());
    button->setText(ToQString(Caption()));
    button->setToolButtonStyle(Caption().IsEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

TBitBtn::TBitBtn(TComponent* AOwner, TWinControl* AParent) : TButton(AOwner, AParent), glyph_(std::make_unique<TBitmap>())
{
    glyph_->OnChange = [this] { ShowGlyph(); };
}

TBitBtn::~TBitBtn()
{
    BeginDestroy();
    glyph_->OnChange = nullptr;
}

void TBitBtn::SetGlyph(const TBitmap* glyph) { glyph_->Assign(glyph); }

void TBitBtn::SetNumGlyphs(int count)
{
    numGlyphs_ = std::clamp(count, 1, 4);
    ShowGlyph();
}

void TBitBtn::ShowGlyph()
{
    if (Destroying())
        return;
    // The cast rests on TButton having created a QPushButton.
    auto* button = static_cast<QPushButton*>(Widget());
    const QPixmap picture = GlyphPicture(*glyph_, numGlyphs_);
    button->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    if (!picture.isNull())
        button->setIconSize(picture.size());
}
