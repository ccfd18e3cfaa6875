// String lists of the class library. TStrings is the list interface that the
// controls' item lists share (a list box's Items); TStringList is the list
// that holds its own lines, optionally sorted, each with an untyped object
// pointer that the list never owns. Indexes are 0-based; a bad index throws
// EStringListError.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/SysUtils.h"

#include <functional>
#include <vector>

class EStringListError : public Exception {
public:
    using Exception::Exception;
};

// Files that cannot be opened or created.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings {
public:
    TStrings() = default;
    TStrings(const TStrings&) = default;
    TStrings& operator=(const TStrings&) = default;
    virtual ~TStrings() = default;

    // What a concrete list provides.
    virtual int Count() const = 0;
    virtual AnsiString Strings(int index) const = 0;
    virtual void InsertObject(int index, const AnsiString& s, void* object) = 0;  // index 0 .. Count()
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Lists without objects keep none: Objects gives nullptr, SetObject is ignored.
    virtual void* Objects(int index) const;
    virtual void SetObject(int index, void* object);
    virtual void SetString(int index, const AnsiString& s);  // keeps the line's object

    // The index of the new line.
    virtual int AddObject(const AnsiString& s, void* object);
    int Add(const AnsiString& s) { return AddObject(s, nullptr); }
    void Append(const AnsiString& s) { Add(s); }
    void Insert(int index, const AnsiString& s) { InsertObject(index, s, nullptr); }
    void AddStrings(const TStrings& strings);
    void Assign(const TStrings& source);  // the lines and objects of source, nothing else
    AnsiString operator[](int index) const { return Strings(index); }

    // Index of the first equal line (letter case ignored unless the list says
    // otherwise), -1 when none.
    virtual int IndexOf(const AnsiString& s) const;
    int IndexOfObject(void* object) const;
    virtual void Exchange(int index1, int index2);
    // Takes the line (with its object) out and puts it in at newIndex.
    virtual void Move(int curIndex, int newIndex);

    // Every line followed by "\r\n". Setting splits at "\r\n", "\n" or "\r"; a
    // last line without a line break counts, an empty last line does not.
    // Setting the text, the delimited or comma text, assigning and loading
    // replace every line or none: when the list refuses a new line (a sorted
    // list that allows no duplicates) it keeps its old lines and the error
    // goes on to the caller.
    AnsiString Text() const;
    virtual void SetText(const AnsiString& text);

    // Lines joined by the delimiter; a line that holds a blank, a control
    // character, the quote or the delimiter is quoted, the quote doubled.
    // Setting splits at the delimiter and at blanks outside quotes.
    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char c) { delimiter_ = c; }
    char QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char c) { quoteChar_ = c; }
    AnsiString DelimitedText() const;
    void SetDelimitedText(const AnsiString& text);
    // DelimitedText with ',' and '"', whatever Delimiter and QuoteChar say.
    AnsiString CommaText() const;
    void SetCommaText(const AnsiString& text);

    // "name=value" lines: the name is the text before the first '=', matched
    // as IndexOf matches lines.
    AnsiString Names(int index) const;
    int IndexOfName(const AnsiString& name) const;
    AnsiString Values(const AnsiString& name) const;
    // Replaces the value of the named line or adds the line; an empty value
    // deletes the line.
    void SetValue(const AnsiString& name, const AnsiString& value);
    AnsiString ValueFromIndex(int index) const;  // "" for a line without '='

    // UTF-8 text files. Loading takes "\r\n", "\n" or "\r" line ends and drops
    // a byte-order mark; it throws EFOpenError, saying why, when the file is
    // missing, is not a regular file, is larger than 64 MB or cannot be read.
    // Saving writes every line with "\r\n" through the atomic writer and throws
    // EFCreateError when the file cannot be written (the old file stays).
    void LoadFromFile(const AnsiString& fileName);
    void SaveToFile(const AnsiString& fileName) const;

protected:
    // Negative, zero or positive as a sorts before, equal to or after b. Here
    // letter case is ignored.
    virtual int CompareStrings(const AnsiString& a, const AnsiString& b) const;
    // Throws EStringListError unless 0 <= index < limit.
    static void CheckIndex(int index, int limit);
    // Empties the list and lets fill add the new lines; when fill throws, the
    // list gets its old lines and objects back and the error goes on.
    virtual void ReplaceAll(const std::function<void()>& fill);

private:
    AnsiString JoinDelimited(char delimiter, char quote) const;
    void SplitDelimited(const AnsiString& text, char delimiter, char quote);
    void AddLines(const AnsiString& text);
    void AddDelimited(const AnsiString& text, char delimiter, char quote);

    char delimiter_ = ',';
    char quoteChar_ = '"';
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    // A copy takes the lines, objects and every setting.
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;

    int Count() const override { return static_cast<int>(items_.size()); }
    AnsiString Strings(int index) const override;
    // Throw EStringListError on a sorted list: a line goes where it sorts.
    void SetString(int index, const AnsiString& s) override;
    void InsertObject(int index, const AnsiString& s, void* object) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }
    void* Objects(int index) const override;
    void SetObject(int index, void* object) override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;  // throws EStringListError on a sorted list

    // On a sorted list the line goes to its place (binary search); an equal
    // line already there is then handled as Duplicates says: dupIgnore keeps
    // the list and answers the index of the existing line, dupAccept inserts
    // before it, dupError throws EStringListError.
    int AddObject(const AnsiString& s, void* object) override;
    int IndexOf(const AnsiString& s) const override;

    // Binary search of a sorted list: true when found; index is the first
    // equal line or the place where s would go.
    bool Find(const AnsiString& s, int& index) const;
    void Sort();  // stable: equal lines keep their order

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates d) { duplicates_ = d; }
    // Off by default. With case: "a" < "A" < "b", as the Windows collation
    // orders letters.
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool on);

protected:
    int CompareStrings(const AnsiString& a, const AnsiString& b) const override;
    void ReplaceAll(const std::function<void()>& fill) override;

private:
    struct Item {
        AnsiString s;
        void* object = nullptr;
    };
    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = dupIgnore;
};
