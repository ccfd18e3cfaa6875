// A stand-in for the measurement document in element tests: AddImageElement
// makes the element of an image point, line, circle, arc, ellipse, B-spline
// or point group as the document does (filled from the image element, an
// ellipse given its outline, a point group's scratch emptied after use,
// converted to inches when the document shows them unless a DXF import is
// running, brought into the view,
// appended to the list) and every service call is logged by name.
#pragma once

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/DocumentServices.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2DCollect.h"

#include <memory>
#include <string>
#include <vector>

class FakeDocument : public TDocumentServices {
public:
    void AddImageElement(const TImageElement* imageElement) override
    {
        Calls.push_back("AddImageElement");
        std::unique_ptr<TElement> made;
        bool ellipse = false;
        if (const auto* p = dynamic_cast<const TImgPoint*>(imageElement)) {
            auto point = std::make_unique<TPoint2D>();
            point->SetFromImgPoint(*p);
            made = std::move(point);
        } else if (const auto* l = dynamic_cast<const TImgLine*>(imageElement)) {
            auto line = std::make_unique<TLine>();
            line->SetFromImgLine(*l);
            made = std::move(line);
        } else if (const auto* c = dynamic_cast<const TImgCircle*>(imageElement)) {
            auto circle = std::make_unique<TCircle>();
            circle->SetFromImgCircle(*c);
            made = std::move(circle);
        } else if (const auto* a = dynamic_cast<const TImgArc*>(imageElement)) {
            auto arc = std::make_unique<TArc>();
            arc->SetFromImgArc(*a);
            made = std::move(arc);
        } else if (const auto* e = dynamic_cast<const TImgEllipse*>(imageElement)) {
            auto element = std::make_unique<TEllipse>();
            element->SetFromImgEllipse(*e);
            element->BuildCurve(*this);
            made = std::move(element);
            ellipse = true;
        } else if (const auto* b = dynamic_cast<const TImgBSpline*>(imageElement)) {
            auto spline = std::make_unique<TBSpline>();
            spline->SetFromImgBSpline(*b);
            made = std::move(spline);
        } else if (const auto* g = dynamic_cast<const TImgPointGroup*>(imageElement)) {
            auto collection = std::make_unique<TPoint2DCollect>();
            collection->SetFromImgPointGroup(*g);
            if (g == &ImgPointGroup) ImgPointGroup.Points.clear();
            made = std::move(collection);
        }
        if (!made) return;
        // A DXF drawing comes in the document's unit already.
        if (InchFlag && !DxfInputActive) made->ToInch();
        made->Refresh(Grid);
        made->UpdateWorldBounds();
        if (ellipse) made->UpdatePixelBounds();
        Elements.push_back(std::move(made));
    }
    void ShowNewElement() override { Calls.push_back("ShowNewElement"); }
    void RedrawUnlessSuspended() override { Calls.push_back("RedrawUnlessSuspended"); }
    void DrawNewestOnBackImage() override { Calls.push_back("DrawNewestOnBackImage"); }
    void AddNodeForNewest() override { Calls.push_back("AddNodeForNewest"); }

    std::vector<std::string> Calls;
};
