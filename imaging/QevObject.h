// Run-length blob analysis: QevObject cuts every row of a grey image or
// region into runs of object pixels, joins the runs of neighbouring rows into
// connected components (four or eight neighbours) and keeps each component as
// a QevBlob with its runs, its pixel list, its features on request and its
// contour pixels on request. The object tools analyse their binarised working
// images with it: thresholds and connectivity, Analyze, ComputeFeatures,
// Filter, Sort, then the largest blob's contour or centroid.
#pragma once

#include "imaging/QevROI.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One horizontal run of object pixels.
struct QevRun {
    uint32_t Length = 0;  // EndX - StartX + 1
    uint32_t StartX = 0;
    uint32_t EndX = 0;
    uint32_t Y = 0;
    int32_t Label = -1;                // provisional component label; -1 before labelling
    unsigned char* Pixels = nullptr;   // the run's first pixel in the analysed image
};

// A point of a blob's pixel list (Mark 0) or contour (Mark 255).
struct BlobPoint {
    unsigned char Grey[3] = {0, 0, 0};  // the pixel's grey value, three times
    unsigned char Mark = 0;
    float X = 0.0f;
    float Y = 0.0f;
};

// Feature flags; a set of them selects what ComputeFeatures computes.
inline constexpr uint16_t QevArea = 1;
inline constexpr uint16_t QevCentroidX = 2;
inline constexpr uint16_t QevCentroidY = 4;
inline constexpr uint16_t QevGreyCentroidX = 8;
inline constexpr uint16_t QevGreyCentroidY = 16;
inline constexpr uint16_t QevMinX = 32;
inline constexpr uint16_t QevMinY = 64;
inline constexpr uint16_t QevWidth = 128;
inline constexpr uint16_t QevHeight = 256;

class QevBlob;
class QevObject;

// The pixel list of one blob: every pixel, run by run, left to right, with
// its grey value as the analysis read it. It is written on its first reading
// from the runs and the grey values the analysis kept, so an analysis whose
// pixel lists nobody reads does not pay for them. Reading is not safe from
// two threads at once.
class QevPixelList {
public:
    const BlobPoint& operator[](size_t i) const { return Points()[i]; }
    const BlobPoint& front() const { return Points().front(); }
    const BlobPoint& back() const { return Points().back(); }
    std::vector<BlobPoint>::const_iterator begin() const { return Points().begin(); }
    std::vector<BlobPoint>::const_iterator end() const { return Points().end(); }
    const BlobPoint* data() const { return Points().data(); }
    size_t size() const { return Points().size(); }
    bool empty() const { return Points().empty(); }
    void clear()
    {
        List.clear();
        Owner = nullptr;
        Written = true;
    }

private:
    friend class QevBlob;
    friend class QevObject;
    const std::vector<BlobPoint>& Points() const
    {
        if (!Written) Write();
        return List;
    }
    void Write() const;

    mutable std::vector<BlobPoint> List;
    mutable bool Written = true;
    const QevBlob* Blob = nullptr;     // the blob the list belongs to
    const QevObject* Owner = nullptr;  // the analyser whose grey values it reads
};

// One connected component of the last analysis.
class QevBlob {
public:
    explicit QevBlob(const std::vector<QevRun>* runs) : Runs(runs) {}

    // The stored feature of the flag; an unknown flag gives the Area.
    float GetFeature(uint16_t flag) const;
    // Computes the flagged features from the runs (and, for the grey-weighted
    // centroids, the grey values of the pixel list).
    void ComputeFeatures(uint16_t flags);
    // Back to no runs, no pixels, an empty contour and features 0; the
    // storage is kept for the next analysis.
    void Reset();

