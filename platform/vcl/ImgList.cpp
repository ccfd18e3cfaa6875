/*
 * Keeps pictures of one common size, cut out of wider bitmaps, and paints them by index. Both ways
 * of adding leave the cutting to AddCut, which appends the pieces to images_. AddCut, Draw and
 * GetBitmap all count on the common size, so a new width or height empties the list. Whatever
 * alters images_ finishes with Changed, which passes the news to OnChange.
 */
#include "platform/vcl/ImgList.h"

#include "platform/vcl/ControlWidget.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() { BeginDestroy(); }

void TCustomImageList::SetWidth(int width)
{
    // AddCut divides by the width, so zero and negative values are refused. Setting the present
    // width again keeps the pictures and sends no notice.
    if (width <= 0 || width == width_)
        return;
    width_ = width;
    Clear();
}

void TCustomImageList::SetHeight(int height)
{
    if (height <= 0 || height == height_)
        return;
    height_ = height;
    Clear();
}

int TCustomImageList::AddCut(const QImage& image, const QImage* transparent)
{
    // Whole pictures only: an image 40 wide in a list of width 16 gives 40 / 16 = 2, and its last
    // 8 columns are dropped.
    const int pictures = image.width() / width_;
    if (pictures <= 0 || image.height() <= 0)
        return -1;
    const int first = Count();
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < pictures; ++i) {
        QImage picture(width_, height_, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // Rows below a shorter source stay transparent from the fill; source rows beyond height_
        // are cut off.
        for (int y = 0; y < std::min(height_, argb.height()); ++y)
            for (int x = 0; x < width_; ++x) {
                const int sx = i * width_ + x;
                if (transparent && transparent->pixel(sx, y) != 0)
                    continue;
                // Alpha is forced to 255, so partial transparency in the source is not kept.
                picture.setPixel(x, y, argb.pixel(sx, y) | 0xFF000000u);
            }
        images_.push_back(std::make_unique<QImage>(std::move(picture)));
    }
    Changed();
    return first;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    if (!Image || Image->Empty())
        return -1;
    if (!Mask || Mask->Empty())
        return AddCut(Image->Image(), nullptr);
    // White mask pixels mark the transparent ones.
    const QImage mask = Mask->Image().convertToFormat(QImage::Format_RGB32);
    QImage transparent(Image->Width(), Image->Height(), QImage::Format_Grayscale8);
    for (int y = 0; y < transparent.height(); ++y)
        for (int x = 0; x < transparent.width(); ++x) {
            // Pixels beyond a smaller mask count as not white; masking with 0xFFFFFF leaves the
            // alpha byte out of the comparison.
            const bool white = x < mask.width() && y < mask.height() && (mask.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            transparent.setPixel(x, y, white ? 1 : 0);
        }
    return AddCut(Image->Image(), &transparent);
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    if (!Image || Image->Empty())
        return -1;
    const QImage rgb = Image->Image().convertToFormat(QImage::Format_RGB32);
    const QRgb key = QColorFromColor(MaskColor).rgb() & 0xFFFFFF;
    QImage transparent(rgb.width(), rgb.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            transparent.setPixel(x, y, (rgb.pixel(x, y) & 0xFFFFFF) == key ? 1 : 0);
    return AddCut(rgb, &transparent);
}

void TCustomImageList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // Pictures after Index move down by one, so indices held elsewhere shift too.
    images_.erase(images_.begin() + Index);
    Changed();
}

void TCustomImageList::Clear()
{
    images_.clear();
    Changed();
}

void TCustomImageList::Changed()
{
    if (OnChange && !Destroying())
        OnChange(this);
}

const QImage* TCustomImageList::Picture(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    // The list keeps ownership. The pointer survives later additions, since only the unique_ptr
    // moves when the vector grows, but not the removal of this picture.
    return images_[static_cast<size_t>(index)].get();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const
{
    const QImage* picture = Picture(Index);
    if (!Canvas || !picture || !Canvas->Image() || Canvas->Image()->isNull())
        return;
    // The picture goes over what the canvas shows there.
    const QImage* target = Canvas->Image();
    QImage area(width_, height_, QImage::Format_ARGB32);
    area.fill(Qt::transparent);
    // Places outside the canvas, such as x 0 to 3 when X is -4, have no background to copy and
    // stay transparent.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (target->valid(X + x, Y + y))
                area.setPixel(x, y, target->pixel(X + x, Y + y) | 0xFF000000u);
    {
        // The inner block ends the painter before area is passed on.
        QPainter painter(&area);
        // A disabled picture is mixed at 40 percent: a channel of 200 over a background of 100
        // gives about 0.4 * 200 + 0.6 * 100 = 140.
        if (!Enabled)
            painter.setOpacity(0.4);
        painter.drawImage(0, 0, *picture);
    }
    Canvas->Log("ImageListDraw", {X, Y, Index});
    Canvas->Blit(TRect(X, Y, X + width_, Y + height_), area, TRect(0, 0, width_, height_));
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) const
{
    const QImage* picture = Picture(Index);
    if (!picture || !Image)
        return false;
    QImage shown(width_, height_, QImage::Format_RGB32);
    // RGB32 holds no transparency, so the white must be there before the picture is painted over
    // it.
    shown.fill(Qt::white);
    QPainter(&shown).drawImage(0, 0, *picture);
    Image->SetImage(shown);
    return true;
}
