// The entity records of a DXF document: POINT, LINE, CIRCLE, ARC, ELLIPSE
// and SPLINE. Each class writes its record exactly as the exchange files
// carry it, reads the group codes it knows from the line pairs of a record,
// scales its lengths, fills itself from the image element of its kind for
// writing and turns itself into one through the part-system matrix for
// reading.
#pragma once

#include "geometry/ImageElement.h"
#include "geometry/Matrix.h"

#include <iosfwd>
#include <memory>
#include <string>

class TDxfPairReader;
struct TDxfPair;

// A point of a drawing as a row vector (x, y, 1) times the part-system
// matrix M; the third coordinate stays z.
TImgPoint DxfMapPoint(const Matrix& m, double x, double y, double z);

class TdxfEntity {
public:
    TdxfEntity() = default;
    TdxfEntity(const TdxfEntity&) = default;
    TdxfEntity& operator=(const TdxfEntity&) = default;
    virtual ~TdxfEntity() = default;

    // Reads the pairs that follow the entity-type pair, up to the pair with
    // group code 0 that starts the next record, which is handed back to the
    // reader. Every record starts from the class's initial values. A number
    // that does not parse, a bound passed or the end of the file inside the
    // record throws EDxfError.
    virtual void ReadGroupCodes(TDxfPairReader& in) = 0;
    // The whole record, entity-type pair included.
    virtual void Write(std::ostream& out) const = 0;
    // Multiplies the lengths (not angles, ratios or parameters).
    virtual void Scale(float factor) = 0;
    // The image element of the entity's kind, expressed through M; the
    // caller owns it.
    virtual std::unique_ptr<TImageElement> MakeImageElement(const Matrix& m) const = 0;
    // False for a record read from a file that describes nothing the
    // program can take (a radius not above 0, a paper-space entity, an
    // extrusion not parallel to Z, ...): it is passed over.
    virtual bool IsUsable() const { return !PaperSpace; }
    // Whether every length, after scaling, is still a finite number.
    virtual bool IsFinite() const = 0;

    int Handle = 0;
    int OwnerHandle = 31;
    std::string Layer = "0";
    // Group 67 = 1: the entity lies in paper space.
    bool PaperSpace = false;
    // The line of the record's entity-type pair when read from a file.
    long long SourceLine = 0;

protected:
    // The common pairs 5, 330, 100 "AcDbEntity" and 8 after the entity-type
    // pair.
    void WriteCommon(std::ostream& out, const char* typeLine, const char* typeName) const;
    // The loop of ReadGroupCodes: every pair up to the next code 0 goes to
    // Accept, which returns false for a code the class does not know.
    void ReadPairs(TDxfPairReader& in);
    // ReadGroupCodes from the class's initial values: the entity starts
    // afresh, keeping only the line its record was found on, and ReadPairs
    // takes the record.
    template <class Entity>
    static void ReadFresh(Entity& entity, TDxfPairReader& in)
    {
        const long long line = entity.SourceLine;
        entity = Entity();
        entity.SourceLine = line;
        entity.ReadPairs(in);
    }
    virtual bool Accept(const TDxfPair& pair) = 0;
    // The value of the pair as a finite real, else EDxfError.
    static double Real(const TDxfPair& pair);
    static int Integer(const TDxfPair& pair);
};

// True when the normal is parallel to the Z axis, either sense.
bool DxfNormalAlongZ(double nx, double ny, double nz);

class TdxfPoint : public TdxfEntity {
public:
    void ReadGroupCodes(TDxfPairReader& in) override;
    void Write(std::ostream& out) const override;
    void Scale(float factor) override;
    std::unique_ptr<TImageElement> MakeImageElement(const Matrix& m) const override;
    bool IsFinite() const override;
    void SetFromImageElement(const TImgPoint& point, int handle);
    void ToImageElement(TImgPoint& point, const Matrix& m) const;

    double X = 0.0, Y = 0.0, Z = 0.0;

protected:
    bool Accept(const TDxfPair& pair) override;
};

class TdxfLine : public TdxfEntity {
public:
    void ReadGroupCodes(TDxfPairReader& in) override;
    void Write(std::ostream& out) const override;
    void Scale(float factor) override;
    std::unique_ptr<TImageElement> MakeImageElement(const Matrix& m) const override;
    bool IsFinite() const override;
    void SetFromImageElement(const TImgLine& line, int handle);
    void ToImageElement(TImgLine& line, const Matrix& m) const;

    double StartX = 0.0, StartY = 0.0, StartZ = 0.0;
    double EndX = 0.0, EndY = 0.0, EndZ = 0.0;

protected:
    bool Accept(const TDxfPair& pair) override;
};

