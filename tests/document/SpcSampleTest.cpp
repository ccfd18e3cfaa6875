// The document feeding SPC items: the senders of the element kinds and the
// sample itself, with the SPC window's grids following.
#include "document/DocumentForm.h"

#include "geometry/RegressionLine.h"
#include "geometry/TwoLineCrossPoint.h"
#include "platform/vcl/SysUtils.h"
#include "spc/SpcFm.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

using docform::DocumentFormTest;

// The document's form with the SPC window as the main window makes it (its
// message table put back: the window brings an English one of its own).
class SpcSampleTest : public DocumentFormTest {
protected:
    SpcSampleTest()
    {
        TVmMessage* table = VmMessage;
        window = std::make_unique<TSpcFm>(nullptr);
        VmMessage = table;
        SpcFm = window.get();
    }
    ~SpcSampleTest() override { SpcFm = nullptr; }

    // An item as the main window defines it, without values; its index.
    int AddItem(const char* name, const char* key, int elementNumber, int subgroupSize = 5)
    {
        TSpcStatistic item;
        item.Name = name;
        item.Key = key;
        item.ElementNumber = elementNumber;
        item.SubgroupSize = subgroupSize;
        item.Nominal = 10.0;
        item.UpperLimit = 10.05;
        item.LowerLimit = 9.95;
        window->Items.push_back(item);
        return static_cast<int>(window->Items.size()) - 1;
    }
    const TSpcStatistic& Item(int i) const { return window->Items[static_cast<size_t>(i)]; }
    // The newest value of an item, none without values.
    std::optional<double> NewestValue(int i) const
    {
        const TSpcStatistic& item = Item(i);
        if (item.ValueCount == 0) return std::nullopt;
        if (item.OpenCount > 0) return item.Values[static_cast<size_t>(item.OpenCount - 1)];
        return item.Subgroups.back().Values[static_cast<size_t>(item.SubgroupSize - 1)];
    }

    std::unique_ptr<TSpcFm> window;
};

TEST_F(SpcSampleTest, EachSenderSendsTheQuantityOfItsOwnClassOnly)
{
    // 0: a crossing point (a point); 1: a regression line (a line);
    // 2: a line; 3: a circle.
    auto crossing = std::make_unique<TTwoLineCrossPoint>();
    crossing->SetX(6.5);
    crossing->SetY(7.75);
    crossing->Angle = 63.4349;
    const TTwoLineCrossPoint& x = *crossing;
    doc.Elements.push_back(std::move(crossing));
    auto regression = std::make_unique<TRegressionLine>();
    regression->Start.SetX(0.5);
    regression->Start.SetY(1.0);
    regression->End.SetX(8.5);
    regression->End.SetY(7.0);
    regression->UpdateLength();
    regression->MaxShift = 0.0052;
    doc.Elements.push_back(std::move(regression));
    AddLine(0, 0, 3, 4);
    AddCircle(1, 1, 2.5);
    // The crossing point in a shifted part system: the point's X is the
    // part-system one.
    doc.Grid.Translated = true;
    doc.Grid.PartOrigin.SetX(0.5);
    doc.Grid.PartOrigin.SetY(0.0);

    struct TCase {
        const char* What;
        const char* Kind;
        int Element;
        const char* Key;
        std::optional<double> Sent;
    };
    const TCase cases[] = {
        {"a point key on a crossing point", "Point2D", 0, "Point2D_X", 6.0},
        {"its own angle", "TwoLineCrossPoint", 0, "TwoLineCrossPoint_Angle", 63.4349},
        {"a line key on a regression line", "Line", 1, "Line_Length", 10.0},
        {"its own deviation", "RegressionLine", 1, "RegressionLine_MaxShift", 0.0052},
        {"a line's length", "Line", 2, "Line_Length", 5.0},
        {"a circle's diameter", "Circle", 3, "Circle_Diameter", 5.0},
        {"a circle key on a line", "Circle", 2, "Circle_Diameter", std::nullopt},
        {"a circle key to the line sender", "Line", 2, "Circle_Diameter", std::nullopt},
        {"a regression key on a plain line", "RegressionLine", 2, "RegressionLine_Length", std::nullopt},
        {"a crossing key on a plain point's sender", "Point2D", 0, "TwoLineCrossPoint_X", std::nullopt},
        {"a supplementary angle", "TwoLineCrossPoint", 0, "TwoLineCrossPoint_AuxAngle", std::nullopt},
        {"the other supplementary angle", "TwoLineCrossPoint", 0, "TwoLineCrossPoint_AnotherAuxAngle",
         std::nullopt},
        {"a key in another case", "Circle", 3, "Circle_diameter", std::nullopt},
        {"an element past the list", "Circle", 4, "Circle_Diameter", std::nullopt},
        {"a negative element index", "Circle", -1, "Circle_Diameter", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const int item = AddItem("1", c.Key, c.Element + 1);
        doc.SendKindValue(c.Kind, c.Element, item, c.Key);
        const std::optional<double> sent = NewestValue(item);
        ASSERT_EQ(sent.has_value(), c.Sent.has_value());
        if (sent) { EXPECT_NEAR(*sent, *c.Sent, 1e-12); }
    }
    EXPECT_DOUBLE_EQ(x.LocalX, 6.0);
}

TEST_F(SpcSampleTest, EveryKindHasItsSenderAndOthersNone)
{
    for (const char* kind : {"Point2D", "Line", "Circle", "Rectangle", "Ellipse", "TwoLineCrossPoint", "RegressionLine",
                             "Arc", "ParallelLine", "Depth"})
        EXPECT_TRUE(TGeometricSet::HasValueSender(kind)) << kind;
    for (const char* kind : {"BSpline", "Point2DCollect", "Circle_Diameter", "circle", ""})
        EXPECT_FALSE(TGeometricSet::HasValueSender(kind)) << kind;
}

TEST_F(SpcSampleTest, ASampleFeedsItsItemAndTheWindowShowsIt)
{
    const int first = AddItem("1", "Circle_Diameter", 1);
    const int second = AddItem("2", "Circle_Diameter", 1);
    SpcFm->CurrentItem = second;
    for (int i = 0; i < 4; ++i) doc.AddSpcSample(second, 10.0 + 0.01 * i);
    EXPECT_EQ(Item(first).ValueCount, 0);
    EXPECT_EQ(Item(second).ValueCount, 4);
    EXPECT_EQ(Item(second).OpenCount, 4);
    // The item's row counts the values; the data grid shows the newest in
    // the open subgroup's row.
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(3, second + 1).str(), "4");
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(3, first + 1).str(), "");
    EXPECT_EQ(SpcFm->SpcDataStrGd->Cells(4, 1).str(), FormatFloat(VmMessage->DroFormat, 10.03).str());
    EXPECT_EQ(SpcFm->SpcAnalysisStrGd->Cells(1, 0).str(), "");
    // The fifth value completes the subgroup: the statistics are shown.
    doc.AddSpcSample(second, 10.04);
    EXPECT_EQ(Item(second).Subgroups.size(), 1u);
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(3, second + 1).str(), "5");
    EXPECT_EQ(SpcFm->SpcAnalysisStrGd->Cells(1, 0).str(), "2");
    EXPECT_EQ(SpcFm->SpcAnalysisStrGd->Cells(1, 3).str(), FormatFloat(VmMessage->DroFormat, 10.04).str());
}

