// The measurement document on its form with a measuring program attached the
// way the main window attaches it: the document, the step list (a hidden
// list box) and the document's pointer back to the program.
#pragma once

#include "document/DocumentForm.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/StdCtrls.h"
#include "program/MeasuringProgram.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace progform {

inline TAutoMethodInspection Step(uint16_t op, int32_t elementIndex = -1,
                                  std::initializer_list<TObjectPointTable> refs = {})
{
    TAutoMethodInspection step;
    step.OpCode = op;
    step.ElementIndex = elementIndex;
    step.ReferencedPoints = refs;
    return step;
}

class ProgramFormTest : public docform::DocumentFormTest {
protected:
    ProgramFormTest()
    {
        StepList = new TListBox(&form, &form);
        StepList->SetBounds(560, 400, 73, 33);
        StepList->Hide();
        program.Document = &doc;
        program.StepList = StepList;
        doc.AutoInspection = &program;
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < StepList->Items()->Count(); ++i) lines.push_back(StepList->Items()->Strings(i).str());
        return lines;
    }

    // Records a step that produced the newest element, as a construction
    // tool does after committing it.
    void RecordOp(uint16_t op, std::initializer_list<TObjectPointTable> refs = {})
    {
        TAutoMethodInspection record = Step(op, -1, refs);
        program.RecordStep(&record);
    }

    // An element appended and committed as the construction tools commit
    // theirs: in insert mode it moves to its place in the program's order.
    TElement& Commit(std::unique_ptr<TElement> element)
    {
        element->Refresh(doc.Grid);
        element->UpdateWorldBounds();
        element->UpdatePixelBounds();
        TElement& added = *element;
        doc.Elements.push_back(std::move(element));
        doc.CommitNewElement();
        return added;
    }
    TPoint2D& CommitPoint(double x, double y)
    {
        auto p = std::make_unique<TPoint2D>();
        p->SetX(x);
        p->SetY(y);
        return static_cast<TPoint2D&>(Commit(std::move(p)));
    }
    TCircle& CommitCircle(double x, double y, double r)
    {
        auto c = std::make_unique<TCircle>();
        c->Center.SetX(x);
        c->Center.SetY(y);
        c->Radius = r;
        c->Diameter = 2 * r;
        return static_cast<TCircle&>(Commit(std::move(c)));
    }

    TRegressionLine& AddRegressionLine(std::initializer_list<std::pair<double, double>> points)
    {
        auto line = std::make_unique<TRegressionLine>();
        for (auto [x, y] : points) {
            TPoint2D p;
            p.SetX(x);
            p.SetY(y);
            line->Points.push_back(p);
        }
        line->Start = line->Points.front();
        line->End = line->Points.back();
        return static_cast<TRegressionLine&>(Append(std::move(line)));
    }

    TListBox* StepList;
    TAutoInspection program;
};

}  // namespace progform
