// The table of element classes, driven from its own rows: every class it
// lists is made, copied and converted from its image element under its own
// name, so a row added later is checked by the same cases.
#include "ElementTestSupport.h"
#include "FakeDocument.h"

#include "geometry/ElementRegistry.h"
#include "geometry/ImageElement.h"
#include "geometry/MiddlePointLine.h"
#include "geometry/PointLineDis.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

class ElementRegistry : public ElementTest {};

std::string Record(const TElement& element)
{
    std::ostringstream out = RecordStream();
    element.WriteToStream(out);
    return out.str();
}

// A default element of the class moved off the origin (by the classes that
// take a translation), so that a copy that drops the coordinates writes
// another record.
std::unique_ptr<TElement> Moved(const TElementClass& c)
{
    std::unique_ptr<TElement> element = c.Create();
    element->Translate(12.5, -3.25);
    element->UpdateWorldBounds();
    return element;
}

// An image point at machine (x, y), 10 pixels a millimetre.
TImgPoint At(double x, double y)
{
    TImgPoint p(x * 10.0, y * 10.0);
    p.X = x;
    p.Y = y;
    return p;
}

// One image element of every class a measurement hands over.
std::vector<std::unique_ptr<TImageElement>> ImageElements()
{
    std::vector<std::unique_ptr<TImageElement>> all;
    all.push_back(std::make_unique<TImgPoint>(At(3.0, 4.0)));
    all.push_back(std::make_unique<TImgLine>());
    all.push_back(std::make_unique<TImgCircle>());
    all.push_back(std::make_unique<TImgArc>());
    all.push_back(std::make_unique<TImgEllipse>());
    auto group = std::make_unique<TImgPointGroup>();
    group->Points = {At(1.0, 2.0), At(-2.0, 0.5)};
    all.push_back(std::move(group));
    all.push_back(std::make_unique<TImgRegressionLine>());
    auto spline = std::make_unique<TImgBSpline>();
    spline->DefiningPoints = {At(0.0, 0.0), At(5.0, 2.0), At(9.0, -1.0)};
    spline->CurvePoints = {At(0.0, 0.0), At(2.5, 1.5), At(5.0, 2.0), At(9.0, -1.0)};
    all.push_back(std::move(spline));
    all.push_back(std::make_unique<TImgRect>());
    return all;
}

TEST_F(ElementRegistry, EveryClassIsMadeAndCopiedUnderItsOwnName)
{
    std::set<std::string_view> names;
    for (const TElementClass& c : ElementClasses()) {
        SCOPED_TRACE(std::string(c.TypeName));
        EXPECT_TRUE(names.insert(c.TypeName).second) << "listed twice";
        EXPECT_EQ(FindElementClass(c.TypeName), &c);

        const std::unique_ptr<TElement> made = c.Create();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTypeName(), AnsiString(c.TypeName));
        const std::unique_ptr<TElement> again = made->CreateNew();
        ASSERT_NE(again, nullptr);
        const TElement& madeAgain = *again;
        const TElement& madeFirst = *made;
        EXPECT_EQ(typeid(madeAgain), typeid(madeFirst));

        // The copy is of the same class and writes the same record, whether
        // made by the row or looked up by the element's name.
        const std::unique_ptr<TElement> source = Moved(c);
        const std::unique_ptr<TElement> byRow = c.Clone(*source);
        const std::unique_ptr<TElement> byName = CloneElement(*source);
        ASSERT_NE(byRow, nullptr);
        ASSERT_NE(byName, nullptr);
        const TElement &rowCopy = *byRow, &nameCopy = *byName, &original = *source;
        EXPECT_EQ(typeid(rowCopy), typeid(original));
        EXPECT_EQ(typeid(nameCopy), typeid(original));
        EXPECT_EQ(Record(*byRow), Record(*source));
        EXPECT_EQ(Record(*byName), Record(*source));

        if (c.CopyTolerances) {
            std::unique_ptr<TElement> target = c.Create();
            EXPECT_TRUE(c.CopyTolerances(*target, *source));
        }
    }
}

