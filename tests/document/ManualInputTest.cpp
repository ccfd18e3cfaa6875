// The manual input dialog, opened on the document as the main window's
// command opens it and driven through its buttons.
#include "DocumentForm.h"

#include "document/ManualInput.h"
#include "support/Operator.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <functional>

using docform::DocumentFormTest;

namespace {

// Opens the dialog, types into its edits, presses its buttons and checks the elements that reach
// the document. Run installs a callback with the responder. When the modal form is shown, the
// callback passes it to the test's lambda, so the lambda works while ShowForDocument has not yet
// returned. Each lambda must end with Close, because Run then expects the form to be hidden and
// deletes it. The document is shared between the lambda and the test body, so elements can be
// checked while the form is open or afterwards.
class ManualInputTest : public DocumentFormTest {
protected:
    // Opens a new dialog on the document; operate acts on it while it is
    // open and closes it.
    void Run(const std::function<void(TManualInput&)>& operate)
    {
        // No owner is passed, so the delete at the end is what frees the form.
        auto* dialog = new TManualInput(nullptr);
        Responder().AnswerWith([&](const TDialogRequest& request) {
            EXPECT_EQ(request.Kind, TDialogKind::ModalForm);
            // The request carries the form being shown, which is the dialog made above, so the
            // unchecked cast holds.
            operate(*static_cast<TManualInput*>(request.Form));
            return TDialogAnswer{};
        });
        dialog->ShowForDocument(nullptr, &doc);
        // Closing hides the form but does not destroy it, so it can still be asked here.
        EXPECT_FALSE(dialog->Visible());
        delete dialog;
    }
    static void Press(TButton* button) { op::Click(button->Widget()); }
    static void Close(TManualInput& f)
    {
        Press(f.Button4);
        // A modal form goes on running while its result is mrNone, so another value shows that the
        // button really ends it.
        EXPECT_NE(f.ModalResult(), mrNone);
    }
    // The cast is not checked: the list must not be empty and its last element must be a point.
    const TPoint2D& LastPoint() const { return static_cast<const TPoint2D&>(*doc.Elements.back()); }
};

}  // namespace

