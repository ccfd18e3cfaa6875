// Image elements: the features the gauging engine finds in the camera image
// (points, lines, circles, arcs, ellipses, point groups, regression lines,
// B-splines, rectangles). Each holds its geometry in pixels and, once the
// calibration has converted it, in machine coordinates. They are plain values:
// copied by value into result lists, document scratch members and each other.
#pragma once

#include "platform/vcl/AnsiString.h"

#include <array>
#include <iosfwd>
#include <memory>
#include <vector>

class TImageElement {
public:
    TImageElement() = default;
    explicit TImageElement(const char* typeName) : TypeName(typeName) {}
    TImageElement(const TImageElement&) = default;
    TImageElement& operator=(const TImageElement&) = default;
    // Virtual so that an element made by CreateNew can be deleted through the
    // base pointer it is handed out as.
    virtual ~TImageElement() = default;

    // Text record, one value per line in the stream's number format. Numbers
    // always go in the C locale; the caller sets the precision.
    virtual void WriteToStream(std::ostream& out) const = 0;
    // Reads the record written by WriteToStream. A damaged record (a value
    // that is not a whole finite number, a cut record) sets the stream's fail
    // state; values not yet read keep what they held.
    virtual void ReadFromStream(std::istream& in) = 0;
    virtual AnsiString GetTypeName() const = 0;
    // A new default element of the same class; the caller owns it.
    virtual std::unique_ptr<TImageElement> CreateNew() const = 0;

    AnsiString TypeName;
    // Selected on the image: copied from the element an image element is built
    // from, carried by copies.
    bool State = false;
};

// Final: the lists of points that every search fills and clears destroy
// their points without a call through the table.
class TImgPoint final : public TImageElement {
public:
    TImgPoint() : TImageElement("Point") {}
    TImgPoint(double pixelX, double pixelY) : TImageElement("Point"), PixelX(pixelX), PixelY(pixelY) {}

    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    AnsiString GetTypeName() const override { return TypeName; }
    std::unique_ptr<TImageElement> CreateNew() const override { return std::make_unique<TImgPoint>(); }

    // Sum of all five coordinates; a fresh point (not selected).
    friend TImgPoint operator+(const TImgPoint& a, const TImgPoint& b);
    // All five coordinates divided; by 0 gives the zero point, not selected.
    friend TImgPoint operator/(const TImgPoint& p, double divisor);
    // Same place on the machine: machine X and Y equal exactly.
    friend bool operator==(const TImgPoint& a, const TImgPoint& b) { return a.X == b.X && a.Y == b.Y; }

    double PixelX = 0.0;  // image column, not rounded
    double PixelY = 0.0;  // image row from the top, not rounded
    double X = 0.0;       // machine X, millimetres
    double Y = 0.0;       // machine Y, millimetres
    double Z = 0.0;       // third machine coordinate, carried unchanged
};

using PointVector = std::vector<TImgPoint>;

// Distance of the machine positions of two image points.
double ImgPointDistance(const TImgPoint& a, const TImgPoint& b);

class TImgLine : public TImageElement {
public:
    TImgLine() : TImageElement("Line") {}

    // The mid point is neither written nor read.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    AnsiString GetTypeName() const override { return TypeName; }
    std::unique_ptr<TImageElement> CreateNew() const override { return std::make_unique<TImgLine>(); }

    TImgPoint Start;
    TImgPoint End;
    TImgPoint Mid;
    double Length = 0.0;         // start to end, machine units
    double MeanDeviation = 0.0;  // mean distance of the edge points from the line
    double MaxDeviation = 0.0;   // largest distance of an edge point from the line
    double MinDeviation = 0.0;   // smallest distance of an edge point from the line
};

class TImgCircle : public TImageElement {
public:
    TImgCircle() : TImageElement("Circle") {}

    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    AnsiString GetTypeName() const override { return TypeName; }
    std::unique_ptr<TImageElement> CreateNew() const override { return std::make_unique<TImgCircle>(); }

    TImgPoint Centre;
    double Radius = 0.0;       // machine units
    double Diameter = 0.0;
    double Area = 0.0;
    double MaxDistance = 0.0;  // largest distance of an edge point from the centre
    double MinDistance = 0.0;  // smallest distance of an edge point from the centre
    double Deviation = 0.0;    // roundness: MaxDistance - MinDistance
    double PixelRadius = 0.0;
};

// Arcs, ellipses, regression lines, B-splines and rectangles have an empty
// text record: writing writes nothing and reading reads nothing.
class TImgArc : public TImageElement {
public:
    TImgArc() : TImageElement("Arc") {}

