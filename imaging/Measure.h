// The gauging engine of the interactive image measuring: the images it works
// on (the grey frame, its unbinarised copy, the polygon mask and the region
// over the measuring window), the caliper, the result lists of every tool,
// the tool settings, and the operations that prepare a run (measuring window,
// binarisation), run the tool of the current kind and fit what the tools
// found (lines, circles, arcs, rectangles; automatic grey thresholds).
//
// Everything runs on the main thread and nothing here is re-entrant: a run
// ends before the next SetWindow, BinarizeWindow or RunTool starts.
//
// Pixel coordinates are those of the camera frame (x along a row, y rows from
// the top); window coordinates are pixel coordinates relative to WindowMin.
// The fits sound 1000 Hz for 50 ms on success and 700 Hz on failure.
#pragma once

#include "geometry/Calibrate.h"
#include "geometry/ImageElement.h"
#include "imaging/ImageToolKinds.h"
#include "imaging/QevImage.h"
#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"
#include "imaging/QevMeasure.h"
#include "imaging/QevROI.h"
#include "platform/vcl/Types.h"
#include "platform/win/Gdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MLArcMeasure;
class MLCircleMeasure;
class MLEdgePointMeasure;
class MLEllipseMeasure;
class MLLineMeasure;
class MLMeasureTool;
class MLPointGroupMeasure;
class MLPointMeasure;
class QevBlob;
class QevObject;

// The grey-level histogram of a region.
struct TGreyHistogram {
    int32_t Total = 0;     // pixels counted
    int32_t Bins[256] = {};  // pixels of each grey level
};

class TMeasure {
public:
    TMeasure();
    virtual ~TMeasure();
    TMeasure(const TMeasure&) = delete;
    TMeasure& operator=(const TMeasure&) = delete;

    // ---- Measuring window, binarisation and the tool run ----

    // Orders the corners into WindowMin and WindowMax, limits them to the
    // size of GrayCopy and keeps them as given in RawCorner1 and RawCorner2.
    void SetWindow(TPoint first, TPoint second);
    // Converts the frame into WorkImage and GrayCopy, limits the window to the
    // frame, places WindowRoi over it and, with BinarizeMode set, binarises
    // the window at the chosen threshold (inverted on request).
    void BinarizeWindow(const QevImageC24& frame, bool invert);
    // The same for a grey image the caller prepared; the window is not set
    // again and not widened, except that a window stored for an image of
    // another size is limited to this one from its stored corners.
    void BinarizeImage(const QevImageBW8& grey, bool invert);
    // MaskImage becomes a copy of the image (polygon-window mode).
    void CopyBinaryImage(const QevImageBW8& mask);
    // Runs the tool of ToolKind (its alternate variant for the kinds that have
    // one while AlternateVariant is set). Kinds without a tool do nothing.
    void RunTool();

    // ---- Settings and mouse state ----

    void SetToolOption(int32_t value) { ThresholdMethod = value; }
    // Each coordinate truncated toward zero.
    void SetObjectPoint(double x, double y);
    TPoint GetObjectPoint() const { return ObjectPoint; }
    void BeginDrag(int x, int y);
    void EndDrag() { Dragging = false; }
    // Hands the position to the interactive tool of kinds 25 to 31 while one
    // is active; nothing otherwise.
    void MouseMove(int x, int y);
    // The interactive tool of a kind, 25 to 31, or null for any other kind:
    // the one place that maps a kind to its tool.
    MLMeasureTool* GaugingTool(int kind);
    // The seven interactive tools in the order of their kinds.
    std::array<MLMeasureTool*, 7> GaugingTools();

    // ---- Rectangle edge tools ----

