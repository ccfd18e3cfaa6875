/*
 * Builds, parses and compares password digests, and reads or writes them through two INI files.
 * The operator and engineer checks fetch a stored string and pass it to PasswordMatches, which
 * derives a key from the typed text with the salt and count found in that string. New operator
 * values are made by MakePasswordDigest and written by WriteOperatorValue; the shipped default is
 * copied as it stands. The files are opened anew for each call, so the derivation counter is the
 * one piece of state held here between calls.
 */
#include "commands/PasswordStore.h"

#include "platform/vcl/IniFiles.h"
#include "platform/vcl/ProgramFolder.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int SaltBytes = 16;
constexpr const char* Scheme = "pbkdf2-sha256";

// How many keys the checks derived in this process.
unsigned long long Derivations = 0;

struct TDigest {
    int Iterations = 0;
    QByteArray Salt;
    QByteArray Key;
};

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// Every byte looked at, no early exit; different lengths never match.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    // The loop indexes b by the size of a, so unequal lengths must leave first.
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    // Differences gather through OR and cannot cancel out: 0x41 against 0x43 leaves 0x02 set
    // whatever follows.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QByteArray Derive(const std::string& password, const QByteArray& salt, int iterations, int keyBytes)
{
    // A digest that ParseDigest refuses never gets here and leaves the count unchanged.
    ++Derivations;
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, Bytes(password), salt, iterations,
                                              static_cast<quint64>(keyBytes));
}

bool DecodeBase64(const std::string& text, QByteArray& out)
{
    // Qt decodes empty text successfully to an empty array, so an empty salt or key field has to
    // be refused here.
    if (text.empty()) return false;
    // Without the abort option Qt skips characters outside the alphabet, and a damaged field would
    // decode to other bytes instead of failing.
    const auto decoded = QByteArray::fromBase64Encoding(Bytes(text), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return false;
    out = decoded.decoded;
    return true;
}

// Splits the value at each '$' and accepts exactly four fields: scheme, count, salt, key. A
// missing field or a trailing '$' changes the number of parts, so the value is refused; an empty
// value gives one empty part and fails too.
std::optional<TDigest> ParseDigest(const std::string& value)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = value.find('$', start);
        parts.push_back(value.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    if (parts.size() != 4 || parts[0] != Scheme) return std::nullopt;
    const std::string& count = parts[1];
    // A damaged or hostile value must not stall the check on the window's
    // thread: only counts near the one written are taken, so no key is
    // derived for any other.
    if (count.empty() || count.size() > 9 || count[0] == '0') return std::nullopt;
    // At most nine digits arrive here, so the sum stays below 1,000,000,000 and cannot overflow.
    // For "100000" it grows 1, 10, 100 up to 100000, which lies within the bounds.
    long long iterations = 0;
    for (char c : count) {
        if (c < '0' || c > '9') return std::nullopt;
        iterations = iterations * 10 + (c - '0');
    }
    if (iterations < PasswordDigestMinIterations || iterations > PasswordDigestMaxIterations) return std::nullopt;
    TDigest digest;
    digest.Iterations = static_cast<int>(iterations);
    if (!DecodeBase64(parts[2], digest.Salt) || !DecodeBase64(parts[3], digest.Key)) return std::nullopt;
    // The salt may have another length than SaltBytes; the key length is fixed.
    if (digest.Key.size() != PasswordDigestKeyBytes) return std::nullopt;
    return digest;
}

std::string ShippedFileName() { return ProgramFile(ShippedPasswordsFile).str(); }

// The stored operator value; present is false for a missing key and for an
// empty value, which the program never writes.
std::string StoredOperatorValue(bool& present)
{
    const TIniFile ini(ProgramSettingsFileName());
    const std::string value = ini.ReadString(OperatorPasswordSection, OperatorPasswordKey, "").str();
    present = !value.empty();
    return value;
}

bool WriteOperatorValue(const std::string& value)
{
    // An EIniFileException becomes false; any other exception passes on to the caller.
    try {
        TIniFile ini(ProgramSettingsFileName(), TNewFileAccess::OwnerOnly);
        ini.WriteString(OperatorPasswordSection, OperatorPasswordKey, value);
        return true;
    } catch (const EIniFileException&) {
        return false;
    }
}

}  // namespace

