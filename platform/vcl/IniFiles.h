// INI files with the rules of the Windows profile functions: sections in
// square brackets, "key=value" lines, sections and keys matched without
// regard to letter case, defaults for whatever is absent. A key is the text
// before '=' exactly as written, trailing blanks included ("Name " and "Name"
// are two keys); a value is the text after '=' without its leading blanks.
// Lines starting with ';' are comments and lines without '=' are ignored; both
// stay in the file when it is rewritten.
//
// Every read looks at the file as it is now and every write changes the file
// at once, through the atomic writer, so two objects on one file never undo
// each other's writes and a crash never leaves half a file. A missing file
// reads as empty. A file that exists but cannot be read (no permission, a
// folder or a special file at the path, larger than the bound of whole-file
// reading) reads as empty too, giving the defaults, and is never written: a
// write to it throws EIniFileException, as a write does when the file cannot
// be replaced, and the file stays as it was.
//
// A relative file name is taken in the program folder, never in the working
// folder. Numbers are read and written in the C locale.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/SysUtils.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TStrings;

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class TIniFile {
public:
    explicit TIniFile(const AnsiString& fileName);
    // A file that a write creates gets the access given (an existing file
    // keeps its own); OwnerOnly for a file that holds secrets.
    TIniFile(const AnsiString& fileName, TNewFileAccess access);
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    AnsiString FileName() const { return fileName_; }  // as given

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const;
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
    // The keys of one section with their values, in order, as WriteString
    // writes each, the file replaced once for all of them.
    void WriteStrings(const AnsiString& section, const std::vector<std::pair<AnsiString, AnsiString>>& values);
    // Decimal, or hexadecimal after "0x" or "$"; the default for anything else.
    int ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const;
    void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);
    // Up to 15 significant digits with a '.' point.
    double ReadFloat(const AnsiString& section, const AnsiString& ident, double def) const;
    void WriteFloat(const AnsiString& section, const AnsiString& ident, double value);
    // Written as "1" or "0"; read as an integer, any value but 0 being true.
    bool ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const;
    void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);

    // A section exists when it holds at least one key.
    bool SectionExists(const AnsiString& section) const;
    bool ValueExists(const AnsiString& section, const AnsiString& ident) const;
    // Each fills strings afresh: the key names of a section, the names of all
    // sections, or the "key=value" lines of a section, in file order.
    void ReadSection(const AnsiString& section, TStrings* strings) const;
    void ReadSections(TStrings* strings) const;
    void ReadSectionValues(const AnsiString& section, TStrings* strings) const;

    void EraseSection(const AnsiString& section);
    void DeleteKey(const AnsiString& section, const AnsiString& ident);
    // Writes are never held back, so there is nothing left to write here.
    void UpdateFile() {}

private:
    struct Line {
        enum Kind { Other, Section, Key } kind = Other;
        std::string text;   // the whole line as in the file
        std::string name;   // section name or key
        std::string value;  // the key's value
    };
    // What identifies one state of the file on disk.
    struct Stamp {
        bool exists = false;
        uint64_t device = 0, inode = 0, size = 0;
        int64_t mtimeNs = 0;
        int64_t ctimeNs = 0;  // changes with the access rights too
        bool operator==(const Stamp&) const = default;
    };

    void Load() const;  // brings the lines up to the file's present state
    void Save();        // writes the lines; throws EIniFileException on failure or when unreadable
    // Sets the key's line in the loaded lines, adding the section or key when absent.
    void SetKeyLine(const std::string& sec, const std::string& key, const std::string& val);
    int FindSection(const std::string& section) const;           // header line, -1 when none
    int SectionEnd(int header) const;                             // the line after the section
    int FindKey(int header, const std::string& ident) const;      // key line, -1 when none
    static Line ParseLine(const std::string& text);
    static Line KeyLine(const std::string& ident, const std::string& value);

    AnsiString fileName_;
    std::string path_;
    TNewFileAccess access_ = TNewFileAccess::Default;
    mutable std::vector<Line> lines_;
    mutable bool byteOrderMark_ = false;
    mutable std::string loadedBytes_;
    mutable Stamp stamp_;
    mutable bool loaded_ = false;
    mutable bool unreadable_ = false;  // the file exists but its content is unknown
    mutable FileReadError readError_ = FileReadError::None;
};