    // Kind 1: every outline pixel of the window as a point, in pixels.
    void PointInRectangle();
    // Kind 2: one fitted line per outline, largest outline first; one beep
    // per outline.
    void LineInRectangle();
    // Kind 2 with AlternateVariant: collects the refined edge points of the
    // largest outline while CollectPoints is set, fits one line to all of them
    // otherwise.
    void LineInRectangleAccumulate();
    // Kind 5 with AlternateVariant: collects the outline points of the largest
    // outline while CollectPoints is set, fits one circle otherwise.
    void CircleInRectangleAccumulate();

    // ---- Shared operations of the window tools ----

    // Least-squares line through the machine positions, end points in machine
    // and pixel coordinates, deviations. The tolerance does not enter.
    bool FitLine(const PointVector& points, TImgLine& line, double tolerance);
    // The same, end points in machine coordinates only, the start being the
    // end nearer the list's first point.
    bool FitLineNoPixels(const PointVector& points, TImgLine& line, double tolerance);
    // Finds the outline pieces of the binarised window: the outlines of the
    // window's objects of at least MinObjectArea pixels (those with more than
    // 50 outline pixels, without the window's outermost rows and columns) are
    // drawn into the outline image, whose pieces of at least 5 pixels stay in
    // the analyser, largest first; count is their number.
    void ExtractWindowOutlines(QevImage& operation, QevObject& blobs, QevImageBW8& outline, int32_t& count,
                               bool useStoredThreshold, bool clearList);
    void ExtractWindowOutlinesForPoint(QevImage& operation, QevObject& blobs, QevImageBW8& outline, int32_t& count,
                                       bool useStoredThreshold, bool clearList);
    // The circle fit of the circle results (centre in machine coordinates,
    // radius, diameter; pixel values left to the caller) and of the arc
    // results (also completes AutoArc). skipPrecheck leaves out the test of
    // the spread of the point distances before the outlier rejection.
    bool FitCircle(const PointVector& points, TImgCircle& circle, double tolerance, bool skipPrecheck = true);
    bool FitArcCircle(const PointVector& points, TImgCircle& circle, double tolerance, bool skipPrecheck = true);
    // Direction of (dx, dy) in radians in [0, 2 pi), with pi taken as
    // 3.1415927; not a number for (0, 0).
    double DirectionAngle(double dx, double dy);
    // Moves the point's pixel position onto the strongest edge of WorkImage
    // within r pixels (calipers through every column and row of the box);
    // false, and the point unchanged, when there is none.
    bool RefineEdgePoint(TImgPoint& point, int r);

    // ---- Object tools (the object under the seed point WindowMin) ----

    // Binarises WorkImage so that the seed point's side is white, finds the
    // object of at least MinObjectArea pixels under the seed point and paints
    // its outline (without the image's two outermost rows and columns) into
    // the outline image, whose pieces stay in the analyser, largest first.
    // label: 0 when no object lies under the seed point, else its index + 1;
    // count: the number of outline pieces (written only for a label).
    void ExtractSeedObject(QevImageBW8& outline, QevObject& blobs, int32_t& label, int32_t& count,
                           bool clearEdgePoints, bool clearPointResults, bool withCentroids);
    // Kind 7: every outline pixel of the object, piece after piece, in pixels.
    void ObjectOfPoint();
    // Kind 8: a line fitted to the refined outer outline.
    void ObjectOfLine();
    // Kind 8 with AlternateVariant: collects the outer outline's pixels while
    // CollectPoints is set, fits one line to all of them otherwise.
    void ObjectOfLineAccumulate();
    // Kind 9 with AlternateVariant: the same with a circle.
    void ObjectOfCircleAccumulate();
    // Kind 10: an ellipse fitted to the refined outer outline.
    void ObjectOfEllipse();
    // Kind 9: a circle fitted to the refined outer outline.
    void MeasureObjectCircle();
    // Kind 11: the centroid of the object's outer outline pixels.
    void MeasureObjectCentroid();
    // Kind 10 with AlternateVariant: collects the outer outline's pixels
    // (and sets the window around the object) while CollectPoints is set,
    // fits one ellipse to all of them otherwise.
    void AccumulateEllipseOfObject();

