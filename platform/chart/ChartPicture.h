// Inside the layer only: how a chart's members become a picture. A Qt
// Charts chart is filled from the members (axes, grid lines, series lines,
// markers, bars, shape lines); what Qt Charts does not draw is painted under
// it (the background, the back wall and the depth of the 3-D view) and over
// it (shape texts, marks, the border). The view and Draw use the same code.
#pragma once

#include <QImage>

class QChart;
class QPainter;
class TChart;
class TChartSeries;

namespace ChartPicture {

// Settings every chart of the layer starts from.
void PrepareChart(QChart& chart);
// Replaces the Qt chart's axes and series by those of the members.
void Fill(TChart& chart, QChart& qt);
void PaintUnder(TChart& chart, QPainter& painter, QChart& qt);
void PaintOver(TChart& chart, QPainter& painter, QChart& qt);
// The whole picture at the size.
QImage Render(TChart& chart, int width, int height);
// The active series point (marker or bar) at the pixel of a filled chart.
TChartSeries* HitPoint(TChart& chart, QChart& qt, int x, int y, int& valueIndex);

}  // namespace ChartPicture