    const std::vector<QevRun>* Runs;  // the analyser's run table
    std::vector<uint32_t> RunIndices;  // the component's runs in row order
    uint32_t RunCount = 0;
    uint32_t PixelCount = 0;
    QevPixelList PixelList;  // every pixel, run by run, left to right
    std::vector<BlobPoint> Contour;    // appended to by QevObject::ExtractContour
    // Area, CentroidX, CentroidY, GreyCentroidX, GreyCentroidY, MinX, MinY,
    // Width, Height.
    float Features[9] = {};
};

class QevObject {
public:
    enum class TMode : uint8_t { Bright, Band, Dark };

    QevObject() = default;
    QevObject(const QevObject&) = delete;
    QevObject& operator=(const QevObject&) = delete;

    void SetUpper(unsigned char value) { Upper = value; }
    void SetLower(unsigned char value) { Lower = value; }
    // 1: bright (v > Upper); 3: band (Lower < v < Upper); any other: dark
    // (v < Lower).
    void SetMode(unsigned char mode);
    // 0: four neighbours; 1: eight neighbours; larger values give 0.
    void SetConnectivity(uint16_t n) { Connectivity = n <= 1 ? n : 0; }

    // Replaces all runs, blobs and lists by those of the image. A null image
    // only records the time.
    void Analyze(QevROIBW8* image);
    // The flagged features of the blob at position index of the current
    // list, or of every listed blob for a negative index; an index at or
    // beyond the count does nothing.
    void ComputeFeatures(uint16_t flags, int index);
    // Mode 0 drops listed blobs whose feature is below value, 1 those above;
    // 2 and 3 append, in label order, the unlisted blobs of the analysis whose
    // feature is below (2) or above (3) value. Other modes change nothing.
    void Filter(uint16_t flag, int mode, float value);
    // Orders the current list by the feature: 0 ascending, 1 descending;
    // blobs of equal value keep their order. Other orders change nothing.
    void Sort(int order, uint16_t flag);
    uint32_t GetBlobCount() const { return BlobCount; }
    // The blob at position i of the current list; null beyond it. Valid until
    // the next Analyze.
    QevBlob* GetBlob(uint32_t i);
    // Appends to the blob at position i every pixel of its pixel list that
    // lies in the first or last row or column of the analysed image or has a
    // neighbour (of eight) at 0 there. Expects a binary image.
    void ExtractContour(uint32_t i);

    int32_t GetElapsedMs() const { return ElapsedMs; }
    int32_t GetWidth() const { return Width; }
    int32_t GetHeight() const { return Height; }
    int32_t GetOriginX() const { return OriginX; }
    int32_t GetOriginY() const { return OriginY; }
    const std::vector<QevRun>& GetRuns() const { return RunTable; }

private:
    friend class QevPixelList;
    void ExtractRuns();
    void LabelRuns();
    void BuildBlobs();

    unsigned char Upper = 255;
    unsigned char Lower = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t Connectivity = 0;
    uint32_t BlobCount = 0;
    TMode Mode = TMode::Bright;
    // The tables grow with the images analysed and keep their room from one
    // analysis to the next, so a new analyser costs nothing until it is used.
    std::vector<QevRun> RunTable;
    std::vector<uint32_t> RowFirst;
    std::vector<uint32_t> RowLast;
    std::vector<uint32_t> RowRuns;
    std::vector<int32_t> Parents;  // union-find over the provisional labels
    std::vector<int32_t> BlobOfLabel;
    std::vector<uint64_t> RowBits;    // the object pixels of one row, a bit each
    std::vector<uint64_t> EdgeWords;  // the contour bits of one run's inner columns
    // The grey values of every run's pixels as the analysis read them, run
    // after run, and where each run's values start.
    std::vector<unsigned char> RunGrey;
    std::vector<uint32_t> RunGreyStart;
    std::vector<QevBlob> BlobTable;
    std::vector<uint32_t> CurrentList;
    std::vector<uint32_t> AllList;
    int32_t ElapsedMs = 0;
    int32_t OriginX = 0;
    int32_t OriginY = 0;
    QevROIBW8* Image = nullptr;
};