class TdxfCircle : public TdxfEntity {
public:
    void ReadGroupCodes(TDxfPairReader& in) override;
    void Write(std::ostream& out) const override;
    void Scale(float factor) override;
    std::unique_ptr<TImageElement> MakeImageElement(const Matrix& m) const override;
    // A radius above 0 and a normal along Z.
    bool IsUsable() const override;
    bool IsFinite() const override;
    void SetFromImageElement(const TImgCircle& circle, int handle);
    // A normal (0, 0, -1) mirrors the centre's X (and its elevation).
    void ToImageElement(TImgCircle& circle, const Matrix& m) const;

    double CenterX = 0.0, CenterY = 0.0, CenterZ = 0.0;
    double Radius = 0.0;
    double NormalX = 0.0, NormalY = 0.0, NormalZ = 1.0;

protected:
    bool Accept(const TDxfPair& pair) override;
};

class TdxfArc : public TdxfEntity {
public:
    void ReadGroupCodes(TDxfPairReader& in) override;
    void Write(std::ostream& out) const override;
    void Scale(float factor) override;
    std::unique_ptr<TImageElement> MakeImageElement(const Matrix& m) const override;
    bool IsUsable() const override;
    bool IsFinite() const override;
    // Start and end so that the counter-clockwise turn from the start to the
    // end is the image arc's span (within 1e-6 degrees), else exchanged.
    void SetFromImageElement(const TImgArc& arc, int handle);
    // Sweep (end - start) modulo 360 in (0, 360]; the start angle from the
    // mapped start point. A normal (0, 0, -1) mirrors X first: the centre's
    // X negated, angles a -> 180 - a, start and end exchanged.
    void ToImageElement(TImgArc& arc, const Matrix& m) const;

    double CenterX = 0.0, CenterY = 0.0, CenterZ = 0.0;
    double Radius = 0.0;
    double StartAngle = 0.0;  // degrees, counter-clockwise from X
    double EndAngle = 360.0;
    double NormalX = 0.0, NormalY = 0.0, NormalZ = 1.0;

protected:
    bool Accept(const TDxfPair& pair) override;
};

class TdxfEllipse : public TdxfEntity {
public:
    void ReadGroupCodes(TDxfPairReader& in) override;
    void Write(std::ostream& out) const override;
    void Scale(float factor) override;
    std::unique_ptr<TImageElement> MakeImageElement(const Matrix& m) const override;
    // A major axis longer than 0, a ratio in (0, 1], a normal along Z.
    bool IsUsable() const override;
    bool IsFinite() const override;
    // The major axis from the longer of the image ellipse's semi-axes; only
    // meaningful with both above 0.
    void SetFromImageElement(const TImgEllipse& ellipse, int handle);
    void ToImageElement(TImgEllipse& ellipse, const Matrix& m) const;

    double CenterX = 0.0, CenterY = 0.0, CenterZ = 0.0;
    double MajorX = 0.0, MajorY = 0.0, MajorZ = 0.0;  // major-axis end relative to the centre
    double NormalX = 0.0, NormalY = 0.0, NormalZ = 1.0;
    double Ratio = 0.0;  // minor / major
    double StartParameter = 0.0;
    double EndParameter = 6.2831852;

protected:
    bool Accept(const TDxfPair& pair) override;
};

class TdxfSpline : public TdxfEntity {
public:
    // Most points in one list of a record, and most knots or weights.
    static constexpr size_t MaxListSize = 1000000;

    void ReadGroupCodes(TDxfPairReader& in) override;
    void Write(std::ostream& out) const override;
    void Scale(float factor) override;
    std::unique_ptr<TImageElement> MakeImageElement(const Matrix& m) const override;
    // A curve of two points or more and a normal along Z.
    bool IsUsable() const override;
    bool IsFinite() const override;
    // A copy of the image B-spline, whose points are written as fit points
    // when there are two or more, else its curve points when there are two
    // or more, else none.
    void SetFromImageElement(const TImgBSpline& spline, int handle);
    // Whether SetFromImageElement finds points to write for the spline.
    static bool HasPointsToWrite(const TImgBSpline& spline);
    // The image B-spline with every point mapped by M and both tangents
    // mapped as directions.
    void ToImageElement(TImgBSpline& spline, const Matrix& m) const;

    double NormalX = 0.0, NormalY = 0.0, NormalZ = 1.0;
    int Flags = 8;  // planar
    int Degree = 3;
    // Fit points (DefiningPoints), the sampled curve (CurvePoints), control
    // points, knots and both tangents.
    TImgBSpline Image;
    // Weights of the control points as read (group 41); empty for a
    // spline that is not rational.
    std::vector<double> Weights;

protected:
    bool Accept(const TDxfPair& pair) override;

private:
    // Builds the curve of a record just read: from the control points and
    // knots in the record's degree, or through the fit points when there
    // are no control points.
    void BuildCurve();
};
