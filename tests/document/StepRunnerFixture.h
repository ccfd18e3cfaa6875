// A document on its form with a measuring program bound to it, and a step
// handed to the table of step runners as the run hands it over.
#pragma once

#include "DocumentForm.h"

#include "platform/vcl/Responder.h"
#include "program/MeasuringProgram.h"
#include "program/StepRunners.h"

#include <utility>
#include <vector>

namespace docform {

class StepRunnerFixture : public DocumentFormTest {
protected:
    StepRunnerFixture()
    {
        program.Document = &doc;
        doc.AutoInspection = &program;
        Responder().Reset();
    }
    ~StepRunnerFixture() override { Responder().Reset(); }

    static TAutoMethodInspection Step(uint16_t op, std::vector<TObjectPointTable> refs)
    {
        TAutoMethodInspection step;
        step.OpCode = op;
        step.ReferencedPoints = std::move(refs);
        return step;
    }
    // The step appended to the program and run by the runner of its op.
    bool Run(const TAutoMethodInspection& step)
    {
        program.Steps.push_back(step);
        TStepRunner runner = FindStepRunner(step.OpCode);
        EXPECT_NE(runner, nullptr) << step.OpCode;
        return runner && runner(program, static_cast<int32_t>(program.Steps.size() - 1), program.Steps.back());
    }

    TAutoInspection program;
};

}  // namespace docform
