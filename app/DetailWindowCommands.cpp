// The main window's "Detail" commands: the element pop-up menu's Detail item
// and a click on the element-number panel open the tolerance window on the
// current element.
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "document/GeometricSet.h"
#include "reports/ShapeFm.h"

namespace {

// The tolerance window holds the main window's document from start-up on;
// over an empty document the commands do nothing.
void ShowDetailWindow(TMainForm& form, TObject*)
{
    if (!ShapeFm || !ShapeFm->Document || ShapeFm->Document->Elements.empty())
        return;
    TGeometricSet* document = ShapeFm->Document;
    ShapeFm->SetWindowTexts(form.Language, document->AutoInspection, document);
    ShapeFm->Show();
}

}  // namespace

void RegisterDetailWindowHandlers(THandlerRegistry& handlers)
{
    handlers.Add("PopmenuDetailClick", THandlerRegistry::Notify(ShowDetailWindow));
    handlers.Add("ObjectIDPanelClick", THandlerRegistry::Notify(ShowDetailWindow));
}