    // ---- Window tools of arcs, circles and ellipses ----

    // Kind 3: one arc per outline of more than 50 pixels, largest first.
    void ArcInRectangle();
    // Kind 5: one circle per outline, in rows of decreasing Y, each row by
    // increasing X.
    void MeasureCirclesInWindow();
    // Kind 6: the ellipse of the window's largest outline.
    void MeasureEllipseInRectangle();
    // Kind 6 with AlternateVariant: collects the largest outline's pixels
    // while CollectPoints is set, fits one ellipse otherwise.
    void AccumulateEllipseInRectangle();

    // ---- Automatic tools ----

    // The strongest edge in the box of DetectPixels about DragPoint becomes
    // AutoPoint; with accumulate it is appended to AutoPoints.
    bool FindAutoPoint(bool accumulate);
    bool AutoMeasurePoint() { return FindAutoPoint(false); }     // kind 19
    bool AutoMeasurePointEx() { return FindAutoPoint(true); }
    bool AutoMeasureLine();     // kind 20
    bool AutoMeasureCircle();   // kind 21
    bool MeasureRectangle();    // kind 22
    bool AutoMeasureEllipse();  // kind 23
    bool AutoMeasureArc();      // kind 24
    // Fits of CollectedPoints (emptied afterwards); no result list changes.
    bool FitLineToEdgePoints();
    bool FitCircleToEdgePoints();
    bool FitArcToEdgePoints();

    // ---- Ellipse fit ----

    // Least-squares conic through the machine positions (converted from the
    // pixel positions in place first unless inMachine), reduced to centre,
    // axes and angle; SemiAxisA lies along Angle, in (-pi/4, pi/4), and
    // either axis may be the larger. A conic that is a circle goes through
    // the plain circle fit into MeasuredCircle.
    bool FitEllipse(PointVector& points, TImgEllipse& ellipse, bool inMachine);
    bool FitEllipsePixels(PointVector& points, TImgEllipse& ellipse) { return FitEllipse(points, ellipse, false); }
    bool FitEllipseMachine(PointVector& points, TImgEllipse& ellipse) { return FitEllipse(points, ellipse, true); }

    // ---- Circle, arc and rectangle fits ----

