// Buttons with a picture: the operator's click, the modal result it gives
// its form, and the picture shown.
#include "support/Operator.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"

#include <QIcon>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A setup form's two buttons at the bottom right.
struct SetupForm : TForm {
    SetupForm() : TForm(nullptr)
    {
        SetCaption("SPC Setup");
        SetBounds(0, 0, 225, 217);
        ok.SetBounds(120, 180, 46, 25);
        ok.SetCaption("OK");
        // The modal result is what lets a click close the form under ShowModal, with no code in
        // the handler.
        ok.SetModalResult(mrOk);
        cancel.SetBounds(170, 180, 46, 25);
        cancel.SetCaption("Cancel");
        cancel.SetModalResult(mrCancel);
        // The handler captures this form and compares the sender's address, so the form must stay
        // where it was built.
        ok.OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, &ok);
            ++okClicks;
        };
    }
    TBitBtn ok{this, this};
    TBitBtn cancel{this, this};
    int okClicks = 0;
};

// The cast is unchecked and relies on the button's widget being a QPushButton.
QPushButton* Shown(TBitBtn& button) { return static_cast<QPushButton*>(button.Widget()); }

}  // namespace

TEST(BitBtn, OperatorsClickFiresOnClickWhileEnabled)
{
    SetupForm form;
    form.Show();
    EXPECT_EQ(Shown(form.ok)->text(), "OK");
    op::Click(Shown(form.ok), QPoint(10, 10));
    EXPECT_EQ(form.okClicks, 1);
    form.ok.SetEnabled(false);
    // The count stays at 1: a click on a disabled button does not reach OnClick.
    op::Click(Shown(form.ok), QPoint(10, 10));
    EXPECT_EQ(form.okClicks, 1);
}

TEST(BitBtn, ItsModalResultEndsShowModal)
{
    for (auto [which, expected] : {std::pair{0, mrOk}, std::pair{1, mrCancel}}) {
        SetupForm form;
        // The responder runs this while ShowModal is waiting, which is the moment for the
        // operator's click.
        Responder().AnswerWith([&, which = which](const TDialogRequest& r) {
            auto* setup = static_cast<SetupForm*>(r.Form);
            TBitBtn& button = which == 0 ? setup->ok : setup->cancel;
            op::Click(Shown(button), QPoint(10, 10));
            return TDialogAnswer{};  // the form's own ModalResult
        });
        EXPECT_EQ(form.ShowModal(), expected);
        // OnClick still fires on a button that also ends the dialog.
        EXPECT_EQ(form.okClicks, which == 0 ? 1 : 0);
        EXPECT_FALSE(form.Visible());
    }
}

TEST(BitBtn, GlyphShowsWithItsBottomLeftColourTransparent)
{
    SetupForm form;
    TBitmap glyph;
    // The green square covers pixels 4 to 11, leaving an olive border that includes the bottom
    // left corner.
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(clOlive);  // the transparent colour
    glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
    glyph.Canvas()->Brush()->SetColor(clGreen);
    glyph.Canvas()->FillRect(TRect(4, 4, 12, 12));
    form.ok.SetGlyph(&glyph);
    EXPECT_EQ(form.ok.Glyph()->Canvas()->Pixels(5, 5), clGreen);
    const QImage shown = Shown(form.ok)->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(shown.isNull());
    // Pixel (1, 1) is in the olive border and (6, 6) in the square, so only the border turns
    // transparent.
    EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 0);
    EXPECT_EQ(shown.pixelColor(6, 6), QColor(0, 128, 0));

    // Drawing on the glyph afterwards shows too.
    form.ok.Glyph()->Canvas()->Brush()->SetColor(clRed);
    // No second SetGlyph call is made, so the button itself must notice the change.
    form.ok.Glyph()->Canvas()->FillRect(TRect(4, 4, 12, 12));
    EXPECT_EQ(Shown(form.ok)->icon().pixmap(16, 16).toImage().pixelColor(6, 6), QColor(255, 0, 0));
    form.ok.SetGlyph(nullptr);
    EXPECT_TRUE(Shown(form.ok)->icon().isNull());
}
