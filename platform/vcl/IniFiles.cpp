/*
 * Reads and changes an INI file through a list of parsed lines that mirrors the file on disk.
 * Reads call Load first, which parses the file again only when its stamp has changed, and then
 * search the lines. Writes also start with Load, edit the lines in memory and end in Save, which
 * replaces the whole file. Line indices from FindSection and FindKey hold only until the next Load
 * or edit. Lines that are neither section nor key keep their text, so comments survive a rewrite.
 */
#include "platform/vcl/IniFiles.h"

#include "platform/vcl/Classes.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Folds only the ASCII letters A to Z, whatever the locale; other bytes, such as those of accented
// letters, must match exactly.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

size_t SkipBlanks(const std::string& s, size_t i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i;
}

// A line break inside a name or value would start a new line in the file and
// could forge keys or sections there; it is written as a blank instead.
std::string OneLine(const AnsiString& s)
{
    std::string t = s.str();
    for (char& c : t)
        if (c == '\r' || c == '\n') c = ' ';
    return t;
}

// Takes "\n", "\r" and "\r\n" each as one break. A break at the very end adds no empty line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& s)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < s.size()) {
        const size_t end = s.find_first_of("\r\n", i);
        if (end == std::string::npos) {
            lines.push_back(s.substr(i));
            break;
        }
        lines.push_back(s.substr(i, end - i));
        i = end + 1;
        // Without this step the "\n" of a "\r\n" pair would count as a second break and add an
        // empty line.
        if (s[end] == '\r' && i < s.size() && s[i] == '\n') ++i;
    }
    return lines;
}

bool IsBlankLine(const std::string& s) { return SkipBlanks(s, 0) == s.size(); }

}  // namespace

// The path is worked out once here; fileName_ stays as given for FileName and the error messages.
TIniFile::TIniFile(const AnsiString& fileName)
    : fileName_(fileName), path_(NativePath(ProgramFile(fileName)))
{
}

TIniFile::TIniFile(const AnsiString& fileName, TNewFileAccess access) : TIniFile(fileName) { access_ = access; }

// Sorts a line by its first character that is not a blank, so "; a=1" is a comment and "[a=b]" a
// section although both contain '='. Whatever the kind, text keeps the full line for Save.
TIniFile::Line TIniFile::ParseLine(const std::string& text)
{
    Line line;
    line.text = text;
    const size_t start = SkipBlanks(text, 0);
    if (start >= text.size() || text[start] == ';') return line;
    if (text[start] == '[') {
        const size_t close = text.find(']', start + 1);
        line.kind = Line::Section;
        // Without a closing bracket the name runs to the end of the line: "[Main" gives "Main".
        // Text after the bracket is left out of the name.
        line.name = text.substr(start + 1, (close == std::string::npos ? text.size() : close) - start - 1);
        return line;
    }
    const size_t eq = text.find('=', start);
    if (eq == std::string::npos) return line;
    line.kind = Line::Key;
    line.name = text.substr(start, eq - start);
    // "  Name =  5" gives the name "Name " and the value "5": blanks before the key and after '='
    // go, the one before '=' stays.
    line.value = text.substr(SkipBlanks(text, eq + 1));
    return line;
}

TIniFile::Line TIniFile::KeyLine(const std::string& ident, const std::string& value)
{
    Line line;
    line.kind = Line::Key;
    line.name = ident;
    line.value = value;
    line.text = ident + "=" + value;
    return line;
}

