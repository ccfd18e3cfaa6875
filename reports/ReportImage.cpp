// The report picture "Insp.bmp": the part-system axes and every element of
// the document on white, the size of the inspection view. The Word and both
// Excel reports insert it.
#include "document/GeometricSet.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "texts/ReportTexts.h"

#include <memory>

namespace {

constexpr const char* ReportImageFileName = "Insp.bmp";
constexpr TColor White = 0xFFFFFF;

}  // namespace

AnsiString TGeometricSet::SaveReportImage()
{
    const int w = InspectImage ? InspectImage->Width() : ViewWidth;
    const int h = InspectImage ? InspectImage->Height() : ViewHeight;
    std::unique_ptr<TBitmap> own;
    TBitmap* picture = nullptr;
    if (ReportImage) {
        ReportImage->SetWidth(w);
        ReportImage->SetHeight(h);
        picture = ReportImage->Picture()->Bitmap();
    } else {
        own = std::make_unique<TBitmap>();
        picture = own.get();
    }
    picture->SetSize(w, h);
    TCanvas* canvas = picture->Canvas();
    canvas->Brush()->SetColor(White);
    canvas->FillRect(TRect(0, 0, w, h));
    Grid.DrawAxes(canvas);
    for (int i = 0; i < static_cast<int>(Elements.size()); ++i) {
        TElement& element = *Elements[static_cast<size_t>(i)];
        element.Refresh(Grid);
        element.Draw(canvas);
        element.DrawLabel(canvas, i);
    }

    const AnsiString path = ProgramFile(ReportImageFileName);
    TBitmap copy;
    copy.SetSize(w, h);
    copy.Assign(picture);
    copy.SaveToFile(path);
    return path;
}