TEST_F(ManualInputTest, LaidOutAsDesignedWithEveryEditAtZero)
{
    Run([](TManualInput& f) {
        EXPECT_EQ(f.Caption(), "Manual Input");
        EXPECT_EQ(f.Width(), 255);
        EXPECT_EQ(f.Height(), 396);
        // Least and greatest width are the same, so only the height can change, between 346 and
        // 400.
        EXPECT_EQ(f.Constraints()->MinWidth(), 255);
        EXPECT_EQ(f.Constraints()->MaxWidth(), 255);
        EXPECT_EQ(f.Constraints()->MinHeight(), 346);
        EXPECT_EQ(f.Constraints()->MaxHeight(), 400);
        // Centred on the screen with integer division: a screen 1024 wide gives (1024 - 255) / 2 =
        // 384.
        EXPECT_EQ(f.Left(), (Screen->Width() - 255) / 2);
        EXPECT_EQ(f.Top(), (Screen->Height() - 396) / 2);
        EXPECT_EQ(f.Font()->Name(), "MS Sans Serif");
        EXPECT_EQ(f.GroupBox1->Caption(), "Point Input");
        EXPECT_EQ(f.GroupBox2->Caption(), "Line Input");
        EXPECT_EQ(f.GroupBox3->Caption(), "Circle Input");
        for (TButton* b : {f.Button1, f.Button2, f.Button3}) EXPECT_EQ(b->Caption(), "Input");
        EXPECT_EQ(f.Button4->Caption(), "Close");
        EXPECT_EQ(f.Panel1->Width(), f.ClientWidth());
        EXPECT_EQ(f.Panel1->Height(), f.ClientHeight());

        // Left and Top count from the parent control, and the last two numbers are sizes, not the
        // right and bottom edges.
        struct Place {
            TControl* Control;
            TWinControl* Parent;
            int Left, Top, Width, Height;
        } places[] = {
            {f.GroupBox1, f.Panel1, 16, 8, 225, 84},   {f.Edit1, f.GroupBox1, 33, 22, 44, 24},
            {f.Edit2, f.GroupBox1, 104, 21, 44, 24},   {f.Edit3, &f, 189, 31, 44, 24},
            {f.Button1, f.GroupBox1, 177, 52, 40, 25}, {f.GroupBox2, f.Panel1, 16, 96, 225, 121},
            {f.Edit4, f.GroupBox2, 43, 19, 44, 24},    {f.Edit5, f.GroupBox2, 43, 52, 44, 24},
            {f.Edit7, f.GroupBox2, 129, 19, 44, 24},   {f.Edit8, f.GroupBox2, 129, 52, 44, 24},
            {f.Edit6, f.GroupBox2, 43, 87, 44, 24},    {f.Edit9, f.GroupBox2, 129, 87, 44, 24},
            {f.Button2, f.GroupBox2, 177, 86, 40, 25}, {f.GroupBox3, f.Panel1, 15, 224, 225, 95},
            {f.Edit10, f.GroupBox3, 32, 22, 44, 24},   {f.Edit11, f.GroupBox3, 104, 21, 46, 24},
            {f.Edit12, f.GroupBox3, 32, 61, 44, 24},   {f.Edit13, f.GroupBox3, 106, 62, 44, 24},
            {f.Button3, f.GroupBox3, 177, 61, 40, 25}, {f.Button4, f.Panel1, 192, 331, 40, 25},
        };
        // Edit3 is the one edit placed directly on the form. Its 189, 31 therefore count from the
        // form and not from GroupBox1.
        for (const Place& p : places) {
            SCOPED_TRACE(p.Control->Caption().c_str());
            EXPECT_EQ(p.Control->Parent(), p.Parent);
            // TRect takes edges, so the sizes are added: GroupBox1 at 16, 8 with size 225 by 84
            // gives 16, 8, 241, 92.
            EXPECT_EQ(p.Control->BoundsRect(), TRect(p.Left, p.Top, p.Left + p.Width, p.Top + p.Height));
        }
        for (TEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9, f.Edit10,
                         f.Edit11, f.Edit12, f.Edit13})
            EXPECT_EQ(e->Text(), "0.0");
        for (TEdit* e : {f.Edit1, f.Edit2, f.Edit4, f.Edit5, f.Edit7, f.Edit8, f.Edit10, f.Edit11, f.Edit13}) {
            EXPECT_TRUE(e->Enabled());
            EXPECT_FALSE(e->ReadOnly());
            EXPECT_EQ(e->Color(), clCaptionText);
        }
        // These three are disabled as well as read-only. The line and circle test still puts text
        // into Edit6 and Edit12 from code and shows that it does not matter.
        for (TEdit* e : {f.Edit6, f.Edit9, f.Edit12}) {
            EXPECT_FALSE(e->Enabled());
            EXPECT_TRUE(e->ReadOnly());
        }
        for (TLabel* l : {f.Label6, f.Label9, f.Label12}) EXPECT_FALSE(l->Enabled());
        // Unlike the three above, Edit3 stays enabled. Without a border and in the colour of the
        // button face, it looks like plain text on the form.
        EXPECT_TRUE(f.Edit3->Enabled());
        EXPECT_TRUE(f.Edit3->ReadOnly());
        EXPECT_EQ(f.Edit3->BorderStyle(), bsNone);
        EXPECT_EQ(f.Edit3->Color(), clBtnFace);
        // The tab order goes across each row before moving down, Edit4, Edit7, Edit5, Edit8 and so
        // on, and does not follow the numbers in the names.
        const TWinControl* lineTabs[] = {f.Edit4, f.Edit7, f.Edit5, f.Edit8, f.Edit6, f.Edit9, f.Button2};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(lineTabs[i]->TabOrder(), i);
        Close(f);
    });
}