TEST_F(ElementRegistry, AnElementOfAnotherClassIsNotCopiedAsThisOne)
{
    for (const TElementClass& row : ElementClasses()) {
        for (const TElementClass& other : ElementClasses()) {
            if (&row == &other) continue;
            SCOPED_TRACE(std::string(row.TypeName) + " given " + std::string(other.TypeName));
            const std::unique_ptr<TElement> element = other.Create();
            const std::unique_ptr<TElement> copy = row.Clone(*element);
            // Only a class derived from the row's (a depth from a line) is
            // copied, and then as the row's class.
            if (copy) {
                EXPECT_EQ(copy->GetTypeName(), AnsiString(row.TypeName));
            } else if (row.CopyTolerances) {
                std::unique_ptr<TElement> target = other.Create();
                EXPECT_FALSE(row.CopyTolerances(*target, *element));
            }
        }
    }
    const std::unique_ptr<TElement> rectangle = CreateElement("Rectangle");
    EXPECT_EQ(FindElementClass("Point2D")->Clone(*rectangle), nullptr);
    EXPECT_EQ(FindElementClass("Line")->Clone(*CreateElement("Circle")), nullptr);
    EXPECT_EQ(FindElementClass("RegressionLine")->Clone(*CreateElement("Line")), nullptr);
}

TEST_F(ElementRegistry, AClassThatInheritsItsNameIsCopiedAsTheNamedClass)
{
    TMiddlePointLine mid;
    mid.Translate(1.5, 2.5);
    TPointLineDis distance;
    distance.Translate(-4.0, 7.0);
    struct Case {
        const TElement& Element;
        const std::type_info& CopiedAs;
    };
    const Case cases[] = {{mid, typeid(TPoint2D)}, {distance, typeid(TLine)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.CopiedAs.name());
        const std::unique_ptr<TElement> copy = CloneElement(k.Element);
        ASSERT_NE(copy, nullptr);
        const TElement& copied = *copy;
        EXPECT_EQ(typeid(copied), k.CopiedAs);
        EXPECT_EQ(Record(*copy), Record(k.Element));
    }
}

TEST_F(ElementRegistry, EveryMeasuredClassComesFromItsImageElementOnly)
{
    FakeDocument document;
    const std::vector<std::unique_ptr<TImageElement>> images = ImageElements();
    std::set<std::string> imageNames;
    for (const auto& image : images) imageNames.insert(image->GetTypeName().str());

    std::set<std::string> measured;
    for (const TElementClass& c : ElementClasses()) {
        if (c.ImageTypeName.empty()) {
            EXPECT_EQ(c.FromImage, nullptr) << c.TypeName;
            continue;
        }
        SCOPED_TRACE(std::string(c.TypeName));
        EXPECT_TRUE(imageNames.count(std::string(c.ImageTypeName))) << "no image element is named " << c.ImageTypeName;
        EXPECT_TRUE(measured.insert(std::string(c.ImageTypeName)).second) << "two classes from one image element";
        EXPECT_EQ(FindImageElementClass(c.ImageTypeName), &c);
        ASSERT_NE(c.FromImage, nullptr);
        for (const auto& image : images) {
            const std::unique_ptr<TElement> made = c.FromImage(*image, document);
            if (image->GetTypeName() == AnsiString(std::string(c.ImageTypeName))) {
                ASSERT_NE(made, nullptr);
                EXPECT_EQ(made->GetTypeName(), AnsiString(c.TypeName));
                // A measured element (a group or a spline with its points)
                // copies whole.
                const std::unique_ptr<TElement> copy = CloneElement(*made);
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(Record(*copy), Record(*made));
            } else {
                EXPECT_EQ(made, nullptr) << "made from " << image->GetTypeName().str();
            }
        }
    }
    // Every image element a measurement hands over has its class.
    EXPECT_EQ(measured, imageNames);
    EXPECT_EQ(FindImageElementClass(""), nullptr);
    EXPECT_EQ(FindImageElementClass("Point2D"), nullptr);
}

TEST_F(ElementRegistry, ImageElementsMakeWhatTheirClassesNeed)
{
    FakeDocument document;
    // A point group without points makes nothing.
    EXPECT_EQ(FindImageElementClass("PointGroup")->FromImage(TImgPointGroup(), document), nullptr);

    // A regression line comes with its length and mid point.
    TImgRegressionLine fitted;
    fitted.Line.Start.X = 1.0;
    fitted.Line.Start.Y = 1.0;
    fitted.Line.End.X = 4.0;
    fitted.Line.End.Y = 5.0;
    const std::unique_ptr<TElement> made = FindImageElementClass("RegressionLine")->FromImage(fitted, document);
    ASSERT_NE(made, nullptr);
    const auto& line = dynamic_cast<const TRegressionLine&>(*made);
    EXPECT_DOUBLE_EQ(line.GetLength(), 5.0);
    EXPECT_DOUBLE_EQ(line.GetMidPoint().GetX(), 2.5);
    EXPECT_DOUBLE_EQ(line.GetMidPoint().GetY(), 3.0);
}

}  // namespace
