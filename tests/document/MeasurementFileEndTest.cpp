// Where a measurement file ends: white space after the last record is no
// record, whatever line ends it has; anything else after it is read as one.
#include "DocumentForm.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include <string>

using docform::DocumentFormTest;

namespace {

// Loads small files that differ only in what follows their last record and checks where reading
// stops. A file is the unit line and then the records. A complete load returns true without a box.
// One with a stray word returns false, shows one box and still keeps the record before the word.
class MeasurementFileEnd : public DocumentFormTest {
protected:
    // A point at (1, 2) in machine millimetres.
    static std::string PointRecord()
    {
        std::string r = "Point2D\n1\n2\n";
        // These zeros with the name, two coordinates and two closing lines make a record of 29
        // lines.
        for (int i = 0; i < 24; ++i) r += "0\n";
        return r + "-1\n1\n";
    }
    TempFolder folder;
    // Declared after folder, because members are constructed in order and this one takes its path.
    DravoHome home{folder.Path()};
};

TEST_F(MeasurementFileEnd, WhiteSpaceAfterTheLastRecordEndsTheFileAndAnythingElseIsARecord)
{
    const std::string point = PointRecord();
    struct Case {
        const char* What;
        std::string Bytes;
        size_t Elements;
        bool Complete;
    };
    const Case cases[] = {
        {"the unit alone", "0\n", 0, true},
        {"the unit without its line feed", "0", 0, true},
        {"blank lines and blanks after the unit", "0\n\n \t\n", 0, true},
        {"one record", "0\n" + point, 1, true},
        {"the last line without its line feed", "0\n" + point.substr(0, point.size() - 1), 1, true},
        {"blank lines after the last record", "0\n" + point + "\n\n  \n", 1, true},
        {"carriage returns after the last record", "0\n" + point + "\r\n\r\n", 1, true},
        {"a word after the last record", "0\n" + point + "\nend\n", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Responder().Reset();
        if (!c.Complete) Responder().Answer(IDOK);
        TempFolder::Write(folder / "part.vmf", c.Bytes);
        EXPECT_EQ(doc.LoadFromFile(folder / "part.vmf"), c.Complete);
        EXPECT_EQ(doc.Elements.size(), c.Elements);
        EXPECT_EQ(Responder().Shown().size(), c.Complete ? 0u : 1u);
        // An answer left over would mean that the expected box never came up.
        EXPECT_EQ(Responder().PendingAnswers(), 0u);
    }
}

}  // namespace
