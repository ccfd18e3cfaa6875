// Bounds of a run of points: the extremes of their machine coordinates
// (left = smallest X, right = largest X, top = largest Y, bottom = smallest
// Y) and of their pixel positions (top the smallest pixel y). The elements
// that hold their points in arrays or lists take their bounds this way; an
// empty run leaves the bounds as they were.
#pragma once

#include "geometry/DoubleRect.h"
#include "geometry/Point2D.h"
#include "platform/vcl/Types.h"

#include <algorithm>

template <class It>
void WorldBoundsOf(It first, It last, TDoubleRect& bounds)
{
    if (first == last) return;
    bounds.Left = bounds.Right = first->X;
    bounds.Top = bounds.Bottom = first->Y;
    for (It p = first; p != last; ++p) {
        bounds.Left = std::min(bounds.Left, p->X);
        bounds.Right = std::max(bounds.Right, p->X);
        bounds.Top = std::max(bounds.Top, p->Y);
        bounds.Bottom = std::min(bounds.Bottom, p->Y);
    }
}

template <class It>
void PixelBoundsOf(It first, It last, TRect& bounds)
{
    if (first == last) return;
    bounds = TRect(first->PixelX, first->PixelY, first->PixelX, first->PixelY);
    for (It p = first; p != last; ++p) {
        bounds.Left = std::min(bounds.Left, p->PixelX);
        bounds.Right = std::max(bounds.Right, p->PixelX);
        bounds.Top = std::min(bounds.Top, p->PixelY);
        bounds.Bottom = std::max(bounds.Bottom, p->PixelY);
    }
}
