// The SPC setup form: its fixed layout, the one prefill of the negative limit
// from the positive one by a mouse click (never by the Tab key), and OK and
// Cancel, which only close it and leave its texts for the next use.
#include "support/Operator.h"

#include "platform/vcl/Responder.h"
#include "spc/SpcDefineForm.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class SpcDefineFormTest : public ::testing::Test {
protected:
    // One use of the form: shown modally while operate works its controls
    // as the operator does; returns the modal result.
    TModalResult Use(const std::function<void()>& operate)
    {
        Responder().AnswerWith([&](const TDialogRequest& request) {
            EXPECT_EQ(request.Form, &form);
            EXPECT_TRUE(form.Visible());
            operate();
            return TDialogAnswer{};
        });
        const TModalResult result = form.ShowModal();
        EXPECT_FALSE(form.Visible());
        EXPECT_TRUE(Responder().Problems().empty());
        return result;
    }
    // The operator's keys into the control that has the focus.
    static void Type(TWinControl* control, const std::string& text)
    {
        for (char c : text)
            op::Key(control->Widget(), c, Qt::NoModifier, QString(QChar::fromLatin1(c)));
    }
    static void Replace(TEdit* edit, const std::string& text)
    {
        edit->SetFocus();
        edit->SetText("");
        Type(edit, text);
    }
    static void Tab(TWinControl* from) { op::Key(from->Widget(), Qt::Key_Tab); }
    static void Click(TControl* control) { op::Click(control->Widget()); }
    std::string Text(const TControl* control) const { return control->Text().str(); }

    TSpcDefineForm form{nullptr};
};

TEST_F(SpcDefineFormTest, TheFormAsItIsMade)
{
    EXPECT_EQ(form.Caption(), "SPC Setup");
    EXPECT_EQ(form.BorderStyle(), bsDialog);
    EXPECT_TRUE(form.BorderIcons().Empty());
    EXPECT_EQ(form.FormStyle(), fsStayOnTop);
    EXPECT_EQ(form.Position(), poScreenCenter);
    EXPECT_EQ(form.ClientWidth(), 225);
    EXPECT_EQ(form.ClientHeight(), 217);
    EXPECT_EQ(form.Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(form.Font()->Size(), 8);
    EXPECT_EQ(form.Confirmed, 0);
    EXPECT_EQ(form.NegativeLimitFilled, 0);
    EXPECT_EQ(form.Panel1->Align(), alClient);

    // Label and field of each row, one row below the other; the field at
    // the label's right, in tab order.
    const struct {
        const TControl* Label;
        const char* Caption;
        const TWinControl* Field;
        const char* Text;
    } rows[] = {
        {form.Item_Name, "Control Item", form.SpcItemNameEdit, ""},
        {form.Standard, "Standard Value", form.Edit1, "0.000"},
        {form.Upper_Limit, "Positive Limit", form.Edit2, "0.000"},
        {form.Lower_Limit, "Negative Limit", form.Edit3, "0.000"},
        {form.SamplingNo, "Sample No.", form.cbSampleNum, "5"},
    };
    int top = -1;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].Caption);
        EXPECT_EQ(Text(rows[i].Label), rows[i].Caption);
        EXPECT_EQ(Text(rows[i].Field), rows[i].Text);
        EXPECT_EQ(rows[i].Field->TabOrder(), static_cast<int>(i));
        EXPECT_EQ(rows[i].Label->Parent(), form.Panel1);
        EXPECT_EQ(rows[i].Field->Parent(), form.Panel1);
        EXPECT_GT(rows[i].Field->Left(), rows[i].Label->Left() + rows[i].Label->Width() - 1);
        EXPECT_GT(rows[i].Field->Top(), top);
        top = rows[i].Field->Top() + rows[i].Field->Height() - 1;
    }
    EXPECT_EQ(form.cbSampleNum->Style(), csDropDown);
    std::vector<std::string> sizes;
    for (int i = 0; i < form.cbSampleNum->Items()->Count(); ++i)
        sizes.push_back(form.cbSampleNum->Items()->Strings(i).str());
    EXPECT_EQ(sizes, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

    // The two buttons, 46 x 25, side by side at the bottom right, below the
    // fields.
    EXPECT_EQ(Text(form.SpcOKBbtn), "OK");
    EXPECT_EQ(Text(form.SpcCancelBBtn), "Cancel");
    EXPECT_EQ(form.SpcOKBbtn->TabOrder(), 5);
    EXPECT_EQ(form.SpcCancelBBtn->TabOrder(), 6);
    for (const TBitBtn* b : {form.SpcOKBbtn, form.SpcCancelBBtn}) {
        EXPECT_EQ(b->Width(), 46);
        EXPECT_EQ(b->Height(), 25);
        EXPECT_GT(b->Top(), top);
        EXPECT_LE(b->Top() + b->Height(), 217);
        EXPECT_GT(b->Left(), 225 / 2 - 46);
    }
    EXPECT_LT(form.SpcOKBbtn->Left() + 46, form.SpcCancelBBtn->Left() + 1);
    EXPECT_LE(form.SpcCancelBBtn->Left() + 46, 225);
}

