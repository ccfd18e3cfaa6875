#include "imaging/QevObject.h"

#include "imaging/PixelKernels.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

int32_t Since(DWORD start) { return static_cast<int32_t>(GetTickCount() - start); }

// Position of a flag in the feature array; -1 for an unknown flag.
int FeatureSlot(uint16_t flag)
{
    for (int i = 0; i < 9; ++i)
        if (flag == (1u << i)) return i;
    return -1;
}

// Follows the parents to the root label.
int32_t FindRoot(const std::vector<int32_t>& parents, int32_t label)
{
    while (parents[static_cast<size_t>(label)] >= 0) label = parents[static_cast<size_t>(label)];
    return label;
}

// Joins the components of two labels: the larger root goes under the smaller
// one, and every label on the way from b to its root points straight at the
// smaller root.
void Join(std::vector<int32_t>& parents, int32_t a, int32_t b)
{
    const int32_t ra = FindRoot(parents, a);
    const int32_t rb = FindRoot(parents, b);
    if (ra == rb) return;
    const int32_t small = std::min(ra, rb);
    int32_t from = ra > rb ? a : b;
    while (parents[static_cast<size_t>(from)] >= 0) {
        const int32_t next = parents[static_cast<size_t>(from)];
        parents[static_cast<size_t>(from)] = small;
        from = next;
    }
    parents[static_cast<size_t>(from)] = small;
}