TEST_F(SpcSampleTest, NoSampleOutsideTheItemsOrForANumberThatIsNotFinite)
{
    doc.AddSpcSample(0, 10.0);  // no items yet
    const int item = AddItem("1", "Circle_Diameter", 1);
    for (int index : {-1, 1, 2048}) doc.AddSpcSample(index, 10.0);
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()})
        doc.AddSpcSample(item, value);
    EXPECT_EQ(Item(item).ValueCount, 0);
    doc.AddSpcSample(item, 1e308);  // large, but a number
    EXPECT_EQ(Item(item).ValueCount, 1);

    SpcFm = nullptr;  // no window
    doc.AddSpcSample(item, 10.0);
    EXPECT_EQ(Item(item).ValueCount, 1);
}

TEST_F(SpcSampleTest, AFullProjectTakesNoValueThatWouldCompleteASubgroup)
{
    // A project of at most three subgroups: two in the first item, one in
    // the second; the open values of a subgroup still come in.
    window->MaxProjectSubgroups = 3;
    const int pairs = AddItem("1", "Circle_Diameter", 1, 2);
    const int singles = AddItem("2", "Circle_Diameter", 1, 1);
    for (int i = 0; i < 4; ++i) doc.AddSpcSample(pairs, 10.0);
    doc.AddSpcSample(singles, 10.0);
    ASSERT_EQ(Item(pairs).Subgroups.size() + Item(singles).Subgroups.size(), 3u);
    doc.AddSpcSample(pairs, 10.01);   // opens a subgroup
    doc.AddSpcSample(pairs, 10.02);   // would complete it
    doc.AddSpcSample(singles, 10.0);  // would be a subgroup of its own
    EXPECT_EQ(Item(pairs).ValueCount, 5);
    EXPECT_EQ(Item(pairs).OpenCount, 1);
    EXPECT_EQ(Item(singles).ValueCount, 1);
    EXPECT_EQ(SpcFm->SpcObjectStrGd->Cells(3, pairs + 1).str(), "5");
    // Room again once the bound is higher.
    window->MaxProjectSubgroups = 4;
    doc.AddSpcSample(pairs, 10.02);
    EXPECT_EQ(Item(pairs).Subgroups.size(), 3u);
}

}  // namespace
