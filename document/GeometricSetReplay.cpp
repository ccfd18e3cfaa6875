// The runners of the document-side steps: the document's tools fed the
// step's references, and the manually entered elements.

#include "program/StepRunners.h"

void RegisterDocumentStepRunners() {}
