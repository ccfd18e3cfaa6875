/*
 * Implements string lists: TStrings builds its operations on a few virtual ones such as Strings,
 * InsertObject and Delete, and TStringList stores the items and overrides what it can do faster or
 * must restrict. Comparisons go through CompareStrings, so searching, sorting and name lookup
 * follow the same case rule. Whole-list changes pass through ReplaceAll, which restores the old
 * lines if filling throws. While a TStringList is sorted, Find's binary search depends on the
 * order, so inserting at a chosen place or changing a line's text is refused.
 */
#include "platform/vcl/Classes.h"

#include "platform/vcl/FileUtil.h"

#include <algorithm>
#include <string>

namespace {

// Folds A to Z only; other bytes, including those of UTF-8 letters, compare as they are, whatever
// the locale.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII even where char is signed.
        const unsigned char x = static_cast<unsigned char>(FoldCase(a[i]));
        const unsigned char y = static_cast<unsigned char>(FoldCase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one string begins the other, the shorter comes first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Letters first by letter, then a lower-case letter before its capital.
int CompareWithCase(const std::string& a, const std::string& b)
{
    if (const int c = CompareNoCase(a, b)) return c;
    // The strings have equal length here and differ at most in case, so the first difference
    // decides: "ab" comes before "aB".
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return a[i] >= 'a' && a[i] <= 'z' ? -1 : 1;
    return 0;
}

// Without the cast, bytes above 127 would be negative where char is signed and count as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Quoted(const std::string& s, char quote)
{
    std::string out(1, quote);
    for (char c : s) {
        out += c;
        // A quote inside the text is doubled, which AddDelimited turns back into one.
        if (c == quote) out += quote;
    }
    out += quote;
    return out;
}

}  // namespace

// ---- TStrings ---------------------------------------------------------------

void TStrings::CheckIndex(int index, int limit)
{
    // The limit is exclusive; an insertion passes Count() + 1 so that the place after the last
    // line is allowed.
    if (index < 0 || index >= limit) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

void* TStrings::Objects(int index) const
{
    CheckIndex(index, Count());
    // The base class keeps no objects: a valid index gives null, and SetObject drops what it is
    // given.
    return nullptr;
}

void TStrings::SetObject(int index, void*) { CheckIndex(index, Count()); }

void TStrings::SetString(int index, const AnsiString& s)
{
    // Fetched first, since Delete takes the line's object away with it.
    void* object = Objects(index);
    Delete(index);
    InsertObject(index, s, object);
}

int TStrings::AddObject(const AnsiString& s, void* object)
{
    const int index = Count();
    InsertObject(index, s, object);
    return index;
}

void TStrings::AddStrings(const TStrings& strings)
{
    // Adding a list to itself works from a copy; otherwise Count() would grow with each line added
    // and the loop would not end.
    if (&strings == this) {
        const TStringList copy = [&] {
            TStringList l;
            l.AddStrings(strings);
            return l;
        }();
        AddStrings(copy);
        return;
    }
    for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Strings(i), strings.Objects(i));
}

void TStrings::Assign(const TStrings& source)
{
    // ReplaceAll empties the list before filling it, so a list assigned to itself would lose its
    // lines.
    if (&source == this) return;
    ReplaceAll([&] { AddStrings(source); });
}

int TStrings::CompareStrings(const AnsiString& a, const AnsiString& b) const { return CompareNoCase(a.str(), b.str()); }

int TStrings::IndexOf(const AnsiString& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Strings(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfObject(void* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (Objects(i) == object) return i;
    return -1;
}

void TStrings::Exchange(int index1, int index2)
{
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    // The first line is saved before it is overwritten with the second.
    const AnsiString s1 = Strings(index1);
    void* o1 = Objects(index1);
    SetString(index1, Strings(index2));
    SetObject(index1, Objects(index2));
    SetString(index2, s1);
    SetObject(index2, o1);
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex) return;
    CheckIndex(curIndex, Count());
    CheckIndex(newIndex, Count());
    const AnsiString s = Strings(curIndex);
    void* object = Objects(curIndex);
    Delete(curIndex);
    // newIndex counts in the list after the removal: moving 0 to 2 in a, b, c gives b, c, a.
    InsertObject(newIndex, s, object);
}

AnsiString TStrings::Text() const
{
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        out += Strings(i).str();
        // The last line gets its break too, so one empty line gives "\r\n" and differs from an
        // empty list, which gives no text.
        out += "\r\n";
    }
    return AnsiString(std::move(out));
}

void TStrings::SetText(const AnsiString& text)
{
    ReplaceAll([&] { AddLines(text); });
}

void TStrings::ReplaceAll(const std::function<void()>& fill)
{
    // The old lines are put back when the new ones are refused (a sorted list
    // that allows no duplicates), so a refusal leaves the list as it was.
    std::vector<std::pair<AnsiString, void*>> old;
    old.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) old.emplace_back(Strings(i), Objects(i));
    Clear();
    try {
        fill();
    } catch (...) {
        Clear();
        for (const auto& [s, object] : old) AddObject(s, object);
        // Passed on after the restore, so the caller still learns of the refusal.
        throw;
    }
}

