// Passwords as salted one-way digests. No password is kept, written or
// compared in the clear:
// - a digest is PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes with a
//   16-byte salt from the system's random source and a 32-byte key, stored
//   as "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>"; the
//   iteration count is read from the value, so it can be changed later
//   within its bounds without breaking the digests stored before;
// - a digest whose count lies outside 10,000 to 200,000 or whose key is not
//   32 bytes is damaged: it is refused before any key is derived, so a
//   damaged file cannot stall the check, and no password matches it;
// - the shipped passwords (the default operator password and the two
//   engineer passwords) are digests in the data file "DravoPSWD.ini" beside
//   the program, section [Defaults], keys Operator, Engineer1, Engineer2; a
//   site changes one by replacing its digest. A missing file or key makes
//   that password impossible to give (one line on stderr names it);
// - the operator's own password is a digest under [PSWD] pswd of the
//   program's settings file. A plain-text value written before is still
//   accepted and is replaced by its digest at its first match. An empty
//   value counts as none (the shipped default applies); a damaged digest
//   there opens nothing and is named by one line on stderr.
// Comparisons are exact (case-sensitive, nothing trimmed) and take the same
// time whatever byte differs first.
#pragma once

#include <optional>
#include <string>

inline constexpr const char* PasswordDigestPrefix = "pbkdf2-sha256$";
inline constexpr int PasswordDigestIterations = 100000;
// The digests a check takes: counts near the one written, keys of its length.
inline constexpr int PasswordDigestMinIterations = 10000;
inline constexpr int PasswordDigestMaxIterations = 200000;
inline constexpr int PasswordDigestKeyBytes = 32;
// The data file of the shipped passwords in the program folder, its section and keys.
inline constexpr const char* ShippedPasswordsFile = "DravoPSWD.ini";
inline constexpr const char* ShippedPasswordsSection = "Defaults";
inline constexpr const char* ShippedOperatorKey = "Operator";
inline constexpr const char* ShippedEngineer1Key = "Engineer1";
inline constexpr const char* ShippedEngineer2Key = "Engineer2";
// Where the operator's own password lives in the program's settings file.
inline constexpr const char* OperatorPasswordSection = "PSWD";
inline constexpr const char* OperatorPasswordKey = "pswd";

// A fresh digest of the password: a new random salt every time.
std::string MakePasswordDigest(const std::string& password, int iterations = PasswordDigestIterations);
// True for a value that starts with the digest prefix (it may still be damaged).
bool IsPasswordDigest(const std::string& value);
// True for a value with the digest prefix that is no digest a check takes.
bool IsDamagedPasswordDigest(const std::string& value);
// How many keys the password checks and MakePasswordDigest derived in this
// process (one derivation is the slow part of a check).
unsigned long long PasswordKeysDerived();
// The typed text against a stored value: a digest through its own salt and
// iteration count, a value with the prefix that does not parse never, any
// other value as plain text (compared through SHA-256 of both, so its
// length does not show).
bool PasswordMatches(const std::string& typed, const std::string& stored);
// The digest of a shipped password from the data file; none (after one
// line on stderr) when the file, the key or a digest there is missing.
std::optional<std::string> ShippedPasswordDigest(const char* key);

// The operator password check: the stored [PSWD] pswd, or the shipped
// default while there is none (or it is empty). A plain-text value that matched is replaced
// by its digest.
bool OperatorPasswordMatches(const std::string& typed);
// Stores a fresh digest of the password as the operator password; false
// when the settings file could not be written.
bool StoreOperatorPassword(const std::string& password);
// Stores a copy of the shipped default's digest as the operator password;
// false when the settings file could not be written. Without a shipped
// default nothing is stored (silently in the window, the stderr line names
// the missing setting) and the old value stays.
bool StoreDefaultOperatorPassword();
// The engineer level a text unlocks: 1 for the level-1 password, else 2 for
// the level-2 password, else 0.
int EngineerUnlockLevel(const std::string& typed);
