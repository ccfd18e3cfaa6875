// The distance-method dialog: its two diagrams, the choice by a click on the
// diagram, the captions of both kinds, and the window's Options command.
#include "app/MainForm.h"
#include "support/ScopedSetupUnlock.h"
#include "commands/DistanceMethodFm.h"
#include "platform/vcl/Responder.h"
#include "texts/VmMessage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr TColor Magenta = 0xFF00FF;
constexpr TColor White = 0xFFFFFF;

class DistanceMethodFmTest : public ::testing::Test {
protected:
    DistanceMethodFmTest()
    {
        saved = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
    }
    ~DistanceMethodFmTest() override { VmMessage->SetLanguage(saved); }

    // The operator's press on the diagram.
    void ClickDiagram(int x, int y)
    {
        QWidget* w = form.GeoImg->Widget();
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(x, y), w->mapToGlobal(QPoint(x, y)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(x, y), w->mapToGlobal(QPoint(x, y)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    TColor Shown(int x, int y) { return form.GeoImg->Canvas()->Pixels(x, y); }

    unsigned char saved = 0;
    TDistanceMethodFm form{nullptr};
};

}  // namespace

TEST_F(DistanceMethodFmTest, AClickOnAVariantLineChoosesItAndOtherClicksChangeNothing)
{
    struct Case {
        uint8_t Kind;
        int X, Y;
        int Variant;  // -1: unchanged
        int MarkX = 0, MarkY = 0;  // a point of the chosen line
    };
    const Case cases[] = {
        {0, 186, 166, 0, 186, 166}, {0, 186, 249, 1, 186, 249}, {0, 186, 83, 2, 186, 83},
        {0, 186, 170, 0, 186, 166},  // within 5 pixels of the centre line
        {0, 186, 200, -1},  // between two lines, far from both
        {0, 93, 124, -1},   // on a circle's outline
        {0, 5, 5, -1},      // black background
        {1, 186, 150, 0, 186, 150}, {1, 279, 150, 1, 279, 150}, {1, 93, 200, 2, 93, 200},
        {1, 186, 23, -1},   // on the circle's outline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Kind) << " (" << c.X << ", " << c.Y << ")");
        form.Kind = c.Kind;
        form.Variant = c.Variant == 0 ? 1 : 0;
        form.FormShow(nullptr);
        const int before = form.Variant;
        ClickDiagram(c.X, c.Y);
        if (c.Variant < 0) {
            EXPECT_EQ(form.Variant, before);
        } else {
            EXPECT_EQ(form.Variant, c.Variant);
            EXPECT_EQ(Shown(c.MarkX, c.MarkY), Magenta);
        }
    }
}

TEST_F(DistanceMethodFmTest, TheChosenLineIsMarkedAndTheMarkMovesWithTheChoice)
{
    form.Kind = 0;
    form.FormShow(nullptr);
    // Variant 0 marked when shown.
    EXPECT_EQ(Shown(186, 166), Magenta);
    EXPECT_EQ(Shown(186, 249), White);
    ClickDiagram(186, 249);
    EXPECT_EQ(Shown(186, 249), Magenta);
    EXPECT_EQ(Shown(186, 166), White);
    // Marked thick: five pixels across.
    EXPECT_EQ(Shown(186, 251), Magenta);
    // A click on the background does not redraw: the mark stays.
    ClickDiagram(5, 5);
    EXPECT_EQ(Shown(186, 249), Magenta);
    EXPECT_EQ(Shown(93, 124), TColor(0x00FF00));
}

TEST_F(DistanceMethodFmTest, EachKindShowsItsCaptionAndItsSetDefaultBox)
{
    form.ApplyLanguage(&form, 0);
    EXPECT_EQ(form.Caption(), "Circle-Circle Distance Setup");
    EXPECT_EQ(form.TwoCircleCb->Caption(), "Set Default");
    EXPECT_EQ(form.CircleLineCb->Caption(), "Set Default");
    EXPECT_EQ(form.Btn_OK->Caption(), VmMessage->OkText);

    form.Kind = 1;
    Responder().AnswerWith([this](const TDialogRequest& request) {
        EXPECT_EQ(request.Caption, "Circle-Line Distance Setup");
        EXPECT_TRUE(form.CircleLineCb->Visible());
        EXPECT_FALSE(form.TwoCircleCb->Visible());
        form.Btn_OK->Click();
        return TDialogAnswer{};
    });
    form.ShowModal();
    EXPECT_FALSE(form.Visible());

    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    form.Kind = 0;
    form.ApplyLanguage(&form, 0);
    form.FormShow(nullptr);
    EXPECT_EQ(form.Caption(), VmMessage->StatusTexts[76]);
    EXPECT_NE(form.Caption(), "Circle-Circle Distance Setup");
    EXPECT_TRUE(form.TwoCircleCb->Visible());
    EXPECT_FALSE(form.CircleLineCb->Visible());
}

TEST(DistanceMethodCommand, OptionsShowsTheDialogAndKeepsItsChoiceInTheWindow)
{
    const ScopedSetupUnlock unlocked;  // the Setup menu's items, not its password
    auto window = std::make_unique<TMainForm>(nullptr);
    window->CreateDistanceMethodForm();
    ASSERT_NE(DistanceMethodFm, nullptr);
    EXPECT_EQ(window->DistanceMethod, 0);
    ASSERT_TRUE(window->Options->OnClick);
    ASSERT_TRUE(window->G_GoeMothod->OnClick);

    // No "Set Default": the dialog starts from its own last choice.
    DistanceMethodFm->Variant = 2;
    Responder().AnswerWith([](const TDialogRequest&) {
        EXPECT_EQ(DistanceMethodFm->Variant, 2);
        DistanceMethodFm->GeoImgMouseDown(nullptr, mbLeft, TShiftState(), 186, 249);
        DistanceMethodFm->Btn_OK->Click();
        return TDialogAnswer{};
    });
    window->Options->OnClick(window->Options);
    EXPECT_EQ(window->DistanceMethod, 1);

    // With a "Set Default" box checked it starts from the window's variant.
    DistanceMethodFm->CircleLineCb->SetChecked(true);
    DistanceMethodFm->Variant = 2;
    Responder().AnswerWith([](const TDialogRequest&) {
        EXPECT_EQ(DistanceMethodFm->Variant, 1);
        DistanceMethodFm->Btn_OK->Click();
        return TDialogAnswer{};
    });
    window->G_GoeMothod->OnClick(window->G_GoeMothod);
    EXPECT_EQ(window->DistanceMethod, 1);
    EXPECT_EQ(Responder().Shown().size(), 2u);

    window->FreeDistanceMethodForm();
    EXPECT_EQ(DistanceMethodFm, nullptr);
    // Without the dialog the command does nothing.
    window->Options->OnClick(window->Options);
    EXPECT_EQ(Responder().Shown().size(), 2u);
}
