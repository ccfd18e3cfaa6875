// The point tool (tool kind 25): one edge point along a search segment.
//
// Two left clicks place the segment's ends (each where the button is
// released); a left press within 4 pixels of an end grabs it, and the grabbed
// end becomes the start of the search. A right release searches the current
// frame along the segment from its start end and takes the edge nearest that
// end, of either polarity.
#pragma once

#include "imaging/MLMeasureTool.h"

class MLPointMeasure final : public MLMeasureTool {
public:
    // Flags of EventFlags (what the last release did) ...
    static constexpr int EvPlaced = 0;
    static constexpr int EvReadyForward = 1;
    static constexpr int EvReadyReversed = 2;
    static constexpr int EvFound = 3;
    static constexpr int EvMissed = 4;
    // ... and of DragFlags (what the last move did).
    static constexpr int DrRubberBand = 0;
    static constexpr int DrFirstEnd = 1;
    static constexpr int DrSecondEnd = 2;
    static constexpr int DrSegment = 3;

    MLPointMeasure() = default;

    void Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor) override;
    void Select() override;
    void MouseDown(int x, int y, BYTE button) override;
    void MouseMove(int x, int y) override;
    // True when a right release found an edge; ResultPoint then holds it.
    bool MouseUp(int x, int y, BYTE button) override;
    void DrawLive() override;
    const TImageElement& Result() const override { return ResultPoint; }
    void GetHandles(MLToolHandles& handles) override;
    bool LayHandles(const MLToolHandles& handles) override;
    // The two end points as last placed or dragged, in pixels and machine
    // coordinates at the current stage position.
    void GetResult(TImgPoint& first, TImgPoint& second);
    // The inverse of GetResult: the two ends at the machine positions of
    // first and second (pixels projected from them now), the search run
    // from the second end when reversed, ready for a right release to
    // search. False without a calibration.
    bool SetHandles(const TImgPoint& first, const TImgPoint& second, bool reversed);

    // The search along the segment; beeps and fills ResultPoint.
    bool Detect();

    TImgPoint ResultPoint;  // the edge found, pixel and machine; all 0 after a miss
    // ClickCount runs from 0 to 2 end points placed.
    int GrabbedEnd = 0;     // 1 the first end, 2 the second
    bool Reversed = false;  // the search runs from the second end to the first
    PointVector EndPoints;  // the segment's ends in placing order

private:
    void Reset();
    // Pixel distances of (x, y) from the two ends as they were last placed.
    double DistanceToEnd(int index, int x, int y) const;
    void DrawArrowBetween(const TImgPoint& foot, const TImgPoint& toward) const;
};
