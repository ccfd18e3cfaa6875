/*
 * Sizes the autofocus work buffer, draws a frame marker on an image control and tests a number's
 * sign, three pieces that share no state.
 */
#include "machine/AutoFocus.h"

#include <cmath>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"

namespace {

constexpr TColor MarkerColour = static_cast<TColor>(0x00FF00);

}  // namespace

bool IsNotNegative(double value)
{
    return value >= 0.0;
}

TFT::TFT()
{
    RowReciprocal = 1.0 / Rows;
    ColumnReciprocal = 1.0 / Columns;
    Image.Resize(Columns, Rows);
    // Image takes its width first, but each matrix is Rows vectors of Columns entries, so an
    // element is Matrix[i][row][column].
    for (auto& matrix : Matrix)
        matrix.assign(static_cast<size_t>(Rows), TComplexRow(static_cast<size_t>(Columns)));
}

void TFrameMarker::Init(QevImageC24* image)
{
    Image = image;
    Flags[0] = Flags[1] = false;
}

void TFrameMarker::Draw(TImage* control) const
{
    if (!control)
        return;
    TCanvas* canvas = control->Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(MarkerColour);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(Coordinates[0], Coordinates[1], Coordinates[2], Coordinates[2]);
    control->Refresh();
}
