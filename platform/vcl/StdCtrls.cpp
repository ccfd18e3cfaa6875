#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/ControlWidget.h"

#include <QLabel>

#include <algorithm>

namespace {

using LabelWidget = TControlWidget<QLabel>;

Qt::Alignment QtAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignTop;
    case taCenter: return Qt::AlignHCenter | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

}  // namespace

TLabel::TLabel(TComponent* AOwner, TWinControl* AParent) : TControl(AOwner, new LabelWidget())
{
    static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(alignment_));
    SetBounds(0, 0, 65, 17);
    if (AParent)
        SetParent(AParent);
}

void TLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(alignment));
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    ApplyBounds();
}

void TLabel::SetWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    static_cast<QLabel*>(Widget())->setWordWrap(wrap);
}

void TLabel::ApplyText()
{
    static_cast<QLabel*>(Widget())->setText(QString::fromStdString(Caption().str()));
    ApplyBounds();
}

void TLabel::ApplyBounds()
{
    int w = Width();
    int h = Height();
    if (autoSize_) {
        const QSize hint = Widget()->sizeHint();
        w = std::max(w, hint.width());
        h = std::max(h, hint.height());
    }
    Widget()->setGeometry(Left(), Top(), std::max(w, 0), std::max(h, 0));
}