TEST_F(ManualInputTest, TypedValuesArePartCoordinatesInTheDocumentsUnit)
{
    struct Case {
        const char* Name;
        bool Inch;
        bool Translated;
        double OriginX, OriginY;
        const char *X, *Y;
        // The typed value plus the part origin when the grid is translated: 10 + 1 = 11 and 20 + 2
        // = 22.
        double MachineX, MachineY;
    } cases[] = {
        {"millimetres", false, false, 0, 0, "10", "20", 10, 20},
        {"translated", false, true, 1, 2, "10", "20", 11, 22},
        {"inches", true, false, 0, 0, "10", "-0.5", 10, -0.5},
        {"inches, translated", true, true, 1, 1, "1", "0", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        doc.Clear();
        // A document in inches holds inches, so the typed 10 is expected back as 10 and not as
        // 254.
        doc.InchFlag = c.Inch;
        doc.Grid.Translated = c.Translated;
        doc.Grid.PartOrigin.SetX(c.OriginX);
        doc.Grid.PartOrigin.SetY(c.OriginY);
        Run([&](TManualInput& f) {
            f.Edit1->SetText(c.X);
            f.Edit2->SetText(c.Y);
            // This text would fail as a number. The points are added all the same, so Edit3 takes
            // no part in the input.
            f.Edit3->SetText("not read");
            Press(f.Button1);
            // Pressed twice to show that the form stays open and keeps the typed values: each
            // press adds its own point.
            Press(f.Button1);
            Close(f);
        });
        ASSERT_EQ(doc.Elements.size(), 2u);
        EXPECT_NEAR(LastPoint().GetX(), c.MachineX, 1e-12);
        EXPECT_NEAR(LastPoint().GetY(), c.MachineY, 1e-12);
    }
}

TEST_F(ManualInputTest, LineAndCircleAreAddedAsTyped)
{
    Run([](TManualInput& f) {
        // Edit4 and Edit5 give the start, Edit7 and Edit8 the end. Both are (3, -4), so a line of
        // length 0 has to be accepted.
        f.Edit4->SetText("3");
        f.Edit5->SetText("-4");
        f.Edit7->SetText("3");
        f.Edit8->SetText("-4");
        // Not a number, yet no box is expected, because the edit is not read.
        f.Edit6->SetText("z");
        Press(f.Button2);
        f.Edit10->SetText("5");
        f.Edit11->SetText("6");
        f.Edit13->SetText("2");
        f.Edit12->SetText("z");
        Press(f.Button3);
        Close(f);
    });
    ASSERT_EQ(doc.Elements.size(), 2u);
    const auto& line = static_cast<const TLine&>(*doc.Elements[0]);
    EXPECT_EQ(line.GetTypeName(), "Line");
    EXPECT_EQ(line.Start.GetX(), 3);
    EXPECT_EQ(line.End.GetY(), -4);
    EXPECT_EQ(line.GetLength(), 0);
    const auto& circle = static_cast<const TCircle&>(*doc.Elements[1]);
    EXPECT_EQ(circle.Center.GetX(), 5);
    EXPECT_EQ(circle.Center.GetY(), 6);
    EXPECT_EQ(circle.Radius, 2);
    EXPECT_EQ(circle.Diameter, 4);
    // The area is 2 * 2 * 3.1415926535. The comparison allows only a few units in the last place,
    // so pi in full precision, giving 12.566370614359, would fail here.
    EXPECT_DOUBLE_EQ(circle.Area, 12.566370614);
    EXPECT_EQ(circle.Roundness, 0);
}

TEST_F(ManualInputTest, ANumberThatIsNotOneShowsTheConversionErrorAndAddsNothing)
{
    Run([&](TManualInput& f) {
        // The two error boxes below.
        Responder().Answer(TDialogKind::MessageBox, IDOK);
        Responder().Answer(TDialogKind::MessageBox, IDOK);
        f.Edit1->SetText("abc");
        Press(f.Button1);
        EXPECT_TRUE(doc.Elements.empty());
        // The failed conversion must neither close the form nor clear the edit, so the operator
        // can correct the text.
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.Edit1->Text(), "abc");
        ASSERT_NE(Responder().Last(), nullptr);
        EXPECT_EQ(Responder().Last()->Request.Text, "'abc' is not a valid floating point value");
        EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::MessageBox);
        // An empty radius: the same, and the form goes on taking input.
        f.Edit13->SetText("");
        // Empty text is refused and not taken as zero.
        Press(f.Button3);
        EXPECT_TRUE(doc.Elements.empty());
        f.Edit1->SetText("1.5");
        Press(f.Button1);
        // Only the last press adds a point, made of 1.5 and the 0.0 still standing in Edit2.
        EXPECT_EQ(doc.Elements.size(), 1u);
        Close(f);
    });
}

