// TMiddlePointLine: the mid point of a line, a point element. The document
// keeps one as the work object of its mid-point tool; Construct appends the
// result as a new point (written to files as "Point2D").
#pragma once

#include "geometry/Point2D.h"

#include <array>

class TDocumentServices;
class TLine;

class TMiddlePointLine : public TPoint2D {
public:
    // The point defaults ("Point2D", red), flags clear.
    TMiddlePointLine();

    std::unique_ptr<TElement> CreateNew() const override;

    // Pixel position: the halved sums of the line's end pixels, truncated;
    // machine position: the halved sums of its ends. The part-system
    // coordinates are not touched. Always true.
    bool SetFromLine(const TLine& line);
    // SetFromLine, then a new element of this class at the same pixel and
    // machine position is drawn on the canvas and appended to the
    // document's element list. False when CreateNew gives no point.
    bool Construct(const TLine& line, TCanvas* canvas, TDocumentServices& document);

    std::array<bool, 2> PickFlags;  // pick state of the document's mid-point tool
};
