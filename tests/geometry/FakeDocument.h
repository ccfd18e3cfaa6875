// A stand-in for the measurement document in element tests: AddImageElement
// makes the element of an image point, line or circle as the document does
// (filled from the image element, converted to inches when the document
// shows them, brought into the view, appended to the list) and every service
// call is logged by name.
#pragma once

#include "geometry/Circle.h"
#include "geometry/DocumentServices.h"
#include "geometry/Line.h"

#include <memory>
#include <string>
#include <vector>

class FakeDocument : public TDocumentServices {
public:
    void AddImageElement(const TImageElement* imageElement) override
    {
        Calls.push_back("AddImageElement");
        std::unique_ptr<TElement> made;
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
        }
        if (!made) return;
        if (InchFlag) made->ToInch();
        made->Refresh(Grid);
        made->UpdateWorldBounds();
        Elements.push_back(std::move(made));
    }
    void ShowNewElement() override { Calls.push_back("ShowNewElement"); }
    void RedrawUnlessSuspended() override { Calls.push_back("RedrawUnlessSuspended"); }
    void DrawNewestOnBackImage() override { Calls.push_back("DrawNewestOnBackImage"); }
    void AddNodeForNewest() override { Calls.push_back("AddNodeForNewest"); }

    std::vector<std::string> Calls;
};
