// Image-element records (points, lines, circles, point groups and the
// classes with an empty record). The first byte chooses the class, the rest
// is the record. An accepted record is written back and read back to the
// same record; a refused one (the stream failed) leaves an element that still
// writes a record that reads back. A point group takes its points only from a
// whole record, so a refused one leaves it as it was.
#include "FuzzSupport.h"

#include "geometry/ImageElement.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::unique_ptr<TImageElement>> Prototypes()
{
    std::vector<std::unique_ptr<TImageElement>> all;
    all.push_back(std::make_unique<TImgPoint>());
    all.push_back(std::make_unique<TImgLine>());
    all.push_back(std::make_unique<TImgCircle>());
    all.push_back(std::make_unique<TImgPointGroup>());
    all.push_back(std::make_unique<TImgArc>());
    all.push_back(std::make_unique<TImgEllipse>());
    all.push_back(std::make_unique<TImgRegressionLine>());
    all.push_back(std::make_unique<TImgBSpline>());
    all.push_back(std::make_unique<TImgRect>());
    return all;
}

std::string Record(const TImageElement& element)
{
    std::ostringstream out;
    out.precision(17);
    element.WriteToStream(out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<std::unique_ptr<TImageElement>> prototypes = Prototypes();
    if (size == 0)
        return 0;
    const TImageElement& prototype = *prototypes[data[0] % prototypes.size()];

    std::unique_ptr<TImageElement> element = prototype.CreateNew();
    std::istringstream in(FuzzBytes(data + 1, size - 1));
    const std::string before = Record(*element);
    element->ReadFromStream(in);
    const std::string record = Record(*element);
    if (in.fail() && dynamic_cast<const TImgPointGroup*>(&prototype))
        FUZZ_CHECK(record == before);

    std::unique_ptr<TImageElement> again = prototype.CreateNew();
    std::istringstream back(record);
    again->ReadFromStream(back);
    FUZZ_CHECK(!back.fail());
    FUZZ_CHECK(Record(*again) == record);
    FUZZ_CHECK(again->GetTypeName() == prototype.GetTypeName());
    return 0;
}