// The first mouse click into the negative limit after the form was made
// takes the positive limit's text, whatever the field held; no later click
// does, in the same use or the next.
TEST_F(SpcDefineFormTest, OnlyTheFirstClickIntoTheNegativeLimitCopiesThePositiveOne)
{
    Use([&] {
        Replace(form.Edit2, "0.050");
        Replace(form.Edit3, "0.020");
        Click(form.Edit3);
        EXPECT_EQ(Text(form.Edit3), "0.050");
        EXPECT_EQ(form.NegativeLimitFilled, 1);
        Replace(form.Edit3, "0.030");
        Click(form.Edit3);
        EXPECT_EQ(Text(form.Edit3), "0.030");
        Click(form.SpcOKBbtn);
    });
    EXPECT_EQ(form.Confirmed, 1);
    form.Confirmed = 0;
    Use([&] {
        Replace(form.Edit2, "0.100");
        Click(form.Edit3);
        EXPECT_EQ(Text(form.Edit3), "0.030");
        Click(form.SpcOKBbtn);
    });
    EXPECT_EQ(Text(form.Edit3), "0.030");
    EXPECT_EQ(form.NegativeLimitFilled, 1);
}

// Reaching the negative limit with the Tab key is no click: it keeps what
// it held, and the first mouse click afterwards still copies.
TEST_F(SpcDefineFormTest, TheTabKeyDoesNotCopyThePositiveLimit)
{
    Use([&] {
        // The key focus moves within the active window only.
        form.Widget()->window()->activateWindow();
        QApplication::processEvents();
        Replace(form.Edit2, "0.010");
        Tab(form.Edit2);
        EXPECT_TRUE(form.Edit3->Focused());
        EXPECT_EQ(Text(form.Edit3), "0.000");
        Type(form.Edit3, "7");
        EXPECT_EQ(form.NegativeLimitFilled, 0);
        Tab(form.Edit3);
        EXPECT_TRUE(form.cbSampleNum->Focused());
        Click(form.Edit3);
        EXPECT_EQ(Text(form.Edit3), "0.010");
        Click(form.SpcOKBbtn);
    });
}

// Both buttons close the form the same way; the answer is Confirmed. The
// texts stay as typed for the next use, also after Cancel, and the form
// takes any text: the caller converts and checks.
TEST_F(SpcDefineFormTest, OkAndCancelOnlyCloseAndTheTextsStay)
{
    const TModalResult ok = Use([&] {
        Replace(form.Edit1, "10.000");
        Click(form.SpcOKBbtn);
    });
    EXPECT_EQ(form.Confirmed, 1);

    form.Confirmed = 1;
    const TModalResult cancel = Use([&] {
        Replace(form.SpcItemNameEdit, "Bore ");
        Replace(form.Edit1, "abc");
        Replace(form.Edit2, "1e308");
        Replace(form.Edit3, "-0,5");
        form.cbSampleNum->SetFocus();
        form.cbSampleNum->SetText("");
        Type(form.cbSampleNum, "7");
        Click(form.SpcCancelBBtn);
    });
    EXPECT_EQ(form.Confirmed, 0);
    EXPECT_EQ(ok, cancel);
    const struct {
        const TControl* Field;
        const char* Text;
    } kept[] = {{form.SpcItemNameEdit, "Bore "}, {form.Edit1, "abc"}, {form.Edit2, "1e308"},
                {form.Edit3, "-0,5"},            {form.cbSampleNum, "7"}};
    for (const auto& k : kept)
        EXPECT_EQ(Text(k.Field), k.Text);

    // Shown again: the texts are there, and OK takes them as they stand.
    Use([&] {
        for (const auto& k : kept)
            EXPECT_EQ(Text(k.Field), k.Text);
        Click(form.SpcOKBbtn);
    });
    EXPECT_EQ(form.Confirmed, 1);
    EXPECT_EQ(Text(form.cbSampleNum), "7");
}

}  // namespace
