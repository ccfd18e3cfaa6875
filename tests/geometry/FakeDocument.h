// A stand-in for the measurement document in element tests: AddImageElement
// makes the element of an image point as the document does (a point from the
// image point's machine position, converted to inches when the document
// shows them, appended to the list) and every service call is logged by name.
#pragma once

#include "geometry/DocumentServices.h"

#include <string>
#include <vector>

class FakeDocument : public TDocumentServices {
public:
    void AddImageElement(const TImageElement* imageElement) override
    {
        Calls.push_back("AddImageElement");
        if (const auto* p = dynamic_cast<const TImgPoint*>(imageElement)) {
            auto point = std::make_unique<TPoint2D>();
            point->SetFromImgPoint(*p);
            if (InchFlag) point->ToInch();
            point->Refresh(Grid);
            point->UpdateWorldBounds();
            Elements.push_back(std::move(point));
        }
    }
    void ShowNewElement() override { Calls.push_back("ShowNewElement"); }
    void RedrawUnlessSuspended() override { Calls.push_back("RedrawUnlessSuspended"); }
    void DrawNewestOnBackImage() override { Calls.push_back("DrawNewestOnBackImage"); }
    void AddNodeForNewest() override { Calls.push_back("AddNodeForNewest"); }

    std::vector<std::string> Calls;
};
