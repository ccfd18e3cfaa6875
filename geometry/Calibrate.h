// The calibration: turns pixel positions of the camera image into machine
// coordinates (millimetres of the linear scales) and back. A conversion runs
// three stages: the zoom correction about the lens centre (motorised zoom
// only), the mapping model (affine, projective or second order), and the stage
// offset, the current stage position minus the one the mapping refers to. So
// a pixel maps to where that pixel's content lies on the machine now.
#pragma once

#include "geometry/ImageElement.h"
#include "geometry/Matrix.h"
#include "geometry/ZoomStep.h"
#include "platform/vcl/AnsiString.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <iosfwd>

// One stored coefficient set: a model and the five coefficient vectors.
class TCalibrateCoeff {
public:
    TCalibrateCoeff();
    virtual ~TCalibrateCoeff() = default;

    BYTE CalibrateMethod = 0;
    Matrix CoeffLinear;             // 6 x 1
    Matrix CoeffLinearMatrix;       // 8 x 1
    Matrix InverCoeffLinearMatrix;  // 8 x 1
    Matrix CoeffNonLinear;          // 12 x 1
    Matrix InverCoeffNonLinear;     // 12 x 1
};

class TCalibrate {
public:
    // Mapping models held in Method.
    static constexpr BYTE MethodLinear = 0;     // affine, 6 coefficients
    static constexpr BYTE MethodMatrix = 1;     // projective, 8 + 8 inverse
    static constexpr BYTE MethodNonLinear = 2;  // second order, 12 + 12 inverse
    static constexpr int ZoomSteps = 12;
    static constexpr int CoefficientSetCount = 13;

    TCalibrate();
    virtual ~TCalibrate() = default;

    // Machine X and Y of the point from its pixel position; pixel position and
    // Z stay. With the projective model a zero denominator leaves X and Y.
    void ImageToMachine(TImgPoint& point) const;
    void PointsToMachine(PointVector& points) const;
    // Pixel position of the point from its machine X and Y; machine values and
    // Z stay. A degenerate mapping leaves the pixel position as it was.
    void MachineToImage(TImgPoint& point) const;

    // Lengths at the scale of a 100-pixel span along x at the pixel origin.
    double PixelLengthToMachine(double pixels) const;
    double MachineLengthToPixel(double millimetres) const;

    void LineToMachine(TImgLine& line) const;
    void RectToMachine(TImgRect& rect) const;
    void CircleToMachine(TImgCircle& circle) const;
    void EllipseToMachine(TImgEllipse& ellipse) const;
    void ArcToMachine(TImgArc& arc) const;
    void LineToImage(TImgLine& line) const;
    void RectToImage(TImgRect& rect) const;
    void CircleToImage(TImgCircle& circle) const;
    void EllipseToImage(TImgEllipse& ellipse) const;
    void ArcToImage(TImgArc& arc) const;

    // The scale readings (X, Y, Z) every later conversion adds as offset.
    void SetStagePosition(TImgPoint position);
    // From now on the point's pixel maps to the current stage position; the
    // point receives its machine coordinates.
    void SetImageOrigin(TImgPoint& point);
    // The last zoom-step entry with this pulse key becomes the current step;
    // with none the current step stays.
    void SelectZoomStep(int pulseKey);
    // Divides the ratios of steps first to last (1-based) by the divisor;
    // nothing outside 1 <= first <= last <= 12 or with a divisor of 0.
    void ScaleZoomSteps(unsigned first, unsigned last, double divisor);

    // Ends a reference-point calibration: mirrors the pairs' stage positions
    // about the first pair's (so each pair holds where its pixel must map with
    // the stage at the first position), fits the current model, tells the
    // operator "Calibration suceed" or "Calibration fail" and empties the
    // pairs. Only a successful fit ends the calibration (Calibrating cleared).
    void CalibrateFromPoints();
    // Least-squares fits of the model from pairs of pixel position and machine
    // position. Each needs at least 3, 5 or 6 pairs and fails, changing
    // nothing, with fewer or when the pairs do not fix the mapping (all on one
    // line, the same position repeated). A success replaces the model's
    // vectors (projective and second order: forward and inverse) and takes
    // the first pair's X and Y as InitialPoint.
    bool FitAffine(const PointVector& pairs);
    bool FitProjective(const PointVector& pairs);
    bool FitSecondOrder(const PointVector& pairs);
    // The lens centre as the crossing of the line through picks 0 and 2 with
    // the line through picks 1 and 3 of CenterCircles; false, LenCenter
    // unchanged, unless there are exactly four picks and the lines cross.
    bool LensCentreFromFourPoints();
    // Copies the current model and its vectors into set index (0 to 12), or
    // that set's model and vectors into the current ones (then, with
    // bLenCenter, the lens centre becomes the image origin). False, nothing
    // changed, for any other index; recalling also refuses a set whose model
    // is none of the three.
    bool StoreCoefficients(int index);
    bool RecallCoefficients(int index);

