/*
 * Builds the image, paint box, panel, radio group and timer components. The visual ones hold the
 * state, and for the first three a widget class reads it back through Control when Qt paints.
 * Changes in a picture, a canvas or an item list come in through OnChange hooks that capture the
 * component, so the destructors clear them before the members are destroyed. A panel can move into
 * a floating form that it creates and releases itself. The timer runs on a QTimer or on the
 * virtual clock, whichever is in use when it starts.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtDialogs.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

class PanelWidget : public TControlWidget<QFrame> {
protected:
    void paintEvent(QPaintEvent* e) override
    {
        TControlWidget<QFrame>::paintEvent(e);
        auto* panel = static_cast<TPanel*>(Control());
        if (!panel || panel->Caption().IsEmpty())
            return;
        Qt::Alignment align = Qt::AlignVCenter;
        switch (panel->Alignment()) {
        case taLeftJustify: align |= Qt::AlignLeft; break;
        case taRightJustify: align |= Qt::AlignRight; break;
        case taCenter: align |= Qt::AlignHCenter; break;
        }
        QPainter painter(this);
        painter.drawText(contentsRect(), align, QString::fromStdString(panel->Caption().str()));
    }
};

class ImageWidget : public TControlWidget<QWidget> {
protected:
    void paintEvent(QPaintEvent* e) override
    {
        TControlWidget<QWidget>::paintEvent(e);
        auto* image = static_cast<TImage*>(Control());
        if (!image)
            return;
        // Reported ahead of the return for an empty picture too, since PictureChanged asks for no
        // new repaint while paintAsked_ stands.
        image->PaintStarted();
        const TGraphic* graphic = image->Picture()->Graphic();
        if (!graphic || graphic->Empty())
            return;
        const TRect r = image->PictureRect();
        // A bitmap in the screen's own format, at its own size, is shown as it is.
        if (const auto* bitmap = dynamic_cast<const TBitmap*>(graphic);
            bitmap && bitmap->Image().format() == QImage::Format_RGB32 && r.Width() == bitmap->Width() &&
            r.Height() == bitmap->Height()) {
            QPainter painter(this);
            painter.drawImage(QPoint(r.Left, r.Top), bitmap->Image());
            return;
        }
        // Any other kind of picture is drawn through a canvas onto a screen image.
        QImage shown(std::max(r.Width(), 1), std::max(r.Height(), 1), QImage::Format_RGB32);
        // The image above is at least 1 by 1, because a QImage with a zero side is null and cannot
        // be painted on.
        TCanvas canvas(&shown);
        canvas.StretchDraw(TRect(0, 0, r.Width(), r.Height()), graphic);
        QPainter painter(this);
        painter.drawImage(QPoint(r.Left, r.Top), shown);
    }
};

class PaintBoxWidget : public TControlWidget<QWidget> {
protected:
    void paintEvent(QPaintEvent* e) override
    {
        TControlWidget<QWidget>::paintEvent(e);
        auto* box = static_cast<TPaintBox*>(Control());
        if (!box)
            return;
        // OnPaint draws into the box's own image, which is then copied out whole; so what was
        // drawn outside OnPaint is still there at the next repaint.
        CallGuarded([box] { box->Paint(); });
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), box->Image());
    }
};

}  // namespace

// --- TImage --------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner, TWinControl* AParent)
    : TControl(AOwner, new ImageWidget()), picture_(std::make_unique<TPicture>())
{
    picture_->OnChange = [this] { PictureChanged(); };
    // OnMouseMove fires for every move over the picture, a button held or
    // not, as the class library's controls do.
    Widget()->setMouseTracking(true);
    SetBounds(0, 0, 105, 105);
    if (AParent)
        SetParent(AParent);
}

TImage::~TImage()
{
    BeginDestroy();
    picture_->OnChange = nullptr;
}

TCanvas* TImage::Canvas()
{
    if (!picture_->Graphic()) {
        TBitmap* bitmap = picture_->Bitmap();
        bitmap->SetSize(Width(), Height());
    }
    return picture_->Bitmap()->Canvas();
}

void TImage::SetStretch(bool stretch)
{
    stretch_ = stretch;
    Invalidate();
}

void TImage::SetCenter(bool center)
{
    center_ = center;
    Invalidate();
}

// Stretching wins over centring, and the aspect ratio is not kept. Centred, a picture 40 wide in a
// control 105 wide starts at (105 - 40) / 2 = 32; one wider than the control starts at a negative
// x and is cut on both sides.
TRect TImage::PictureRect() const
{
    if (stretch_)
        return ClientRect();
    const int w = picture_->Width();
    const int h = picture_->Height();
    if (center_) {
        const int x = (Width() - w) / 2;
        const int y = (Height() - h) / 2;
        return TRect(x, y, x + w, y + h);
    }
    return TRect(0, 0, w, h);
}

void TImage::PictureChanged()
{
    if (Destroying())
        return;
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0 &&
        (picture_->Width() != Width() || picture_->Height() != Height()))
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    // One repaint shows every change made before it: while one is asked for
    // and not yet begun, later changes need not ask again.
    if (paintAsked_)
        return;
    paintAsked_ = true;
    Invalidate();
}

// --- TPaintBox -----------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner, TWinControl* AParent)
    : TControl(AOwner, new PaintBoxWidget()), image_(std::make_unique<QImage>()),
      canvas_(std::make_unique<TCanvas>(image_.get()))
{
    // Drawing outside OnPaint shows at once; drawing inside it is what the
    // paint shows anyway.
    canvas_->OnChange = [this] {
        // Without the painting_ test, each OnPaint that draws would ask for the next paint,
        // without end.
        if (!Destroying() && !painting_)
            Invalidate();
    };
    SetBounds(0, 0, 105, 105);
    if (AParent)
        SetParent(AParent);
}

TPaintBox::~TPaintBox()
{
    BeginDestroy();
    canvas_->OnChange = nullptr;
}

const QImage& TPaintBox::Image() const { return *image_; }

void TPaintBox::Paint()
{
    painting_ = true;
    Fire(OnPaint, this);
    painting_ = false;
}

// Keeps the drawing at the top left: a larger box shows white beside it, a smaller one cuts it
// off. canvas_ was given the address of *image_, so the new image is moved into that object rather
// than replacing it. A zero width or height makes a null image, and the old drawing is lost.
void TPaintBox::Resized()
{
    QImage resized(std::max(Width(), 0), std::max(Height(), 0), QImage::Format_RGB32);
    resized.fill(Qt::white);
    if (!resized.isNull() && !image_->isNull())
        QPainter(&resized).drawImage(0, 0, *image_);
    *image_ = std::move(resized);
}

// --- TPanel --------------------------------------------------------------------------

TPanel::TPanel(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new PanelWidget())
{
    ApplyFrame();
    SetBounds(0, 0, 185, 41);
    if (AParent)
        SetParent(AParent);
}

TPanel::~TPanel()
{
    BeginDestroy();
    if (floatHost_) {
        TForm* host = floatHost_;
        floatHost_ = nullptr;
        // The panel leaves its host before the release, so the host does not go with the panel
        // still in it.
        TWinControl::SetParent(nullptr);
        host->Release();
    }
}

bool TPanel::Floating() const { return floatHost_ && Parent() == static_cast<TWinControl*>(floatHost_); }

void TPanel::ManualFloat(const TRect& screenRect)
{
    if (!floatHost_) {
        // The form has no owner, so the panel releases it, in SetParent when docked again or in
        // the destructor.
        floatHost_ = new TForm(nullptr);
        floatHost_->SetBorderStyle(bsSizeToolWin);
        // Closing the floating window hides the panel with it.
        floatHost_->OnClose = [this](TObject*, TCloseAction& action) {
            // Hiding keeps the form, so a later ManualFloat can use it again.
            action = caHide;
            if (Floating())
                Hide();
        };
    }
    floatHost_->SetCaption(Caption());
    TWinControl::SetParent(floatHost_);
    SetBounds(0, 0, screenRect.Width(), screenRect.Height());
    floatHost_->SetBounds(screenRect.Left, screenRect.Top, Width(), Height());
    floatHost_->Widget()->move(screenRect.Left, screenRect.Top);
    // Needed for a panel hidden by closing its floating window.
    SetVisible(true);
    floatHost_->Show();
}

void TPanel::SetParent(TWinControl* AParent)
{
    TWinControl::SetParent(AParent);
    if (floatHost_ && AParent != floatHost_) {
        // Docked again: the floating window goes.
        TForm* host = floatHost_;
        floatHost_ = nullptr;
        // The handler captures this panel, so it is taken off before the form is hidden and
        // released.
        host->OnClose = nullptr;
        host->Hide();
        host->Release();
    }
}

void TPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && Dockable() && !Floating()) {
        dragging_ = true;
        dragStart_ = TPoint(X, Y);
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Read before the flag is cleared; clearing it before the base call leaves no drag pending
    // while handlers run.
    const bool wasDragging = dragging_ && Button == mbLeft;
    if (Button == mbLeft)
        dragging_ = false;
    TWinControl::MouseUp(Button, Shift, X, Y);
    if (!wasDragging || !Dockable())
        return;
    // The two distances are added: pressed at (10, 10) and released at (16, 13) makes 9, which
    // under a threshold of 10 is still a click.
    const int distance = std::abs(X - dragStart_.x) + std::abs(Y - dragStart_.y);
    const int threshold = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::startDragDistance() : 10;
    if (distance < threshold)
        return;
    // Dragged out: it floats where it was dropped.
    const TPoint corner = ClientToScreen(TPoint(X - dragStart_.x, Y - dragStart_.y));
    // The corner moves by the drag itself, so the grabbed point stays under the mouse: from (10,
    // 5) to (110, 45) shifts the panel by (100, 40).
    ManualFloat(TRect(corner.x, corner.y, corner.x + Width(), corner.y + Height()));
}

void TPanel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    ApplyFrame();
}

void TPanel::SetBevelInner(TBevelCut bevel)
{
    bevelInner_ = bevel;
    ApplyFrame();
}

void TPanel::ApplyFrame()
{
    auto* frame = static_cast<QFrame*>(Widget());
    switch (bevelOuter_) {
    case bvRaised: frame->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case bvLowered: frame->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    default: frame->setFrameStyle(QFrame::NoFrame); break;
    }
}

void TPanel::ApplyText() { Invalidate(); }

// --- TTimer --------------------------------------------------------------------------

struct TTimer::Clock {
    std::unique_ptr<QTimer> Real;
    int VirtualId = 0;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), clock_(std::make_unique<Clock>())
{
    Restart();
}

TTimer::~TTimer()
{
    BeginDestroy();
    // A schedule on the virtual clock holds this and must not outlast the timer.
    Stop();
}

void TTimer::SetInterval(DWORD interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Restart();
}

// Fires once by hand, without touching the running period. True means the timer is enabled with an
// interval, not that a handler ran.
bool TTimer::Tick()
{
    if (!enabled_ || interval_ == 0)
        return false;
    Fire();
    return true;
}

void TTimer::Fire()
{
    // A form being destroyed still owns its timers; a handler must not run on a half destroyed
    // form, so the whole owner chain is checked.
    for (const TComponent* c = this; c; c = c->Owner())
        if (c->Destroying())
            return;
    if (OnTimer)
        CallGuarded([this] { OnTimer(this); });
}

void TTimer::Stop()
{
    if (clock_->Real)
        clock_->Real->stop();  // kept: this may run inside its own timeout
    if (clock_->VirtualId) {
        CancelOnVirtualClock(clock_->VirtualId);
        clock_->VirtualId = 0;
    }
}

void TTimer::Restart()
{
    Stop();
    if (!enabled_ || interval_ == 0)
        return;
    // Decided at each start: a timer already running stays on its clock until the next Restart.
    if (VirtualClockInUse()) {
        clock_->VirtualId = ScheduleOnVirtualClock(interval_, [this] { Fire(); });
    } else {
        if (!clock_->Real) {
            clock_->Real = std::make_unique<QTimer>();
            QObject::connect(clock_->Real.get(), &QTimer::timeout, [this] { Fire(); });
        }
        clock_->Real->start(static_cast<int>(interval_));
    }
}

// --- TRadioGroup ----------------------------------------------------------------------

namespace {
using RadioGroupWidget = TControlWidget<QGroupBox>;
}

TRadioGroup::TRadioGroup(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new RadioGroupWidget()), items_(std::make_unique<TControlStrings>())
{
    items_->OnChange = [this] { ItemsChanged(); };
    SetBounds(0, 0, 185, 105);
    if (AParent)
        SetParent(AParent);
}

TRadioGroup::~TRadioGroup()
{
    BeginDestroy();
    items_->OnChange = nullptr;
}

TStrings* TRadioGroup::Items() const { return items_.get(); }

void TRadioGroup::SetItemIndex(int index)
{
    // -1 clears the choice without a Click. Setting the index from code fires Click just as a
    // mouse click does; the current index and one out of range change nothing.
    if (index < -1 || index >= items_->Count() || index == itemIndex_)
        return;
    itemIndex_ = index;
    ShowChoice();
    if (index >= 0)
        Click();
}

void TRadioGroup::ButtonClicked(int index)
{
    ShowChoice();  // Qt's own check mark does not count
    SetItemIndex(index);
}

void TRadioGroup::SetColumns(int columns)
{
    // At least 1, as ArrangeButtons divides by it.
    columns_ = std::clamp(columns, 1, 16);
    ArrangeButtons();
}

void TRadioGroup::ApplyText() { static_cast<QGroupBox*>(Widget())->setTitle(ToQString(Caption())); }

void TRadioGroup::Resized() { ArrangeButtons(); }

void TRadioGroup::ItemsChanged()
{
    auto* box = static_cast<QGroupBox*>(Widget());
    // Buttons come and go at the end, so the index each clicked handler captured keeps matching
    // its place in buttons_.
    while (static_cast<int>(buttons_.size()) > items_->Count()) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (static_cast<int>(buttons_.size()) < items_->Count()) {
        auto* button = new QRadioButton(box);
        // Left on, Qt would not let the last checked button be unchecked, and an index of -1 could
        // not be shown.
        button->setAutoExclusive(false);
        const int index = static_cast<int>(buttons_.size());
        QObject::connect(button, &QRadioButton::clicked, [this, index] {
            CallGuarded([this, index] { ButtonClicked(index); });
        });
        button->show();
        buttons_.push_back(button);
    }
    for (int i = 0; i < items_->Count(); ++i)
        buttons_[static_cast<size_t>(i)]->setText(ToQString(items_->Strings(i)));
    // When the chosen item is gone the choice is dropped, without a Click.
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    ArrangeButtons();
    ShowChoice();
}

void TRadioGroup::ArrangeButtons()
{
    if (buttons_.empty())
        return;
    // Top to bottom in each column, the columns side by side below the caption.
    const int count = static_cast<int>(buttons_.size());
    // Rounded up: 5 items in 2 columns make 3 rows, items 0 to 2 left, 3 and 4 right. At 185 by
    // 105 a column is 177 / 2 = 88 wide and a row 85 / 3 = 28 high, so item 4 sits at x 4 + 88 =
    // 92, y 16 + 28 = 44.
    const int rows = (count + columns_ - 1) / columns_;
    const int top = 16;
    const int columnWidth = std::max((Width() - 8) / columns_, 1);
    const int rowHeight = std::max((Height() - top - 4) / std::max(rows, 1), 1);
    for (int i = 0; i < count; ++i)
        buttons_[static_cast<size_t>(i)]->setGeometry(4 + (i / rows) * columnWidth, top + (i % rows) * rowHeight,
                                                      columnWidth, rowHeight);
}

void TRadioGroup::ShowChoice()
{
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // Marks set here are not choices, so no signal goes out for them.
        const QSignalBlocker block(buttons_[i]);
        buttons_[i]->setChecked(static_cast<int>(i) == itemIndex_);
    }
}