    void WriteToStream(std::ostream&) const override {}
    void ReadFromStream(std::istream&) override {}
    AnsiString GetTypeName() const override { return TypeName; }
    std::unique_ptr<TImageElement> CreateNew() const override { return std::make_unique<TImgArc>(); }

    TImgPoint Centre;
    TImgPoint Point1;  // one end of the arc
    TImgPoint Point2;  // the other end
    TImgPoint Point3;  // a point on the arc between them
    double Radius = 0.0;
    double Diameter = 0.0;
    double ArcLength = 0.0;  // Span in radians times Radius
    double PixelRadius = 0.0;
    double StartAngle = 0.0;  // degrees
    double EndAngle = 0.0;    // degrees
    double Span = 0.0;        // degrees swept from StartAngle to EndAngle
};

class TImgEllipse : public TImageElement {
public:
    TImgEllipse() : TImageElement("Ellipse") {}

    void WriteToStream(std::ostream&) const override {}
    void ReadFromStream(std::istream&) override {}
    AnsiString GetTypeName() const override { return TypeName; }
    std::unique_ptr<TImageElement> CreateNew() const override { return std::make_unique<TImgEllipse>(); }

    TImgPoint Centre;
    TImgPoint FrameCentre;  // the centre in the frame turned by Angle
    // End of axis A (plus side), of axis A (minus side), of axis B (plus
    // side), of axis B (minus side).
    std::array<TImgPoint, 4> AxisPoints;
    double Area = 0.0;
    // The semi-axis along Angle and the one across it, machine units; either
    // may be the larger.
    double SemiAxisA = 0.0;
    double SemiAxisB = 0.0;
    double FocalDistance = 0.0;
    double Angle = 0.0;  // radians
    double PixelSemiAxisA = 0.0;
    double PixelSemiAxisB = 0.0;
    double PixelFocalDistance = 0.0;
};

class TImgPointGroup : public TImageElement {
public:
    TImgPointGroup() : TImageElement("PointGroup") {}

    // The count, then every point's record. Reading appends to the points
    // already held, and only once the whole record was read: a count that is
    // not a whole number from 0 to MaxRecordPoints, or a damaged or missing
    // point, fails the stream and appends nothing.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;
    AnsiString GetTypeName() const override { return TypeName; }
    std::unique_ptr<TImageElement> CreateNew() const override { return std::make_unique<TImgPointGroup>(); }

    // Largest point count a record may announce.
    static constexpr long long MaxRecordPoints = 1000000;

    PointVector Points;
};

class TImgRegressionLine : public TImageElement {
public:
    TImgRegressionLine() : TImageElement("RegressionLine") {}

    void WriteToStream(std::ostream&) const override {}
    void ReadFromStream(std::istream&) override {}
    AnsiString GetTypeName() const override { return TypeName; }
    std::unique_ptr<TImageElement> CreateNew() const override { return std::make_unique<TImgRegressionLine>(); }

    TImgLine Line;       // the fitted line
    PointVector Points;  // the points it was fitted to
};

class TImgBSpline : public TImageElement {
public:
    TImgBSpline() : TImageElement("BSpline") {}

    void WriteToStream(std::ostream&) const override {}
    void ReadFromStream(std::istream&) override {}
    AnsiString GetTypeName() const override { return TypeName; }
    std::unique_ptr<TImageElement> CreateNew() const override { return std::make_unique<TImgBSpline>(); }

    PointVector DefiningPoints;       // the points the spline passes through
    PointVector CurvePoints;          // the sampled curve, joined as a polyline
    PointVector SplineControlPoints;  // control points of a spline read from a drawing
    std::vector<double> Knots;        // knot values of that spline
    TImgPoint StartTangent;
    TImgPoint EndTangent;
};

class TImgRect : public TImageElement {
public:
    TImgRect() : TImageElement("Rectangle") {}

    void WriteToStream(std::ostream&) const override {}
    void ReadFromStream(std::istream&) override {}
    AnsiString GetTypeName() const override { return TypeName; }
    std::unique_ptr<TImageElement> CreateNew() const override { return std::make_unique<TImgRect>(); }

    std::array<TImgPoint, 5> FitPoints;  // the edge points the rectangle was found from
    std::array<TImgPoint, 4> Corners;    // in outline order
    TImgPoint CenterPoint;
    double Height = 0.0;  // pixels, millimetres once converted
    double Width = 0.0;
};