    // The calibration record: the model number, that model's vectors and
    // InitialPoint X and Y, one value a line ended by a line feed, numbers in
    // the C locale with the 17 significant digits that read back exactly.
    // False when the stream is not usable or the write fails.
    bool WriteToStream(std::ostream& out) const;
    // Reads a record into the model's vectors and InitialPoint; the current
    // model stays. A record that ends early, holds a value that is not a
    // finite number or names an unknown model is refused whole: false and
    // nothing changed.
    bool ReadFromStream(std::istream& in);
    // The record as a file; a bare name resolves against the program folder.
    // Saving replaces the file atomically (a failed save leaves it as it was).
    // False when the file cannot be written, opened or read.
    bool SaveToFile(const AnsiString& fileName) const;
    bool LoadFromFile(const AnsiString& fileName);

    // While a hold lives, the lengths between pixels and machine units use
    // the scale found when it began, not worked again for every call: for a
    // run of drawing that changes nothing of the calibration (the overlay asks
    // for it several times for each element of a frame). A copy or an
    // assignment of the calibration holds nothing.
    class TScaleHold {
    public:
        explicit TScaleHold(const TCalibrate& calibrate);
        ~TScaleHold();
        TScaleHold(const TScaleHold&) = delete;
        TScaleHold& operator=(const TScaleHold&) = delete;

    private:
        const TCalibrate& calibrate_;
        bool was_;
        double value_;
    };

    PointVector CalibrationPoints;  // pixel position with the stage X, Y where it was seen
    bool Calibrating = false;       // a reference-point calibration is running
    BYTE Method = MethodLinear;
    Matrix CoeffLinear;             // a0 ... a5
    Matrix CoeffLinearMatrix;       // m0 ... m7, pixel to machine
    Matrix InverCoeffLinearMatrix;  // b0 ... b7, machine to pixel
    Matrix CoeffNonLinear;          // c0 ... c11, pixel to machine
    Matrix InverCoeffNonLinear;     // e0 ... e11, machine to pixel
    std::array<TCalibrateCoeff, CoefficientSetCount> CoefficientSets;
    TImgPoint InitialPoint;   // stage X, Y the mapping refers to
    TImgPoint StagePosition;  // latest scale readings X, Y, Z
    bool MotorizedZoom = false;          // apply the zoom correction
    bool RatioCalibrating = false;       // zoom-ratio calibration running
    bool bLenCenter = false;             // the lens centre, not the image centre, is the origin
    bool LensCenterCalibrating = false;  // lens-centre calibration running
    TImgPoint LenCenter;                 // pixel position of the optical centre
    double Rc = 1.0;                     // zoom ratio at which the mapping was calibrated
    double RatioReference1 = 1.0;        // calibration circle radii of the ratio calibration
    double RatioReference2 = 2.0;
    int NumOfZoom = 0;
    TZoomStep CurrentZoomStep{0, 1.0};
    PointVector CenterCircles;  // the four picks of the lens-centre calibration
    std::array<TImgPoint, 6> LenCenterHistory{};  // lens centres of the passes so far
    int LenCenterCount = 0;                        // entries of LenCenterHistory in use
    std::array<TZoomStep, ZoomSteps> ZoomTable{};

private:
    // Rescale a pixel position about the lens centre from the current zoom to
    // the zoom of the calibration, and back.
    void ApplyZoomCorrection(double& u, double& v) const;
    void RemoveZoomCorrection(double& u, double& v) const;
    // The zoom correction runs only with the motorised zoom and no calibration
    // in progress: calibrations see pixels as the camera delivers them.
    bool ZoomCorrectionApplies() const;
    // The model's mapping of a pixel position, without zoom correction or stage
    // offset; false when it has no value there.
    bool MapPixel(double u, double v, double& x, double& y) const;
    // Machine length of the 100-pixel span from (0, 0) to (100, 0).
    double LengthScale() const;
    double WorkLengthScale() const;
    struct THeldScale {
        bool Held = false;
        double Value = 0.0;
        THeldScale() = default;
        THeldScale(const THeldScale&) {}
        THeldScale& operator=(const THeldScale&)
        {
            Held = false;
            return *this;
        }
    };
    mutable THeldScale heldScale_;
};
