/*
 * Both readers share one template that fills a local list and hands it over after the last record.
 */
#include "geometry/PointListRecord.h"

#include <algorithm>
#include <istream>

namespace {

// Room reserved ahead of reading; more follows only as entries arrive.
constexpr int Reserve = 4096;

template <class T>
bool ReadRecords(std::istream& in, int count, std::vector<T>& points)
{
    std::vector<T> read;
    // A count of 1000000 reserves 4096 entries; a negative one reserves none and gives an empty
    // list.
    read.reserve(static_cast<size_t>(std::clamp(count, 0, Reserve)));
    for (int i = 0; i < count; ++i) {
        T p;
        p.ReadFromStream(in);
        if (!in) return false;
        read.push_back(p);
    }
    // With count 0 the loop never tests the stream, so an earlier failure shows here.
    if (!in) return false;
    points = std::move(read);
    return true;
}

}  // namespace

bool ReadPointRecords(std::istream& in, int count, std::vector<TPoint2D>& points)
{
    return ReadRecords(in, count, points);
}

bool ReadImgPointRecords(std::istream& in, int count, std::vector<TImgPoint>& points)
{
    return ReadRecords(in, count, points);
}
