// The started main window of the call-mode sessions: the gauging tools laid
// on the live image around a part's feature, and right presses on the
// feature view that pick elements for a relation.
#pragma once

#include "TeachAndRunSession.h"

#include "geometry/Line.h"
#include "geometry/Point2D.h"

#include <cmath>
#include <initializer_list>

class CallOutSession : public TeachAndRunSession {
protected:
    // The feature view's pixel of a machine point.
    QPoint ViewAt(double x, double y)
    {
        TPoint2D p;
        p.SetX(x);
        p.SetY(y);
        p.WorldToPixel(Form().GeometricSet.Grid);
        return QPoint(p.GetPixelX(), p.GetPixelY());
    }
    // The machine point the feature view shows at a pixel.
    TPoint2D ViewPoint(QPoint pixel)
    {
        TPoint2D p;
        p.SetPixelX(pixel.x());
        p.SetPixelY(pixel.y());
        p.PixelToWorld(Form().GeometricSet.Grid);
        return p;
    }
    // The mouse over the live image at p.
    void HoverLive(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, Live()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Live(), &move);
    }
    // Handles of a gauging tool at the angles (degrees) around the part's
    // feature, then the right press that measures.
    void Gauge(TToolButton* tool, const SimFeature& feature, double a, double b, double turn,
               std::initializer_list<double> degrees)
    {
        tool->Click();
        const double t = turn * M_PI / 180;
        QPoint last;
        for (double d : degrees) {
            const double u = d * M_PI / 180;
            const double x = a * std::cos(u), y = b * std::sin(u);
            last = At(feature.X + x * std::cos(t) - y * std::sin(t), feature.Y + x * std::sin(t) + y * std::cos(t));
            op::Click(Live(), last);
        }
        op::Click(Live(), last, Qt::RightButton);
    }
    // The mouse over element i of the feature view, which highlights it,
    // then a right press and release at the machine point (x, y).
    void PickOnView(int i, double x, double y)
    {
        Hover(PixelOf(i));
        ASSERT_EQ(PickedElementIndex, i);
        const QPoint at = ViewAt(x, y);
        op::Press(FeatureView(), at, Qt::RightButton);
        op::Release(FeatureView(), at, Qt::RightButton);
    }
    TLine& LineAt(size_t i) { return dynamic_cast<TLine&>(*Elements().at(i)); }
};
