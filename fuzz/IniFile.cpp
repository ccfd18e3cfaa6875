// INI files: whatever the file holds, what it reads as survives writes. A new
// key written and deleted again, or an existing key rewritten with the value
// it has, leaves every other key reading as before; the new key reads back as
// written.
#include "FuzzSupport.h"

#include "platform/vcl/Classes.h"
#include "platform/vcl/IniFiles.h"

#include <map>
#include <strings.h>
#include <string>
#include <utility>

namespace {

using Contents = std::map<std::pair<std::string, std::string>, std::string>;

// Every key of every section, as ReadString gives it.
Contents Read(const TIniFile& ini)
{
    Contents contents;
    TStringList sections;
    ini.ReadSections(&sections);
    for (int s = 0; s < sections.Count(); ++s) {
        TStringList keys;
        ini.ReadSection(sections[s], &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            FUZZ_CHECK(ini.ValueExists(sections[s], keys[k]));
            contents[{sections[s].c_str(), keys[k].c_str()}] = ini.ReadString(sections[s], keys[k], "").c_str();
        }
    }
    return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzScratchFile("settings.ini", FuzzBytes(data, size));
    TIniFile ini(path.c_str());
    const Contents before = Read(ini);

    // An existing key rewritten with its own value.
    if (!before.empty()) {
        const auto& [key, value] = *before.begin();
        ini.WriteString(key.first.c_str(), key.second.c_str(), value.c_str());
        FUZZ_CHECK(Read(ini) == before);
    }

    // A key of its own: reads back as written, the others stay.
    const AnsiString section = "Fuzz Section", ident = "Fuzz Key", value = "value = 1.5;x";
    const bool existed = ini.ValueExists(section, ident);
    const AnsiString old = ini.ReadString(section, ident, "");
    ini.WriteString(section, ident, value);
    FUZZ_CHECK(ini.ReadString(section, ident, "") == value);
    const Contents written = Read(ini);
    for (const auto& [key, text] : before)
        if (strcasecmp(key.first.c_str(), section.c_str()) != 0)
            FUZZ_CHECK(written.count(key) && written.at(key) == text);
    if (!ini.ValueExists(section, "Fuzz Number")) {
        ini.WriteFloat(section, "Fuzz Number", -1234.5678);
        FUZZ_CHECK(ini.ReadFloat(section, "Fuzz Number", 0.0) == -1234.5678);
        ini.DeleteKey(section, "Fuzz Number");
    }

    // Written back as it was (or deleted when it was not there): as before.
    if (existed)
        ini.WriteString(section, ident, old);
    else
        ini.DeleteKey(section, ident);
    FUZZ_CHECK(Read(ini) == before);
    return 0;
}
