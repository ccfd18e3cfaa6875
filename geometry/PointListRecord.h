// Reading the point lists of element records (measured points, outlines,
// curve and control points) without trusting the count a file announces:
// room grows with what the stream actually holds, and the list is handed back
// only when every entry could be read, so that a damaged record never
// replaces the points an element holds.
#pragma once

#include "geometry/ImageElement.h"
#include "geometry/Point2D.h"

#include <iosfwd>
#include <vector>

// count point records; false (and the stream failed) when any of them could
// not be read.
bool ReadPointRecords(std::istream& in, int count, std::vector<TPoint2D>& points);
// count image-point records, likewise.
bool ReadImgPointRecords(std::istream& in, int count, std::vector<TImgPoint>& points);