// The iteration count is not checked here and must lie within the bounds of ParseDigest: a digest
// made with 5000 would be refused at every later check.
std::string MakePasswordDigest(const std::string& password, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = Derive(password, salt, iterations, PasswordDigestKeyBytes);
    // Base64 text holds no '$', so the fields can be split again without escaping.
    return std::string(PasswordDigestPrefix) + std::to_string(iterations) + "$" + salt.toBase64().toStdString() +
           "$" + key.toBase64().toStdString();
}

bool IsPasswordDigest(const std::string& value) { return value.starts_with(PasswordDigestPrefix); }

bool IsDamagedPasswordDigest(const std::string& value) { return IsPasswordDigest(value) && !ParseDigest(value); }

unsigned long long PasswordKeysDerived() { return Derivations; }

bool PasswordMatches(const std::string& typed, const std::string& stored)
{
    // The prefix alone decides the branch: a damaged digest is never compared as plain text.
    if (IsPasswordDigest(stored)) {
        const std::optional<TDigest> digest = ParseDigest(stored);
        if (!digest) return false;
        return SameBytes(Derive(typed, digest->Salt, digest->Iterations, static_cast<int>(digest->Key.size())),
                         digest->Key);
    }
    // Empty typed text would match an empty stored value here, so callers sort out an empty value
    // beforehand, as OperatorPasswordMatches does through present.
    return SameBytes(QCryptographicHash::hash(Bytes(typed), QCryptographicHash::Sha256),
                     QCryptographicHash::hash(Bytes(stored), QCryptographicHash::Sha256));
}

std::optional<std::string> ShippedPasswordDigest(const char* key)
{
    const std::string file = ShippedFileName();
    const TIniFile ini(file);
    const std::string value = ini.ReadString(ShippedPasswordsSection, key, "").str();
    // Plain text is refused here, unlike in the operator's own setting, where it still counts as a
    // password.
    if (!IsPasswordDigest(value) || !ParseDigest(value)) {
        std::fprintf(stderr, "Dravo: no password digest %s in [%s] of %s; that password cannot be given\n", key,
                     ShippedPasswordsSection, file.c_str());
        return std::nullopt;
    }
    return value;
}

bool OperatorPasswordMatches(const std::string& typed)
{
    bool present = false;
    const std::string stored = StoredOperatorValue(present);
    if (!present) {
        const std::optional<std::string> shipped = ShippedPasswordDigest(ShippedOperatorKey);
        return shipped && PasswordMatches(typed, *shipped);
    }
    // PasswordMatches would refuse a damaged digest as well; the separate test is what gets the
    // line onto stderr.
    if (IsDamagedPasswordDigest(stored)) {
        std::fprintf(stderr, "Dravo: the password digest in [%s] %s of %s is damaged; no password opens the lock\n",
                     OperatorPasswordSection, OperatorPasswordKey, ProgramSettingsFileName().c_str());
        return false;
    }
    if (!PasswordMatches(typed, stored)) return false;
    // A value written in the clear before is replaced by its digest.
    if (!IsPasswordDigest(stored)) WriteOperatorValue(MakePasswordDigest(stored));
    return true;
}

// Even an empty password gives a non-empty digest, so it counts as present and the shipped default
// no longer applies.
bool StoreOperatorPassword(const std::string& password) { return WriteOperatorValue(MakePasswordDigest(password)); }

bool StoreDefaultOperatorPassword()
{
    const std::optional<std::string> shipped = ShippedPasswordDigest(ShippedOperatorKey);
    // A missing default returns true, because false is kept for a failed write. The copy keeps the
    // shipped salt and count and derives no key.
    return !shipped || WriteOperatorValue(*shipped);
}

// Level 1 is tried first, so it wins if both digests fit the text. A missing level-1 digest does
// not stop the level-2 check. Text that fits neither costs one derivation for each digest present.
int EngineerUnlockLevel(const std::string& typed)
{
    if (const std::optional<std::string> level1 = ShippedPasswordDigest(ShippedEngineer1Key))
        if (PasswordMatches(typed, *level1)) return 1;
    if (const std::optional<std::string> level2 = ShippedPasswordDigest(ShippedEngineer2Key))
        if (PasswordMatches(typed, *level2)) return 2;
    return 0;
}