    // Circle through the pixel positions, then converted (fit method 3).
    bool FitCirclePixelPlain(const PointVector& points, TImgCircle& circle);
    // Circle through the machine positions, refused when the points spread
    // too far from it (fit method 0).
    bool FitCircleMachineChecked(const PointVector& points, TImgCircle& circle, double tolerance);
    // FitCircleTwoPass for the circle tools (fit methods 1 and 2).
    bool FitCircleFiltered(const PointVector& points, TImgCircle& circle, double tolerance, bool skipPrecheck);
    // Fit, rejection of the points that lie tolerance or more off the first
    // circle (relative to its radius for toolFit, in whole machine units
    // otherwise), fit of the points kept. Exactly one of toolFit, plainFit
    // and arcFit is set.
    bool FitCircleTwoPass(const PointVector& points, TImgCircle& circle, double tolerance, bool skipPrecheck,
                          bool toolFit, bool plainFit, bool arcFit);
    // How FitCircleWholeUnits judges the spread of the first circle: not at
    // all, by the mean whole-unit deviation of the distances from their mean,
    // or by that mean relative to the mean distance.
    enum class TSpreadTest : uint8_t { None, MeanWhole, RelativeToMean };
    // Circle core in machine units, without beeps: fit of all points, the
    // spread test, rejection of the points whose whole-unit deviation from
    // the first radius (divided by that radius with relativeRejection)
    // reaches threshold, fit of the points kept. Writes the centre's machine
    // X and Y, radius and diameter, then, for a radius in (0, 10 000 000],
    // the statistics over all points and the area. Fails with fewer than 3
    // points, a singular system, a squared radius of 0 or less, fewer than
    // 3 points kept or a radius outside that range.
    static bool FitCircleWholeUnits(const PointVector& points, TImgCircle& circle, double threshold, TSpreadTest spread,
                                    bool relativeRejection);
    // The arc of the circle through the first, second and last point: the
    // three projected onto the circle, start and end swapped when the three
    // run clockwise, angles in degrees counter-clockwise from start to end
    // (sweep in (0, 360]), arc length; the centre copied from the circle.
    void BuildArc(const PointVector& points, const TImgCircle& circle, TImgArc& arc);
    // The same on the pixel positions, with the relative rejection.
    bool FitCircleTwoPassPixels(const PointVector& points, TImgCircle& circle, double tolerance);
    // Rectangle from five edge points: P0, P1 on one side, P2 on the next,
    // P3 opposite P0 P1, P4 opposite P2. Does not beep.
    bool RectangleFromPoints(const PointVector& points, TImgRect& rect);
    void LineThroughPoints(const TImgPoint& a, const TImgPoint& b, double& slope, double& intercept);
    void PerpendicularThrough(const TImgPoint& point, double& slope, double& intercept, double crossedSlope);
    void IntersectLines(double slope1, double intercept1, double slope2, double intercept2, TImgPoint& point);
    void GetPointPixel(double& x, double& y, const PointVector& points, size_t index);
    void GetPointMachine(double& x, double& y, const PointVector& points, size_t index);
    // True when a*d - c*b < 0.
    bool IsClockwise(double a, double b, double c, double d);
    // The point on the ray from the centre through the point at the radius
    // (machine coordinates; everything else 0).
    TImgPoint ProjectOntoCircle(TImgPoint centre, TImgPoint point, double radius);

    // ---- Grey histogram and automatic thresholds ----

    // Counts the region's grey levels into the record (a null region leaves
    // it as it was) and, with draw set, draws it as blue bars on white into
    // the device context. Returns the elapsed milliseconds.
    uint32_t GreyHistogram(QevROIBW8* region, TGreyHistogram* histogram, bool draw, HDC dc);
    // Iterative intermeans (threshold method -1).
    int ThresholdIterative(QevROIBW8* region);
    // Largest between-class variance (method -2).
    int ThresholdOtsu(QevROIBW8* region);
    // A falling point of the smoothed histogram far from the one before
    // (method -3).
    int ThresholdPeakSpacing(QevROIBW8* region);
    // Largest two-class entropy (method -4).
    int ThresholdEntropy(QevROIBW8* region);
    // Grey value = (blue + green + red) / 3, truncated.
    void CopyColourToGrey(const QevROIC24& source, QevImageBW8& target);

    // ---- Members (all public: callers set the settings and read results) ----

