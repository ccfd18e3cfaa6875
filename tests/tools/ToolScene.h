// What the measuring-tool tests stand on: a 640 x 480 colour frame painted
// with known geometry, the live view the tools draw on, and a calibration of
// 1/64 mm a pixel with machine Y running up the image. The scale is a power
// of two so that a pixel position taken to the machine and back comes out
// exactly, and distances of integer positions compare exactly.
#pragma once

#include "support/CanvasCallLog.h"

#include "geometry/Calibrate.h"
#include "geometry/ImageElement.h"
#include "imaging/MLMeasureTool.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tooltest {

inline constexpr int FrameWidth = 640;
inline constexpr int FrameHeight = 480;
inline constexpr double MmPerPixel = 1.0 / 64.0;
inline constexpr double OriginX = 2.0;  // machine X of pixel column 0
inline constexpr double OriginY = 8.0;  // machine Y of pixel row 0
inline constexpr int Bright = 200;
inline constexpr int Dark = 40;
inline constexpr double Pi = 3.14159265358979323846;

// Signed distance from the boundary of the dark region in pixels: negative
// inside it. Pixel (i, j) is the square of side 1 about the point (i, j).
using TShape = std::function<double(double x, double y)>;

inline TShape Disc(double cx, double cy, double r)
{
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

// Dark on the side of the line through (px, py) that the normal (cos a,
// sin a) points away from, a in degrees.
inline TShape HalfPlane(double px, double py, double normalDegrees)
{
    const double a = normalDegrees * Pi / 180.0;
    const double nx = std::cos(a), ny = std::sin(a);
    return [=](double x, double y) { return (x - px) * nx + (y - py) * ny; };
}

// Dark where any of the shapes is dark.
inline TShape Union(std::vector<TShape> shapes)
{
    return [shapes](double x, double y) {
        double d = 1e9;
        for (const TShape& s : shapes) d = std::min(d, s(x, y));
        return d;
    };
}

// Dark outside the shape, bright inside.
inline TShape Inverse(TShape shape)
{
    return [shape](double x, double y) { return -shape(x, y); };
}

inline void SetPixel(QevImageC24& frame, int x, int y, int grey)
{
    unsigned char* p = frame.PixelAddress(x, y);
    p[0] = p[1] = p[2] = static_cast<unsigned char>(grey);
}

// Paints the shape dark on bright with area-weighted edge pixels, as a
// camera sees a sharp edge.
inline void Paint(QevImageC24& frame, const TShape& dark)
{
    constexpr int Sub = 8;
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x) {
            const double d = dark(x, y);
            double cover = d < 0.0 ? 1.0 : 0.0;
            if (std::fabs(d) < 1.0) {
                int inside = 0;
                for (int j = 0; j < Sub; ++j)
                    for (int i = 0; i < Sub; ++i)
                        if (dark(x - 0.5 + (i + 0.5) / Sub, y - 0.5 + (j + 0.5) / Sub) < 0.0) ++inside;
                cover = inside / double(Sub * Sub);
            }
            SetPixel(frame, x, y, static_cast<int>(std::lround(Bright - (Bright - Dark) * cover)));
        }
}

// Paints the shape dark on bright as a camera sees an edge blurred by a
// Gaussian of sigma pixels: each pixel the mean over its footprint of the
// blurred step across the boundary, without noise.
inline void PaintBlurred(QevImageC24& frame, const TShape& dark, double sigma)
{
    constexpr int Sub = 4;
    const double reach = 5.0 * sigma + 1.0;
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x) {
            double cover = dark(x, y) < 0.0 ? 1.0 : 0.0;
            if (std::fabs(dark(x, y)) < reach) {
                cover = 0.0;
                for (int j = 0; j < Sub; ++j)
                    for (int i = 0; i < Sub; ++i) {
                        const double d = dark(x - 0.5 + (i + 0.5) / Sub, y - 0.5 + (j + 0.5) / Sub);
                        cover += 0.5 * std::erfc(d / (sigma * std::sqrt(2.0)));
                    }
                cover /= Sub * Sub;
            }
            SetPixel(frame, x, y, static_cast<int>(std::lround(Bright - (Bright - Dark) * cover)));
        }
}

inline void PaintBlank(QevImageC24& frame)
{
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x) SetPixel(frame, x, y, Bright);
}