// A CR, an LF or a CR LF pair ends a line. "a\r\n\r\nb" gives a, an empty line and b, while a
// break at the very end adds no further line.
void TStrings::AddLines(const AnsiString& text)
{
    const std::string& s = text.str();
    size_t i = 0;
    while (i < s.size()) {
        const size_t end = s.find_first_of("\r\n", i);
        if (end == std::string::npos) {
            Add(AnsiString(s.substr(i)));
            break;
        }
        Add(AnsiString(s.substr(i, end - i)));
        i = end + 1;
        if (s[end] == '\r' && i < s.size() && s[i] == '\n') ++i;
    }
}

AnsiString TStrings::JoinDelimited(char delimiter, char quote) const
{
    const int n = Count();
    // A single empty item is written as a pair of quotes, because empty text would read back as no
    // items at all.
    if (n == 1 && Strings(0).IsEmpty()) return AnsiString(std::string(2, quote));
    std::string out;
    for (int i = 0; i < n; ++i) {
        const std::string s = Strings(i).str();
        // Blanks and delimiters would split the item on reading, and a bare quote at its start
        // would be taken for an opening one.
        const bool quote_it = std::any_of(s.begin(), s.end(), [&](char c) {
            return IsBlankOrControl(c) || c == quote || c == delimiter;
        });
        if (i > 0) out += delimiter;
        out += quote_it ? Quoted(s, quote) : s;
    }
    return AnsiString(std::move(out));
}

void TStrings::SplitDelimited(const AnsiString& text, char delimiter, char quote)
{
    ReplaceAll([&] { AddDelimited(text, delimiter, quote); });
}

// Items end at a delimiter or at blanks, so "a b,c" gives three items. Blanks around a delimiter
// are dropped, and "a,,b" has an empty item in the middle.
void TStrings::AddDelimited(const AnsiString& text, char delimiter, char quote)
{
    const std::string& s = text.str();
    // The text ends at a NUL byte, as the class library's C strings do.
    const size_t n = std::min(s.size(), s.find('\0'));
    auto skipBlanks = [&](size_t& p) {
        while (p < n && IsBlankOrControl(s[p])) ++p;
    };
    size_t p = 0;
    skipBlanks(p);
    while (p < n) {
        std::string item;
        if (s[p] == quote) {
            // A quoted item: a doubled quote stands for one, the next single
            // quote ends it (or the end of the text).
            ++p;
            while (p < n) {
                if (s[p] == quote) {
                    // Tested before the closing quote: "a""b" in quotes gives a"b as one item.
                    if (p + 1 < n && s[p + 1] == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += s[p++];
            }
        } else {
            const size_t start = p;
            while (p < n && !IsBlankOrControl(s[p]) && s[p] != delimiter) ++p;
            item = s.substr(start, p - start);
        }
        Add(AnsiString(std::move(item)));
        skipBlanks(p);
        // Consuming the delimiter here is what moves the loop on after an empty item.
        if (p < n && s[p] == delimiter) {
            // A delimiter at the very end stands for one more, empty item.
            if (p + 1 == n) Add(AnsiString());
            ++p;
            skipBlanks(p);
        }
    }
}

AnsiString TStrings::DelimitedText() const { return JoinDelimited(delimiter_, quoteChar_); }
void TStrings::SetDelimitedText(const AnsiString& text) { SplitDelimited(text, delimiter_, quoteChar_); }
AnsiString TStrings::CommaText() const { return JoinDelimited(',', '"'); }
void TStrings::SetCommaText(const AnsiString& text) { SplitDelimited(text, ',', '"'); }

AnsiString TStrings::Names(int index) const
{
    const AnsiString s = Strings(index);
    const int eq = s.Pos("=");
    // Pos counts from 1 and gives 0 when there is no "=", so a line without one has no name. For
    // "a=1" eq is 2 and the name is the first character.
    return eq > 0 ? s.SubString(1, eq - 1) : AnsiString();
}

int TStrings::IndexOfName(const AnsiString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const AnsiString s = Strings(i);
        const int eq = s.Pos("=");
        // Lines without "=" are passed over, and the first match wins when a name occurs twice.
        if (eq > 0 && CompareStrings(s.SubString(1, eq - 1), name) == 0) return i;
    }
    return -1;
}

AnsiString TStrings::Values(const AnsiString& name) const
{
    const int i = IndexOfName(name);
    // A missing name and an empty value give the same result; IndexOfName tells them apart.
    return i >= 0 ? ValueFromIndex(i) : AnsiString();
}

void TStrings::SetValue(const AnsiString& name, const AnsiString& value)
{
    const int i = IndexOfName(name);
    // Setting an empty value removes the line, and does nothing when the name is absent.
    if (value.IsEmpty()) {
        if (i >= 0) Delete(i);
    } else if (i < 0) {
        Add(name + "=" + value);
    } else {
        SetString(i, name + "=" + value);
    }
}

AnsiString TStrings::ValueFromIndex(int index) const
{
    const AnsiString s = Strings(index);
    const int eq = s.Pos("=");
    // Splits at the first "=", so "a=b=c" has the value "b=c". The length asked for is only an
    // upper bound.
    return eq > 0 ? s.SubString(eq + 1, s.Length()) : AnsiString();
}

void TStrings::LoadFromFile(const AnsiString& fileName)
{
    std::string bytes;
    FileReadError error = FileReadError::None;
    // The file is read in full before SetText, so a failed read leaves the list as it was.
    if (!ReadFileBytes(fileName, bytes, &error))
        throw EFOpenError("Cannot open file \"" + fileName + "\": " + AnsiString(FileReadErrorText(error)));
    // On fewer than 3 bytes compare takes what is there and finds no match, so short files need no
    // separate test.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    SetText(AnsiString(std::move(bytes)));
}

void TStrings::SaveToFile(const AnsiString& fileName) const
{
    // Loading takes a leading U+FEFF for the byte-order mark and drops it: a
    // text that itself begins with one is written behind a mark, so that it
    // comes back whole.
    std::string bytes = Text().str();
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.insert(0, "\xEF\xBB\xBF");
    if (!WriteFileAtomically(fileName, bytes)) throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

// ---- TStringList ------------------------------------------------------------

AnsiString TStringList::Strings(int index) const
{
    CheckIndex(index, Count());
    return items_[static_cast<size_t>(index)].s;
}

void TStringList::SetString(int index, const AnsiString& s)
{
    // New text could belong elsewhere in the order, and Find would then miss lines.
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index, Count());
    items_[static_cast<size_t>(index)].s = s;
}

void TStringList::InsertObject(int index, const AnsiString& s, void* object)
{
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, Item{s, object});
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    // Removing a line keeps the rest in order, so sorted lists allow it.
    items_.erase(items_.begin() + index);
}