    TCalibrate* Calibrate = nullptr;  // borrowed; set by the owner before any run
    QevROIBW8 WindowRoi;              // region of WorkImage over the measuring window
    QevImageBW8 WorkImage;            // grey frame; binarised in the window by a run
    QevImageBW8 GrayCopy;             // the grey frame as converted; its size limits the window
    QevImageBW8 MaskImage;            // mask of the polygon window
    QevMeasure Gauge;                 // caliper of the edge refinement and the automatic tools
    std::vector<TImgCircle> CircleResults;
    PointVector PointResults;  // points of kinds 1 and 7, pixel coordinates
    std::vector<TImgArc> ArcResults;
    std::vector<TImgEllipse> EllipseResults;
    std::vector<TImgRegressionLine> LineResults;
    PointVector CollectedPoints;  // gathered by the alternate variants, machine coordinates
    std::vector<TImgRect> RectResults;
    TImgLine FittedLine;
    TImgCircle FittedCircle;
    TImgEllipse AccumulatedEllipse;
    TImgPoint CentroidPoint;
    TImgArc AutoArc;
    TPoint ObjectPoint;
    TImgCircle MeasuredCircle;
    TImgRect FittedRect;
    TImgEllipse FittedEllipse;
    bool AutoMode = false;       // an automatic tool (kinds 19 to 24) is selected
    bool BinarizeMode = false;   // a rectangle or object tool (kinds 1 to 11) is selected
    bool UseMask = false;        // polygon window: outlines only where MaskImage is non-zero
    int8_t ToolKind = NoImageToolKind;
    int32_t ThresholdMethod = -1;  // -1 to -4: automatic methods; otherwise the threshold
    float MinObjectArea = 20.0f;
    double FitTolerance = 10.0;
    bool AlternateVariant = false;
    bool CollectPoints = false;  // alternate variants: collect (set) or fit (clear)
    int32_t SampleStep = 2;
    uint8_t ArcFitMethod = 1;
    int32_t Threshold = 128;  // threshold of the last binarisation
    TPoint WindowMin;
    TPoint WindowMax;
    TPoint RawCorner1;
    TPoint RawCorner2;
    bool Dragging = false;
    int32_t DetectPixels = 8;
    TPoint DragPoint;
    bool ShowDetectArea = false;
    PointVector AutoPoints;
    TImgPoint AutoPoint;
    // The interactive tools, kinds 25 to 31 (GaugingTool maps a kind to its tool).
private:
    // The seven gauging tools live in one block made and destroyed at this
    // place of the member order; the members below are references to them,
    // so that this header needs none of the tool classes.
    struct TToolBlock;
    std::unique_ptr<TToolBlock> ToolBlock;

public:
    MLPointMeasure& PointTool;
    MLLineMeasure& LineTool;
    MLCircleMeasure& CircleTool;
    MLArcMeasure& ArcTool;
    MLEllipseMeasure& EllipseTool;
    MLPointGroupMeasure& PointGroupTool;
    MLEdgePointMeasure& EdgePointTool;
    bool MlToolActive = false;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    PointVector EdgePoints;  // refined edge points of the current run
    bool GaugeOption1 = true;  // rising edges for the edge refinement
    bool GaugeOption2 = true;  // falling edges

private:
    // The circle fit of the window and object circle tools by ArcFitMethod,
    // into MeasuredCircle.
    bool FitCircleByMethod();
    // The boundary pixels of the piece off the image frame, refined with
    // half-size 2 and converted, into EdgePoints.
    void RefineOutline(const QevBlob& piece);
    // The fitting step shared by the collecting circle variants: one circle
    // through CollectedPoints as the only circle result; the list is emptied.
    void FitCollectedCircle();
    // The strongest edge of WorkImage on the calipers through the columns
    // and rows of the box of half-size r about (x, y), kept inside a
    // width x height image, with the caliper's settings as they stand.
    bool StrongestEdge(double x, double y, int r, int width, int height, QevPeak& best);
    // The fitting step shared by the accumulating ellipse variants.
    void FitAccumulatedEllipse();
    // Whether the pixel lies in the outermost two rows or columns of WorkImage.
    bool IsImageFrame(int x, int y) const;
    // Places WindowRoi over the window (the whole image for an empty window
    // and for kind 9).
    void PlaceWindowRoi();
    // The threshold of ThresholdMethod over WindowRoi, limited to 20 .. 230.
    int ChooseThreshold(bool automatic);
    void BinarizeWindowRoi(int threshold, bool invert);
    // Whether a window position lies on the window's outermost rows or
    // columns.
    bool IsBorderPixel(double x, double y) const;
    // Appends the point unless a point of the same machine position is there.
    static void AddUnique(PointVector& points, const TImgPoint& point);
    // The collecting variants' step: the outline pixels of the window's
    // largest object, off the window's border, added to CollectedPoints in
    // machine coordinates; with refine each is first moved to its refined
    // edge, and dropped where there is none. Outlines of 50 pixels or fewer
    // add nothing.
    void CollectLargestOutline(bool refine);
};