// Const because reads call it too; the mirrored state is mutable. The stamp is taken before the
// content, so a change between the two steps leaves an older stamp behind and the next call reads
// again.
void TIniFile::Load() const
{
    Stamp now;
    struct stat st {};
    bool unreadable = false;
    if (::stat(path_.c_str(), &st) == 0) {
        now.exists = true;
        now.device = st.st_dev;
        now.inode = st.st_ino;
        now.size = static_cast<uint64_t>(st.st_size);
        // Seconds and nanoseconds become one number, so that two writes within the same second can
        // still differ. The cast comes first to multiply in 64 bits.
        now.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        // ENOENT and ENOTDIR mean that no file is at the path, which counts as an empty file and
        // not as an error.
        now.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    } else if (errno != ENOENT && errno != ENOTDIR) {
        // Something stands at the path that cannot even be looked at.
        unreadable = true;
        readError_ = FileReadError::Unreadable;
    }
    // An unreadable file is tried again on each call, even with an equal stamp, so it recovers as
    // soon as reading works.
    if (loaded_ && now == stamp_ && !unreadable && !unreadable_) return;

    std::string bytes;
    if (now.exists) {
        FileReadError error = FileReadError::None;
        if (!ReadFileBytes(AnsiString(path_), bytes, &error) && error != FileReadError::Missing) {
            unreadable = true;
            readError_ = error;
        }
    }
    stamp_ = now;
    loaded_ = true;
    unreadable_ = unreadable;
    // Kept with the byte order mark still in front, because Save compares it with bytes that carry
    // the mark too.
    loadedBytes_ = bytes;
    byteOrderMark_ = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (byteOrderMark_) bytes.erase(0, 3);
    lines_.clear();
    for (const std::string& text : SplitLines(bytes)) lines_.push_back(ParseLine(text));
}

void TIniFile::Save()
{
    // What is written is the whole file, so a file whose content could not be
    // read is never replaced by the few lines known here.
    if (unreadable_) {
        // Drops the edits made in memory, so that later reads do not show values that never
        // reached the file.
        loaded_ = false;
        throw EIniFileException("Unable to write to " + fileName_ + ": " + AnsiString(FileReadErrorText(readError_)));
    }
    std::string bytes = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += "\r\n";
    }
    // Writing a value that is already there leaves the file alone. Every line is built with
    // "\r\n", so a file with bare "\n" breaks differs here and is rewritten.
    if (bytes == loadedBytes_ && stamp_.exists) return;
    // Whatever happens, the next read takes the file as it then is.
    loaded_ = false;
    if (!WriteFileAtomically(AnsiString(path_), bytes, access_)) throw EIniFileException("Unable to write to " + fileName_);
}

// The first match wins. Where a section name occurs twice, lookups see only the keys under the
// first header.
int TIniFile::FindSection(const std::string& section) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && EqualNoCase(lines_[i].name, section)) return static_cast<int>(i);
    return -1;
}

// Gives lines_.size() for the last section. Comments and blank lines before the next header belong
// to this section.
int TIniFile::SectionEnd(int header) const
{
    size_t i = static_cast<size_t>(header) + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section) ++i;
    return static_cast<int>(i);
}

int TIniFile::FindKey(int header, const std::string& ident) const
{
    // Lets callers pass the result of FindSection straight in: a missing section simply means a
    // missing key.
    if (header < 0) return -1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<size_t>(i)];
        if (line.kind == Line::Key && EqualNoCase(line.name, ident)) return i;
    }
    return -1;
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const
{
    Load();
    const int key = FindKey(FindSection(section.str()), ident.str());
    return key < 0 ? def : AnsiString(lines_[static_cast<size_t>(key)].value);
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    Load();
    SetKeyLine(OneLine(section), OneLine(ident), OneLine(value));
    Save();
}

// All pairs are set in memory before the single Save, so a failed write leaves none of them in the
// file. If a key comes twice, the later value wins.
void TIniFile::WriteStrings(const AnsiString& section, const std::vector<std::pair<AnsiString, AnsiString>>& values)
{
    Load();
    const std::string sec = OneLine(section);
    for (const auto& [ident, value] : values)
        SetKeyLine(sec, OneLine(ident), OneLine(value));
    Save();
}