void* TStringList::Objects(int index) const
{
    CheckIndex(index, Count());
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::SetObject(int index, void* object)
{
    CheckIndex(index, Count());
    // Objects play no part in the order, so this is allowed on a sorted list too.
    items_[static_cast<size_t>(index)].object = object;
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

void TStringList::Move(int curIndex, int newIndex)
{
    CheckIndex(curIndex, Count());
    CheckIndex(newIndex, Count());
    if (curIndex == newIndex) return;
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    const auto from = items_.begin() + curIndex;
    const auto to = items_.begin() + newIndex;
    // The rotation shifts only the lines between the two places: moving 0 to 2 in a, b, c, d gives
    // b, c, a, d.
    if (curIndex < newIndex) std::rotate(from, from + 1, to + 1);
    else std::rotate(to, from, from + 1);
}

int TStringList::AddObject(const AnsiString& s, void* object)
{
    // duplicates_ is not consulted for an unsorted list.
    if (!sorted_) {
        items_.push_back(Item{s, object});
        return Count() - 1;
    }
    int index = 0;
    if (Find(s, index)) {
        // The line already there keeps its own object; the one passed in is not stored.
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
    }
    // Find has left index at the first line not below s, so the order holds. An accepted duplicate
    // goes before its equals.
    items_.insert(items_.begin() + index, Item{s, object});
    return index;
}

// Needs items ordered by CompareStrings. index is set even when the result is false, and is then
// the place to insert: looking for c in b, d gives 1.
bool TStringList::Find(const AnsiString& s, int& index) const
{
    const auto it = std::lower_bound(items_.begin(), items_.end(), s,
                                     [this](const Item& item, const AnsiString& v) { return CompareStrings(item.s, v) < 0; });
    index = static_cast<int>(it - items_.begin());
    return it != items_.end() && CompareStrings(it->s, s) == 0;
}

int TStringList::IndexOf(const AnsiString& s) const
{
    if (!sorted_) return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

void TStringList::Sort()
{
    // Stable, so equal strings keep their order among themselves. This sorts once and does not set
    // sorted_.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return CompareStrings(a.s, b.s) < 0; });
}

void TStringList::SetSorted(bool sorted)
{
    // Sorted before the flag goes up, since AddObject and IndexOf rely on the order from then on.
    if (sorted && !sorted_) Sort();
    sorted_ = sorted;
}

void TStringList::ReplaceAll(const std::function<void()>& fill)
{
    std::vector<Item> old;
    // The old items are set aside whole and swapped back on failure, so the restore neither adds
    // lines again nor meets the duplicate rule.
    old.swap(items_);
    try {
        fill();
    } catch (...) {
        items_.swap(old);
        throw;
    }
}

void TStringList::SetCaseSensitive(bool on)
{
    if (on == caseSensitive_) return;
    caseSensitive_ = on;
    // The case rule is part of the order, so a sorted list must be sorted anew or Find would
    // search by a different rule.
    if (sorted_) Sort();
}

int TStringList::CompareStrings(const AnsiString& a, const AnsiString& b) const
{
    return caseSensitive_ ? CompareWithCase(a.str(), b.str()) : CompareNoCase(a.str(), b.str());
}
