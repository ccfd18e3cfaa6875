// Fuzz target of the stored-password check: the bytes up to the first NUL
// are the typed text, the rest the value a settings file holds. A value
// without the digest prefix is plain text and matches exactly the same
// bytes; a value with it matches only when it parses, and never when the
// typed text differs from the one a fresh digest was made of.
#include "FuzzSupport.h"

#include "commands/PasswordStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = FuzzBytes(data, size);
    const size_t split = bytes.find('\0');
    if (split == std::string::npos) return 0;
    const std::string typed = bytes.substr(0, split);
    const std::string stored = bytes.substr(split + 1);
    // Counts of more digits only make a run slow, not a path new (the
    // smallest count a check takes has five).
    if (IsPasswordDigest(stored)) {
        const size_t count = stored.find('$') + 1;
        const size_t end = stored.find('$', count);
        if (end == std::string::npos || end - count > 5) return 0;
    }
    const bool matches = PasswordMatches(typed, stored);
    if (!IsPasswordDigest(stored)) FUZZ_CHECK(matches == (typed == stored));
    if (IsPasswordDigest(stored) && matches) FUZZ_CHECK(PasswordMatches(typed, stored));
    if (IsDamagedPasswordDigest(stored)) FUZZ_CHECK(!matches);
    const std::string fresh = MakePasswordDigest(typed, PasswordDigestMinIterations);
    FUZZ_CHECK(PasswordMatches(typed, fresh));
    FUZZ_CHECK(!PasswordMatches(typed + "x", fresh));
    return 0;
}