TEST_F(ManualInputTest, ASizeThatIsNoFiniteNumberIsRefusedAndZeroOrNegativeRadiiAreTaken)
{
    // The refused texts are valid numbers themselves; what is derived from them is not finite. The
    // largest double is about 1.8e308: a radius of 1e308 has a diameter of 2e308, a radius of
    // 1e200 squares to 1e400, and 1e307 inches are 2.54e308 millimetres.
    const struct {
        const char* name;
        bool inch;
        std::function<void(TManualInput&)> type;  // fills the edits and presses Input
        const char* refused;                       // the text named, nullptr when taken
    } cases[] = {
        {"radius whose diameter overflows", false,
         [](TManualInput& f) { f.Edit13->SetText("1e308"); Press(f.Button3); }, "1e308"},
        {"radius whose area overflows", false,
         [](TManualInput& f) { f.Edit13->SetText("1e200"); Press(f.Button3); }, "1e200"},
        {"radius in inches beyond millimetres", true,
         [](TManualInput& f) { f.Edit13->SetText("1e307"); Press(f.Button3); }, "1e307"},
        {"point in inches beyond millimetres", true,
         [](TManualInput& f) { f.Edit2->SetText("-1e307"); Press(f.Button1); }, "-1e307"},
        {"line longer than a number", false,
         [](TManualInput& f) {
             // The ends are 2e200 apart, which a double can hold, but the square of that, 4e400,
             // is out of range. The box names the text of the end, not that of the start.
             f.Edit4->SetText("-1e200");
             f.Edit7->SetText("1e200");
             Press(f.Button2);
         },
         "1e200"},
        {"line whose extent overflows", false,
         [](TManualInput& f) {
             // Here the difference itself, 3.4e308, is already out of range before anything is
             // squared.
             f.Edit5->SetText("-1.7e308");
             f.Edit8->SetText("1.7e308");
             Press(f.Button2);
         },
         "1.7e308"},
        {"zero radius", false, [](TManualInput& f) { f.Edit13->SetText("0"); Press(f.Button3); }, nullptr},
        {"negative radius", false, [](TManualInput& f) { f.Edit13->SetText("-2.5"); Press(f.Button3); }, nullptr},
        {"large radius with a finite area", false,
         [](TManualInput& f) { f.Edit13->SetText("1e150"); Press(f.Button3); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Clear();
        doc.InchFlag = c.inch;
        // Forgets the boxes of the case before, so that Last() cannot find an old one.
        Responder().Reset();
        Run([&](TManualInput& f) {
            // Queued only for the refused cases, so an unexpected box in an accepted case finds no
            // answer.
            if (c.refused) Responder().Answer(TDialogKind::MessageBox, IDOK);
            c.type(f);
            EXPECT_TRUE(f.Visible());
            if (c.refused) {
                ASSERT_NE(Responder().Last(), nullptr);
                EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::MessageBox);
                EXPECT_EQ(Responder().Last()->Request.Text,
                          "'" + std::string(c.refused) + "' is not a valid floating point value");
            }
            Close(f);
        });
        // The accepted cases include a radius of 0 and one of -2.5: the sign and a zero size are
        // no reason for refusal.
        EXPECT_EQ(doc.Elements.size(), c.refused ? 0u : 1u);
    }
    doc.InchFlag = false;
}

TEST_F(ManualInputTest, CaptionsFollowTheLanguage)
{
    // Switched before Run makes the dialog, so this covers a form created in that language and not
    // one that is already open.
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    Run([](TManualInput& f) {
        EXPECT_EQ(f.Caption(), "手動輸入");
        EXPECT_EQ(f.GroupBox1->Caption(), "點輸入");
        EXPECT_EQ(f.GroupBox2->Caption(), "直線輸入");
        EXPECT_EQ(f.GroupBox3->Caption(), "圓輸入");
        EXPECT_EQ(f.Button3->Caption(), "輸入");
        EXPECT_EQ(f.Button4->Caption(), "關閉");
        Close(f);
    });
}