// Pixel points on a circle about (cx, cy), at the given directions in
// degrees: the handles of a ring tool laid on that circle.
inline PointVector PointsOnCircle(double cx, double cy, double radius, std::initializer_list<double> degrees)
{
    PointVector points;
    for (double d : degrees) {
        const double a = d * Pi / 180.0;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return points;
}

inline double MachineX(double pixelX) { return OriginX + pixelX * MmPerPixel; }
inline double MachineY(double pixelY) { return OriginY - pixelY * MmPerPixel; }

// The frequencies and durations of the beeps so far, ticks left out.
inline std::vector<std::pair<DWORD, DWORD>> BeepTones()
{
    std::vector<std::pair<DWORD, DWORD>> tones;
    for (const TBeepRecord& b : RecordedBeeps()) tones.emplace_back(b.Frequency, b.Duration);
    return tones;
}
inline std::vector<std::pair<DWORD, DWORD>> Tones(std::initializer_list<DWORD> frequencies)
{
    std::vector<std::pair<DWORD, DWORD>> tones;
    for (DWORD f : frequencies) tones.emplace_back(f, 50);
    return tones;
}

// The frame, the view and the calibration the tools are bound to.
class ToolScene : public ::testing::Test {
protected:
    ToolScene() : View(nullptr)
    {
        View.SetBounds(0, 0, FrameWidth, FrameHeight);
        Frame.Resize(FrameWidth, FrameHeight);
        PaintBlank(Frame);
        double* a = Calib.CoeffLinear.Data;
        a[0] = MmPerPixel;
        a[1] = 0.0;
        a[2] = OriginX;
        a[3] = 0.0;
        a[4] = -MmPerPixel;
        a[5] = OriginY;
    }

    // The stage as the counter card reads it before a press.
    void MoveStage(double x, double y)
    {
        TImgPoint stage;
        stage.X = x;
        stage.Y = y;
        Calib.SetStagePosition(stage);
    }

    TCanvas* Canvas() { return View.Canvas(); }
    const std::deque<TCanvasCall>& Calls() { return View.Canvas()->Calls(); }
    // The calls drawn from now on.
    void ForgetCalls() { View.Canvas()->ClearCalls(); }
    // Whether the log holds the call with these arguments (and pen colour,
    // unless it is clNone).
    bool Drew(const char* name, std::vector<int> args, TColor pen = clNone)
    {
        for (const TCanvasCall& c : Calls())
            if (c.Name == name && c.Args == args && (pen == clNone || c.PenColor == pen)) return true;
        return false;
    }
    // Whether a line was drawn from (x1, y1) to (x2, y2): a MoveTo there
    // directly followed by the LineTo, or a LineTo continuing from it.
    bool DrewLine(int x1, int y1, int x2, int y2, TColor pen = clNone)
    {
        const auto& calls = Calls();
        for (size_t i = 1; i < calls.size(); ++i) {
            const TCanvasCall& c = calls[i];
            const TCanvasCall& prev = calls[i - 1];
            if (c.Name != "LineTo" || c.Args != std::vector<int>{x2, y2}) continue;
            if (pen != clNone && c.PenColor != pen) continue;
            if ((prev.Name == "MoveTo" || prev.Name == "LineTo") && prev.Args == std::vector<int>{x1, y1}) return true;
        }
        return false;
    }
    // As DrewLine, each end allowed `slack` pixels off in x and in y.
    bool DrewLineNear(int x1, int y1, int x2, int y2, TColor pen, int slack = 1)
    {
        const auto near = [slack](const std::vector<int>& a, int x, int y) {
            return a.size() == 2 && std::abs(a[0] - x) <= slack && std::abs(a[1] - y) <= slack;
        };
        const auto& calls = Calls();
        for (size_t i = 1; i < calls.size(); ++i) {
            const TCanvasCall& c = calls[i];
            const TCanvasCall& prev = calls[i - 1];
            if (c.Name == "LineTo" && c.PenColor == pen && near(c.Args, x2, y2) &&
                (prev.Name == "MoveTo" || prev.Name == "LineTo") && near(prev.Args, x1, y1))
                return true;
        }
        return false;
    }
    int CountCalls(const char* name, TColor pen = clNone)
    {
        int n = 0;
        for (const TCanvasCall& c : Calls())
            if (c.Name == name && (pen == clNone || c.PenColor == pen)) ++n;
        return n;
    }

    QevImageC24 Frame;
    CanvasCallLog CallLog;  // the tests read the drawing calls
    TImage View;
    TCalibrate Calib;
};

// The operator's hand on a tool: a left click is a press and a release at
// the same place, a right release ends a placement and measures.
template <typename Tool>
void LeftClick(Tool& tool, int x, int y)
{
    tool.MouseDown(x, y, mbLeft);
    tool.MouseUp(x, y, mbLeft);
}

template <typename Tool>
void Drag(Tool& tool, int fromX, int fromY, int toX, int toY)
{
    tool.MouseMove(fromX, fromY);
    tool.MouseDown(fromX, fromY, mbLeft);
    tool.MouseMove((fromX + toX) / 2, (fromY + toY) / 2);
    tool.MouseMove(toX, toY);
    tool.MouseUp(toX, toY, mbLeft);
}

}  // namespace tooltest
