// Element records of the measurement file, for every registered element
// class: the record's first word names the class. An accepted record is
// written back and read back to the same record; after a refused one
// (the stream failed) the element still writes a record that reads back.
#include "FuzzSupport.h"

#include "geometry/Element.h"
#include "geometry/ElementRegistry.h"
#include "geometry/ViewSettings.h"
#include "texts/VmMessage.h"

#include <memory>
#include <sstream>
#include <string>

namespace {

// As the measurement file writes: enough digits to read every double back.
std::string Record(const TElement& element)
{
    std::ostringstream out;
    out.precision(17);
    element.WriteToStream(out);
    return out.str();
}

// The record read into a new element of the class, written again.
void CheckReadsBack(std::string_view typeName, const std::string& record)
{
    std::unique_ptr<TElement> again = CreateElement(typeName);
    std::istringstream in(record);
    again->ReadFromStream(in);
    FUZZ_CHECK(!in.fail());
    FUZZ_CHECK(Record(*again) == record);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ResetViewSettings();
    VmMessage->SetLanguage(TVmMessage::English);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = FuzzBytes(data, size);
    std::istringstream peek(bytes);
    std::string typeName;
    if (!(peek >> typeName))
        return 0;
    std::unique_ptr<TElement> element = CreateElement(typeName);
    if (!element)
        return 0;

    std::istringstream in(bytes);
    element->ReadFromStream(in);
    CheckReadsBack(typeName, Record(*element));
    return 0;
}
