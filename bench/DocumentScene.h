// The feature view as the main window lays it out, with its document, and a
// mix of points, lines and circles to fill it: the scene of the document
// benchmarks.
#pragma once

#include "app/XTreeView.h"
#include "document/GeometricSet.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <cmath>
#include <memory>

// Points, lines and circles in turn over a 200 x 150 field, appended to the
// document's list at its current view; with fineValues the coordinates need
// all twelve digits of a file.
inline void FillDocument(TGeometricSet& doc, int count, bool fineValues)
{
    const double step = fineValues ? 0.01234567 : 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = std::fmod(i * (37.7 + step), 200.0) - 100.0;
        const double y = std::fmod(i * (23.3 + step), 150.0) - 75.0;
        std::unique_ptr<TElement> e;
        if (i % 3 == 0) {
            auto p = std::make_unique<TPoint2D>();
            p->SetX(x);
            p->SetY(y);
            e = std::move(p);
        } else if (i % 3 == 1) {
            auto l = std::make_unique<TLine>();
            l->Start.SetX(x);
            l->Start.SetY(y);
            l->End.SetX(x + (fineValues ? 12.3456789 : 12.0));
            l->End.SetY(y - (fineValues ? 7.654321 : 7.0));
            l->UpdateLength();
            l->UpdateMidPoint();
            e = std::move(l);
        } else {
            auto c = std::make_unique<TCircle>();
            c->Center.SetX(x);
            c->Center.SetY(y);
            c->Radius = fineValues ? 3 + i % 5 / 3.0 : 3 + i % 5;
            c->Diameter = 2 * c->Radius;
            e = std::move(c);
        }
        e->Refresh(doc.Grid);
        e->UpdateWorldBounds();
        doc.Elements.push_back(std::move(e));
    }
}

struct TDocumentScene {
    // With trees, both object trees are bound too, so their nodes count.
    explicit TDocumentScene(bool withTrees)
    {
        box = new TScrollBox(&form, &form);
        box->SetBounds(0, 0, 500, 420);
        view = new TImage(&form, box);
        view->SetBounds(0, 0, 495, 414);
        back = new TImage(&form, box);
        back->SetBounds(0, 0, 495, 414);
        back->Hide();
        if (withTrees) {
            tree = new TTreeView(&form, &form);
            xtree = new TXTreeView(&form, &form);
        }
        doc.Init(nullptr, view, back, tree, xtree, nullptr, nullptr, box, nullptr);
    }

    void Fill(int count, bool fineValues) { FillDocument(doc, count, fineValues); }

    TForm form{nullptr};
    TScrollBox* box = nullptr;
    TImage* view = nullptr;
    TImage* back = nullptr;
    TTreeView* tree = nullptr;
    TXTreeView* xtree = nullptr;
    TGeometricSet doc;
};
