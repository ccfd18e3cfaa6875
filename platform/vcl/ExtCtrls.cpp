#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/win/WinApi.h"

#include <QFrame>
#include <QImage>
#include <QPainter>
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
        const TGraphic* graphic = image->Picture()->Graphic();
        if (!graphic || graphic->Empty())
            return;
        // Any kind of picture is drawn through a canvas onto a screen image.
        const TRect r = image->PictureRect();
        QImage shown(std::max(r.Width(), 1), std::max(r.Height(), 1), QImage::Format_RGB32);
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
        box->Paint();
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

bool TTimer::Tick()
{
    if (!enabled_ || interval_ == 0)
        return false;
    Fire();
    return true;
}

void TTimer::Fire()
{
    for (const TComponent* c = this; c; c = c->Owner())
        if (c->Destroying())
            return;
    if (OnTimer)
        OnTimer(this);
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