void TIniFile::SetKeyLine(const std::string& sec, const std::string& key, const std::string& val)
{
    const int header = FindSection(sec);
    if (header < 0) {
        // A new section goes at the end, after one blank line.
        if (!lines_.empty() && !IsBlankLine(lines_.back().text)) lines_.push_back(ParseLine(""));
        lines_.push_back(ParseLine("[" + sec + "]"));
        lines_.push_back(KeyLine(key, val));
    } else if (const int at = FindKey(header, key); at >= 0) {
        // The key keeps the spelling it has in the file.
        Line& line = lines_[static_cast<size_t>(at)];
        // The line is built anew, so blanks before the key and after '=' are not kept.
        line = KeyLine(line.name, val);
    } else {
        // A new key goes after the last line of its section that is not blank.
        int after = SectionEnd(header) - 1;
        while (after > header && IsBlankLine(lines_[static_cast<size_t>(after)].text)) --after;
        // With the lines "[A]", "x=1", "" and "[B]", after goes from 2 to 1 and the key is
        // inserted at 2, ahead of the blank line. In a section without other lines it lands right
        // below the header.
        lines_.insert(lines_.begin() + after + 1, KeyLine(key, val));
    }
}

int TIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const
{
    return StrToIntDef(ReadString(section, ident, ""), def);
}

void TIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

double TIniFile::ReadFloat(const AnsiString& section, const AnsiString& ident, double def) const
{
    return StrToFloatDef(ReadString(section, ident, ""), def);
}

void TIniFile::WriteFloat(const AnsiString& section, const AnsiString& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

bool TIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const
{
    // The default travels as 1 or 0. Text that is no number, such as "yes", therefore gives def,
    // while "2" gives true.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(const AnsiString& section) const
{
    Load();
    const int header = FindSection(section.str());
    if (header < 0) return false;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[static_cast<size_t>(i)].kind == Line::Key) return true;
    return false;
}

bool TIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const
{
    Load();
    return FindKey(FindSection(section.str()), ident.str()) >= 0;
}

void TIniFile::ReadSection(const AnsiString& section, TStrings* strings) const
{
    if (!strings) return;
    strings->Clear();
    Load();
    const int header = FindSection(section.str());
    if (header < 0) return;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<size_t>(i)];
        // A key written twice is read from its first line only.
        if (line.kind == Line::Key && FindKey(header, line.name) == i) strings->Add(AnsiString(line.name));
    }
}

// Lists sections without keys as well, for which SectionExists returns false. A repeated name is
// listed once, at its first header.
void TIniFile::ReadSections(TStrings* strings) const
{
    if (!strings) return;
    strings->Clear();
    Load();
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && FindSection(lines_[i].name) == static_cast<int>(i))
            strings->Add(AnsiString(lines_[i].name));
}

void TIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) const
{
    if (!strings) return;
    TStringList keys;
    ReadSection(section, &keys);
    strings->Clear();
    // Each value comes from ReadString, the same lookup as for a single key, and each of these
    // calls checks the file again.
    for (int i = 0; i < keys.Count(); ++i) strings->Add(keys[i] + "=" + ReadString(section, keys[i], ""));
}

void TIniFile::EraseSection(const AnsiString& section)
{
    Load();
    bool erased = false;
    // Removes every section of that name, not just the first. The search starts over each time
    // because erasing shifts the lines behind it.
    for (int header = FindSection(section.str()); header >= 0; header = FindSection(section.str())) {
        lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
        erased = true;
    }
    if (erased) Save();
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident)
{
    Load();
    const int header = FindSection(section.str());
    bool deleted = false;
    // Repeated keys must all go, or the next one would become the value read. The header index
    // stays good, since only lines after it are erased.
    for (int key = FindKey(header, ident.str()); key >= 0; key = FindKey(header, ident.str())) {
        lines_.erase(lines_.begin() + key);
        deleted = true;
    }
    // A key that was not found causes no write, so nothing is thrown for an unreadable file
    // either.
    if (deleted) Save();
}
