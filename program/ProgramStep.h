// One step of the measuring program: what kind of step it is (the op code),
// the machine state when it was recorded, the parameters its tool needs, the
// document elements it was built from and copies of the elements it
// produced.
#pragma once

#include "geometry/ImageElement.h"
#include "geometry/Point2D.h"
#include "geometry/ZoomStep.h"
#include "platform/vcl/Types.h"
#include "program/StepCodes.h"

#include <cstdint>
#include <memory>
#include <vector>

// One point of one document element.
struct TObjectPointTable {
    int32_t ElementIndex = 0;   // 0-based index into the document's element list
    int32_t PointSelector = 0;  // which point of the element (TAutoInspection::GetReferencedPoint)
};

// How a fundamental-point pan step moves the part system.
struct TPanMode {
    uint8_t Translate = 0;
    uint8_t Rotate = 0;
    uint8_t Both = 0;
    double Angle = 0.0;
};

struct TPanOffsets {
    double X = 0.0;
    double Y = 0.0;
    double Angle = 0.0;
};

// The object a call-out step names and its image point.
struct TCallOutObject {
    int32_t ObjectIndex = 0;
    TImgPoint Point;
    uint8_t Flag = 0;
};

class TCircle;
class TElement;
class TLine;
class TSpcStatistic;

// The step's SPC item and its typed line and circle, kept in one block of
// their own so that the step's header needs none of their classes. A copy
// copies the block's values, an assignment assigns them: to its user the
// record holds the three by value, each a reference to its own block.
class TStepValueBlock {
public:
    TStepValueBlock();
    TStepValueBlock(const TStepValueBlock& other);
    TStepValueBlock& operator=(const TStepValueBlock& other);
    ~TStepValueBlock();

private:
    struct TValues;
    std::unique_ptr<TValues> Values;  // before the references bound to it

public:
    TSpcStatistic& SpcItem;
    TLine& ManualLine;
    TCircle& ManualCircle;
};

class TAutoMethodInspection : public TStepValueBlock {
public:
    // Every field at its default; no references, no copies.
    TAutoMethodInspection() = default;
    // Field by field; the element copies are shared with the source.
    TAutoMethodInspection(const TAutoMethodInspection&) = default;
    TAutoMethodInspection& operator=(const TAutoMethodInspection&) = default;
    ~TAutoMethodInspection() = default;

    // Readies the record for the next step: op code, stage position, scale,
    // caliper window and the values after it, the references and the copy
    // holds cleared. The copies themselves live on in every step that still
    // holds them; every other field keeps its value.
    void Reset();

    uint16_t OpCode = OpNone;
    uint8_t CallOutKind = CallOutCoordinateChoice;  // OpCallOut: a TCallOutKind
    TRect PixelRect;
    double StageX = 0.0;
    double StageY = 0.0;
    double StageZ = 0.0;
    double Scale = 1.0;
    TImgPoint ImagePoint1;
    TImgPoint ImagePoint2;
    int32_t CaliperWindow[8] = {};
    // Cleared with the caliper window, read by nothing.
    double CaliperReal[3] = {};
    float CaliperShort[2] = {};
    uint8_t CaliperFlag = 0;
    double FundamentalDirection = 0.0;
    std::vector<TObjectPointTable> ReferencedPoints;
    double PointX = 0.0;
    double PointY = 0.0;
    TImgLine ImageLine;
    int32_t ClickX = 0;
    int32_t ClickY = 0;
    int32_t DetectPixels = 5;
    // SpcItem, the step's output item, is held by TStepValueBlock.
    int32_t SpcIndex = -1;
    uint8_t NamedStepFound = 0;
    TPanMode PanMode;
    int32_t CoordinateSystemNumber = -1;
    int32_t LampLevels[5] = {};
    uint8_t LampFlag = 0;
    // The light panel at recording, which the run puts back before the
    // step: the control type (0 manual, 1 automatic), the brightness bar's
    // position (0 for a step recorded without a panel: nothing is put
    // back) and whether the on buttons of LED01, LED11, LED21, LED31 and
    // LED41 were shown.
    uint8_t LampMode = 0;
    int32_t LampPosition = 0;
    bool LampOn[5] = {};
    uint8_t FundamentalOption = 0;
    TPanOffsets PanOffsets;
    // Kept and copied with the step; nothing reads them.
    TPoint WindowSizeA{290, 210};
    TPoint WindowSizeB{350, 270};
    double KeptReal1 = 12.0;
    double KeptReal2 = 0.1;
    int32_t KeptInt = 60;
    uint8_t KeptFlag = 1;
    int32_t KeptValue = 0;
    TPoint KeptPoint{0, 0};
    TZoomStep ZoomSetting{0, 0.0};
    TImgPoint ImagePoints1[5];
    // Ops 10 to 16: the first holds the middle of the measured feature.
    TImgPoint ImagePoints2[5];
    int32_t ToolParameter1 = 0;
    int32_t ToolParameter2 = 0;
    int32_t ToolParameter3 = 0;
    uint8_t ToolFlag = 0;
    // The typed point; the typed line and circle (ManualLine, ManualCircle)
    // are held by TStepValueBlock.
    TPoint2D ManualPoint;
    int32_t ToolObjectId = 0;
    int32_t ElementIndex = -1;
    int32_t ToolVariant = 1;  // ops 38 and 41: the tool's variant number
    uint8_t Copy1Valid = 0;
    std::shared_ptr<TElement> Copy1;
    uint8_t Copy2Valid = 0;
    std::shared_ptr<TElement> Copy2;
    TCallOutObject CallOutObject;
    TImgPoint MatchPoints[6];  // op 1022: the first two; op 1023: the last four
    uint8_t PointLineFlag = 0;  // op 40: set by the point-to-line tool
    int32_t AngleQuadrant = 0;
    uint8_t BuildCoordinateSystem = 0;
};
