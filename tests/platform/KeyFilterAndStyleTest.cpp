// An edit's key handler that takes or replaces the typed key, a form kept on
// top of the others, and emptying one column of a string grid.
#include "support/Operator.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(EditKeyPress, HandlerPassesTakesOrReplacesTheTypedKey)
{
    struct Case {
        const char* Start;
        Qt::Key Key;
        const char* Typed;
        char Replacement;  // what the handler makes of the key; 1 leaves it
        const char* Shown;
    };
    // The handler can pass the key, swallow it with 0 or swap it: '5' turned into '.' makes "0"
    // into "0.", and 'x' turned into a backspace deletes the 2 of "12".
    const Case cases[] = {
        {"12", Qt::Key_3, "3", 1, "123"},
        {"12", Qt::Key_A, "a", 0, "12"},
        {"0", Qt::Key_5, "5", '.', "0."},
        {"12", Qt::Key_Backspace, "", 1, "1"},
        {"12", Qt::Key_X, "x", '\b', "1"},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.Show();
        TEdit edit(&form, &form);
        edit.SetText(c.Start);
        auto* line = static_cast<QLineEdit*>(edit.Widget());
        // With the cursor at the end, a typed key appends and a backspace removes the last
        // character.
        line->setCursorPosition(static_cast<int>(std::string(c.Start).size()));
        std::vector<char> seen;
        edit.OnKeyPress = [&](TObject* sender, char& key) {
            EXPECT_EQ(sender, &edit);
            // Recorded before the replacement, so the list holds what was typed; its size of 1
            // later shows that a replaced key does not call the handler again.
            seen.push_back(key);
            if (c.Replacement != 1)
                key = c.Replacement;
        };
        int changes = 0;
        edit.OnChange = [&](TObject*) { ++changes; };
        op::Key(line, c.Key, Qt::NoModifier, c.Typed);
        SCOPED_TRACE(std::string(c.Start) + " + " + c.Typed);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(edit.Text(), c.Shown);
        // The control's text and the Qt line edit behind it must agree.
        EXPECT_EQ(line->text().toStdString(), c.Shown);
        // A swallowed key leaves the text alone and reports no change; a replaced one reports a
        // single change, not one for each character involved.
        EXPECT_EQ(changes, std::string(c.Shown) == c.Start ? 0 : 1);
    }
}

TEST(EditKeyPress, ReadOnlyEditTypesNoReplacement)
{
    TForm form(nullptr);
    TEdit edit(&form, &form);
    edit.SetText("0");
    edit.SetReadOnly(true);
    // The replacement is inserted by the handler's path rather than by Qt's own typing, so
    // read-only has to hold there too.
    edit.OnKeyPress = [](TObject*, char& key) { key = '.'; };
    op::Key(edit.Widget(), Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_EQ(edit.Text(), "0");
}

TEST(FormStyle, StayOnTopSetsTheWindowFlagAndAShownFormStaysShown)
{
    TForm form(nullptr);
    form.Show();
    form.SetFormStyle(fsStayOnTop);
    EXPECT_EQ(form.FormStyle(), fsStayOnTop);
    EXPECT_TRUE(form.Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget when its window flags change, so a form that was visible has to be shown
    // again.
    EXPECT_TRUE(form.Widget()->isVisible());
    EXPECT_TRUE(form.Visible());

    form.SetFormStyle(fsNormal);
    EXPECT_FALSE(form.Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.Widget()->isVisible());

    // The opposite case: a form not yet shown takes the flag without appearing.
    TForm hidden(nullptr);
    hidden.SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(hidden.Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(hidden.Widget()->isVisible());
}

TEST(StringGrid, ClearColEmptiesOneColumnOnScreenToo)
{
    TForm form(nullptr);
    TStringGrid grid(&form, &form);
    grid.SetColCount(3);
    grid.SetRowCount(3);
    // Each cell gets its own value, such as 21 for column 2, row 1, so a swapped column and row
    // would be noticed.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            grid.SetCell(c, r, std::to_string(10 * c + r));
    grid.ClearCol(1);
    grid.ClearCol(3);   // outside: ignored
    grid.ClearCol(-1);
    auto* table = static_cast<QTableWidget*>(grid.Widget());
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const std::string expected = c == 1 ? "" : std::to_string(10 * c + r);
            EXPECT_EQ(grid.Cells(c, r), expected) << c << "," << r;
            // The grid takes the column first, QTableWidget the row first. An emptied cell keeps
            // its item, with empty text.
            EXPECT_EQ(table->item(r, c)->text().toStdString(), expected) << c << "," << r;
        }
}
