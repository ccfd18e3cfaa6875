/*
 * Computes the mid point of a line into the work object itself, then copies that position into a
 * newly created element, which is drawn and handed to the document's list.
 */
#include "geometry/MiddlePointLine.h"

#include "geometry/DocumentServices.h"
#include "geometry/Grid.h"
#include "geometry/Line.h"

TMiddlePointLine::TMiddlePointLine() : PickFlags{} {}

std::unique_ptr<TElement> TMiddlePointLine::CreateNew() const
{
    return std::make_unique<TMiddlePointLine>();
}

bool TMiddlePointLine::SetFromLine(const TLine& line)
{
    const TPoint2D sum = TPoint2D::Add(line.Start, line.End);
    // Halving as a double keeps the half until the truncation: end pixels 3 and 4 give 3.5, then
    // 3.
    PixelX = TruncToPixel(sum.PixelX * 0.5);
    PixelY = TruncToPixel(sum.PixelY * 0.5);
    X = sum.X * 0.5;
    Y = sum.Y * 0.5;
    return true;
}

bool TMiddlePointLine::Construct(const TLine& line, TCanvas* canvas, TDocumentServices& document)
{
    SetFromLine(line);
    std::unique_ptr<TElement> made = CreateNew();
    auto* point = dynamic_cast<TPoint2D*>(made.get());
    if (!point) return false;
    point->PixelX = PixelX;
    point->PixelY = PixelY;
    point->X = X;
    point->Y = Y;
    point->UpdateWorldBounds();
    point->UpdatePixelBounds();
    point->Draw(canvas);
    // The list takes over ownership here; point must not be used to delete the element.
    document.Elements.push_back(std::move(made));
    return true;
}