// Copies n bytes, in pieces of 16 (the last ending at the last byte), 8 or
// 4 where there are so many: the short copies of a run's pixels without a
// call.
void CopyBytes(unsigned char* to, const unsigned char* from, size_t n)
{
    if (n >= 16) {
        size_t i = 0;
        for (; i + 16 <= n; i += 16) std::memcpy(to + i, from + i, 16);
        if (i < n) std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

}  // namespace

// ---- QevBlob ----

float QevBlob::GetFeature(uint16_t flag) const
{
    const int slot = FeatureSlot(flag);
    return Features[slot < 0 ? 0 : slot];
}

void QevBlob::Reset()
{
    RunIndices.clear();
    RunCount = 0;
    PixelCount = 0;
    PixelList.clear();
    Contour.clear();
    std::fill(std::begin(Features), std::end(Features), 0.0f);
}

void QevBlob::ComputeFeatures(uint16_t flags)
{
    if (RunCount == 0 || !Runs) return;
    const std::vector<QevRun>& runs = *Runs;
    const double area = PixelCount;
    double sumX = 0.0, sumY = 0.0;
    uint32_t minX = UINT32_MAX, maxX = 0, minY = UINT32_MAX, maxY = 0;
    for (uint32_t i = 0; i < RunCount; ++i) {
        const QevRun& r = runs[RunIndices[i]];
        sumX += r.Length * (static_cast<double>(r.StartX) + r.EndX) * 0.5;
        sumY += static_cast<double>(r.Y) * r.Length;
        minX = std::min(minX, r.StartX);
        maxX = std::max(maxX, r.EndX);
        minY = std::min(minY, r.Y);
        maxY = std::max(maxY, r.Y);
    }
    if (flags & QevArea) Features[0] = static_cast<float>(area);
    if (flags & QevCentroidX) Features[1] = static_cast<float>(sumX / area);
    if (flags & QevCentroidY) Features[2] = static_cast<float>(sumY / area);
    if (flags & (QevGreyCentroidX | QevGreyCentroidY)) {
        double weight = 0.0, gx = 0.0, gy = 0.0;
        for (const BlobPoint& p : PixelList) {
            weight += p.Grey[0];
            gx += static_cast<double>(p.X) * p.Grey[0];
            gy += static_cast<double>(p.Y) * p.Grey[0];
        }
        // A blob whose pixels are all 0 has no grey weight: its plain
        // centroid stands in.
        if (weight == 0.0) {
            gx = sumX;
            gy = sumY;
            weight = area;
        }
        if (flags & QevGreyCentroidX) Features[3] = static_cast<float>(gx / weight);
        if (flags & QevGreyCentroidY) Features[4] = static_cast<float>(gy / weight);
    }
    if (flags & QevMinX) Features[5] = static_cast<float>(minX);
    if (flags & QevMinY) Features[6] = static_cast<float>(minY);
    if (flags & QevWidth) Features[7] = static_cast<float>(maxX - minX + 1);
    if (flags & QevHeight) Features[8] = static_cast<float>(maxY - minY + 1);
}

// ---- QevObject ----

void QevObject::SetMode(unsigned char mode)
{
    Mode = mode == 1 ? TMode::Bright : mode == 3 ? TMode::Band : TMode::Dark;
}

void QevObject::Analyze(QevROIBW8* image)
{
    const DWORD start = GetTickCount();
    if (!image) {
        ElapsedMs = Since(start);
        return;
    }
    Image = image;
    Width = std::max(image->GetWidth(), 0);
    Height = std::max(image->GetHeight(), 0);
    OriginX = image->AbsoluteX();
    OriginY = image->AbsoluteY();
    ExtractRuns();
    LabelRuns();
    BuildBlobs();
    ElapsedMs = Since(start);
}

void QevObject::ExtractRuns()
{
    RunTable.clear();
    const size_t rows = static_cast<size_t>(Height);
    RowFirst.assign(rows, 0);
    RowLast.assign(rows, 0);
    RowRuns.assign(rows, 0);
    unsigned char* row = Image->PixelAddress(0, 0);
    if (!row || Width == 0) return;
    const int stride = Image->LineBytes();
    // Each row is classified into a bit mask first, one bit a pixel; the
    // runs are the stretches of 1, found from the bits where the mask
    // differs from the pixel to the left (0 left of the row's first pixel),
    // sixty-four pixels at a time. The bits past the row's end are 0, so a
    // run that reaches the last column ends within the last word, or, where
    // the row fills its last word whole, is still open after it.
    const size_t words = (static_cast<size_t>(Width) + 63) / 64;
    RowBits.resize(words);
    uint64_t* bits = RowBits.data();
    for (int32_t y = 0; y < Height; ++y, row += stride) {
        switch (Mode) {
        case TMode::Bright: pixel::MaskBitsAbove(row, Width, Upper, bits); break;
        case TMode::Band: pixel::MaskBitsBetween(row, Width, Lower, Upper, bits); break;
        case TMode::Dark: pixel::MaskBitsBelow(row, Width, Lower, bits); break;
        }
        const size_t first = RunTable.size();
        bool inside = false;
        int32_t begin = 0;
        uint64_t carry = 0;  // the last pixel of the word before
        for (size_t k = 0; k < words; ++k) {
            const uint64_t word = bits[k];
            uint64_t change = word ^ (word << 1 | carry);
            carry = word >> 63;
            while (change != 0) {
                const int32_t x = static_cast<int32_t>(64 * k) + std::countr_zero(change);
                change &= change - 1;
                if (!inside) {
                    begin = x;
                } else {
                    QevRun r;
                    r.StartX = static_cast<uint32_t>(begin);
                    r.EndX = static_cast<uint32_t>(x - 1);
                    r.Length = r.EndX - r.StartX + 1;
                    r.Y = static_cast<uint32_t>(y);
                    r.Pixels = row + begin;
                    RunTable.push_back(r);
                }
                inside = !inside;
            }
        }
        if (inside) {
            // A run open past the last word reaches the last column.
            QevRun r;
            r.StartX = static_cast<uint32_t>(begin);
            r.EndX = static_cast<uint32_t>(Width - 1);
            r.Length = r.EndX - r.StartX + 1;
            r.Y = static_cast<uint32_t>(y);
            r.Pixels = row + begin;
            RunTable.push_back(r);
        }
        const size_t count = RunTable.size() - first;
        if (count > 0) {
            RowFirst[static_cast<size_t>(y)] = static_cast<uint32_t>(first);
            RowLast[static_cast<size_t>(y)] = static_cast<uint32_t>(RunTable.size() - 1);
            RowRuns[static_cast<size_t>(y)] = static_cast<uint32_t>(count);
        }
    }
}

void QevObject::LabelRuns()
{
    Parents.clear();
    auto newLabel = [this](QevRun& r) {
        r.Label = static_cast<int32_t>(Parents.size());
        Parents.push_back(-1);
    };
    // Eight neighbours widen the touch test by one column on each side.
    const int64_t reach = Connectivity == 1 ? 1 : 0;
    for (int32_t y = 0; y < Height; ++y) {
        const size_t count = RowRuns[static_cast<size_t>(y)];
        if (count == 0) continue;
        const size_t first = RowFirst[static_cast<size_t>(y)];
        const size_t prevCount = y > 0 ? RowRuns[static_cast<size_t>(y - 1)] : 0;
        if (prevCount == 0) {
            for (size_t i = first; i < first + count; ++i) newLabel(RunTable[i]);
            continue;
        }
        const size_t prevFirst = RowFirst[static_cast<size_t>(y - 1)];
        const size_t prevEnd = prevFirst + prevCount;
        // Runs of a row are in column order, so the runs of the row above that
        // touch a run form one stretch, and the stretch only moves right.
        size_t lo = prevFirst;
        for (size_t i = first; i < first + count; ++i) {
            QevRun& r = RunTable[i];
            const int64_t left = static_cast<int64_t>(r.StartX) - reach;
            const int64_t right = static_cast<int64_t>(r.EndX) + reach;
            while (lo < prevEnd && static_cast<int64_t>(RunTable[lo].EndX) < left) ++lo;
            r.Label = -1;
            for (size_t j = lo; j < prevEnd && static_cast<int64_t>(RunTable[j].StartX) <= right; ++j) {
                if (r.Label < 0)
                    r.Label = RunTable[j].Label;
                else
                    Join(Parents, r.Label, RunTable[j].Label);
            }
            if (r.Label < 0) newLabel(r);
        }
    }
}

void QevObject::BuildBlobs()
{
    // Roots in label order become the blobs 0, 1, 2 ...; a component's root
    // is its smallest label, so blobs come in the raster order of their
    // first runs.
    // A label's parent is always a smaller label (a join points labels at the
    // smaller root), so one pass in label order finds every label's blob.
    std::vector<int32_t>& blobOfLabel = BlobOfLabel;
    blobOfLabel.assign(Parents.size(), -1);
    uint32_t blobs = 0;
    for (size_t l = 0; l < Parents.size(); ++l)
        blobOfLabel[l] = Parents[l] < 0 ? static_cast<int32_t>(blobs++) : blobOfLabel[static_cast<size_t>(Parents[l])];
    BlobCount = blobs;
    while (BlobTable.size() < blobs) BlobTable.emplace_back(&RunTable);
    // Each blob is reset but for its pixel list, which is written whole when
    // it is first read: the points it still holds are overwritten then, not
    // cleared first.
    for (uint32_t b = 0; b < blobs; ++b) {
        QevBlob& blob = BlobTable[b];
        blob.RunIndices.clear();
        blob.RunCount = 0;
        blob.PixelCount = 0;
        blob.Contour.clear();
        std::fill(std::begin(blob.Features), std::end(blob.Features), 0.0f);
    }
    CurrentList.resize(blobs);
    AllList.resize(blobs);
    for (uint32_t b = 0; b < blobs; ++b) CurrentList[b] = AllList[b] = b;

    for (size_t i = 0; i < RunTable.size(); ++i) {
        QevBlob& blob = BlobTable[static_cast<size_t>(blobOfLabel[static_cast<size_t>(RunTable[i].Label)])];
        blob.RunIndices.push_back(static_cast<uint32_t>(i));
        ++blob.RunCount;
        blob.PixelCount += RunTable[i].Length;
    }
    // The grey values are kept run by run so that each pixel list, written
    // when first read, holds the values this analysis saw.
    RunGreyStart.resize(RunTable.size());
    size_t total = 0;
    for (size_t i = 0; i < RunTable.size(); ++i) {
        RunGreyStart[i] = static_cast<uint32_t>(total);
        total += RunTable[i].Length;
    }
    RunGrey.resize(total);
    for (size_t i = 0; i < RunTable.size(); ++i)
        CopyBytes(RunGrey.data() + RunGreyStart[i], RunTable[i].Pixels, RunTable[i].Length);
    for (uint32_t b = 0; b < blobs; ++b) {
        QevPixelList& list = BlobTable[b].PixelList;
        list.Written = false;
        list.Blob = &BlobTable[b];
        list.Owner = this;
    }
}

void QevPixelList::Write() const
{
    Written = true;
    if (!Blob || !Owner) {
        List.clear();
        return;
    }
    const std::vector<QevRun>& runs = Owner->RunTable;
    List.resize(Blob->PixelCount);
    BlobPoint* out = List.data();
    for (uint32_t idx : Blob->RunIndices) {
        const QevRun& r = runs[idx];
        const float y = static_cast<float>(r.Y);
        // Columns are whole numbers far below 2^24: counting up in float
        // gives each one exactly.
        float x = static_cast<float>(r.StartX);
        const unsigned char* pixels = Owner->RunGrey.data() + Owner->RunGreyStart[idx];
        for (uint32_t c = 0; c < r.Length; ++c, x += 1.0f) {
            // The grey value three times and the mark 0 in one word, the
            // column beside it.
            const uint32_t g = pixels[c];
            const uint32_t head = g | g << 8 | g << 16;
            static_assert(offsetof(BlobPoint, Grey) == 0 && offsetof(BlobPoint, Mark) == 3);
            uint32_t bytes = 0;
            if constexpr (std::endian::native == std::endian::little) {
                bytes = head;
            } else {
                bytes = head << 8;
            }
            uint32_t xBits = 0;
            std::memcpy(&xBits, &x, 4);
            const uint64_t pair = std::endian::native == std::endian::little
                                      ? bytes | static_cast<uint64_t>(xBits) << 32
                                      : static_cast<uint64_t>(bytes) << 32 | xBits;
            std::memcpy(static_cast<void*>(out), &pair, 8);
            out->Y = y;
            ++out;
        }
    }
}

void QevObject::ComputeFeatures(uint16_t flags, int index)
{
    const DWORD start = GetTickCount();
    if (index < 0) {
        for (uint32_t b : CurrentList) BlobTable[b].ComputeFeatures(flags);
    } else if (static_cast<uint32_t>(index) < BlobCount) {
        BlobTable[CurrentList[static_cast<size_t>(index)]].ComputeFeatures(flags);
    }
    ElapsedMs = Since(start);
}

void QevObject::Filter(uint16_t flag, int mode, float value)
{
    const DWORD start = GetTickCount();
    auto feature = [&](uint32_t b) { return BlobTable[b].GetFeature(flag); };
    switch (mode) {
    case 0:
        std::erase_if(CurrentList, [&](uint32_t b) { return feature(b) < value; });
        break;
    case 1:
        std::erase_if(CurrentList, [&](uint32_t b) { return feature(b) > value; });
        break;
    case 2:
    case 3: {
        std::vector<bool> listed(AllList.size(), false);
        for (uint32_t b : CurrentList) listed[b] = true;
        for (uint32_t b : AllList) {
            const bool take = mode == 2 ? feature(b) < value : feature(b) > value;
            if (take && !listed[b]) CurrentList.push_back(b);
        }
        break;
    }
    default: break;
    }
    BlobCount = static_cast<uint32_t>(CurrentList.size());
    ElapsedMs = Since(start);
}

void QevObject::Sort(int order, uint16_t flag)
{
    auto feature = [&](uint32_t b) { return BlobTable[b].GetFeature(flag); };
    if (order == 0)
        std::stable_sort(CurrentList.begin(), CurrentList.end(),
                         [&](uint32_t a, uint32_t b) { return feature(a) < feature(b); });
    else if (order == 1)
        std::stable_sort(CurrentList.begin(), CurrentList.end(),
                         [&](uint32_t a, uint32_t b) { return feature(a) > feature(b); });
}

QevBlob* QevObject::GetBlob(uint32_t i)
{
    if (i >= BlobCount) return nullptr;
    return &BlobTable[CurrentList[i]];
}

void QevObject::ExtractContour(uint32_t i)
{
    const DWORD start = GetTickCount();
    QevBlob* blob = GetBlob(i);
    if (!blob || !Image) {
        ElapsedMs = Since(start);
        return;
    }
    // The image as it stands now: its size and pixels are read again.
    const int w = Image->GetWidth();
    const int h = Image->GetHeight();
    const int stride = Image->LineBytes();
    const unsigned char* origin = Image->PixelAddress(0, 0);
    if (!origin) {
        ElapsedMs = Since(start);
        return;
    }
    auto at = [&](int x, int y) { return origin[static_cast<ptrdiff_t>(y) * stride + x]; };
    // The point of the pixel list at column x of a run, appended to the
    // contour with the mark 255. Written in place: a copy marked on the stack
    // first is read back wider than its mark was written, which stalls.
    // The grey value three times and the mark in one word, as the pixel
    // list writes it, so the point is stored in three whole words.
    static_assert(offsetof(BlobPoint, Grey) == 0 && offsetof(BlobPoint, Mark) == 3 && offsetof(BlobPoint, X) == 4 &&
                  offsetof(BlobPoint, Y) == 8 && sizeof(BlobPoint) == 12);
    auto write = [](BlobPoint* point, uint32_t g, int x, float y) {
        const uint32_t head = std::endian::native == std::endian::little ? (g | g << 8 | g << 16 | 0xFF000000u)
                                                                         : (g << 24 | g << 16 | g << 8 | 0xFFu);
        const float words[2] = {static_cast<float>(x), y};
        unsigned char bytes[12];
        std::memcpy(bytes, &head, 4);
        std::memcpy(bytes + 4, words, 8);
        std::memcpy(static_cast<void*>(point), bytes, 12);
    };
    auto append = [&](const QevRun& r, const unsigned char* grey, int x) {
        write(&blob->Contour.emplace_back(), grey[x - static_cast<int>(r.StartX)], x, static_cast<float>(r.Y));
    };
    // The plain test of one pixel of a run.
    auto addIfContour = [&](const QevRun& r, const unsigned char* grey, int x) {
        const int y = static_cast<int>(r.Y);
        // A pixel the image no longer holds cannot be tested.
        if (x >= w || y >= h) return;
        bool contour = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        for (int dy = -1; dy <= 1 && !contour; ++dy)
            for (int dx = -1; dx <= 1 && !contour; ++dx)
                if ((dx != 0 || dy != 0) && at(x + dx, y + dy) == 0) contour = true;
        if (contour) append(r, grey, x);
    };

    // The contour is the pixel list filtered, in its order: the blob's runs
    // one after the other, each tested as a stretch of one row, the pixels
    // of its inner part at once (a neighbour of eight at 0 or none), its ends
    // and border pixels one by one. The points come from the runs and the
    // grey values of the analysis, as the pixel list holds them, so the
    // list itself need not be written.
    std::vector<uint64_t>& edge = EdgeWords;
    for (uint32_t ri = 0; ri < blob->RunCount && ri < blob->RunIndices.size(); ++ri) {
        const uint32_t idx = blob->RunIndices[ri];
        const QevRun& r = RunTable[idx];
        const unsigned char* grey = RunGrey.data() + RunGreyStart[idx];
        const int y = static_cast<int>(r.Y);
        const int x0 = static_cast<int>(r.StartX);
        const int x1 = static_cast<int>(r.EndX);
        // The columns of the run that have all eight neighbours inside the
        // image are tested together; the others take the plain test.
        const int lo = std::max(x0, 1);
        const int hi = std::min(x1, w - 2);
        if (y < 1 || y > h - 2 || lo > hi) {
            for (int x = x0; x <= x1; ++x) addIfContour(r, grey, x);
            continue;
        }
        for (int x = x0; x < lo; ++x) addIfContour(r, grey, x);
        // The contour bits of the inner columns at once, in column order.
        const unsigned char* row = origin + static_cast<ptrdiff_t>(y) * stride;
        const int count = hi - lo + 1;
        const size_t words = (static_cast<size_t>(count) + 63) / 64;
        if (edge.size() < words) edge.resize(words);
        pixel::EdgeBits(row - stride, row, row + stride, lo, count, edge.data());
        const unsigned char* greyAt = grey - x0;
        const float fy = static_cast<float>(y);
        for (size_t k = 0; k < words; ++k) {
            uint64_t word = edge[k];
            while (word != 0) {
                const int x = lo + static_cast<int>(64 * k) + std::countr_zero(word);
                word &= word - 1;
                write(&blob->Contour.emplace_back(), greyAt[x], x, fy);
            }
        }
        for (int x = hi + 1; x <= x1; ++x) addIfContour(r, grey, x);
    }
    ElapsedMs = Since(start);
}
