// Reading and writing the items of element text records: one value per line,
// numbers in the C locale, doubles in the stream's precision and format (the
// document sets them before writing), flags as 0 or 1.
//
// Readers take one whitespace-delimited token per item and accept it only
// when the whole token is a value of the item's kind; a double must be finite
// ("nan" and "inf" are refused). A token that is not,
// an overlong token (a word is at most MaxRecordWordLength bytes, so a
// damaged file never makes the reader allocate without bound) or the end of
// the stream fails the stream; a failed stream reads nothing more, so the
// remaining fields of the record keep what they held and the caller sees from
// the stream's state that the record could not be read.
#pragma once

#include "platform/vcl/AnsiString.h"

#include <iosfwd>

inline constexpr int MaxRecordWordLength = 256;
// Largest number of entries (points and the like) a record may announce.
inline constexpr int MaxRecordCount = 1000000;

// Switches the stream to the C locale unless it is in it already; the
// precision and the format flags stay as the caller set them.
void UseClassicNumbers(std::ios& stream);

void WriteRecordWord(std::ostream& out, const AnsiString& word);
// The value a reader gets back once WriteRecordValue has written it to out
// (rounded to out's precision); a value that is not finite comes back as it
// is. A record that stores a value derived from others computes it from
// these, so that the value a reader derives again equals the one stored.
double RecordValueAsRead(const std::ostream& out, double value);
void WriteRecordValue(std::ostream& out, double value);
void WriteRecordValue(std::ostream& out, int value);
void WriteRecordFlag(std::ostream& out, bool flag);

// Each returns whether the item was read; the target changes only then.
bool ReadRecordWord(std::istream& in, AnsiString& word);
bool ReadRecordValue(std::istream& in, double& value);
bool ReadRecordValue(std::istream& in, int& value);
// The number of entries that follow in the record: an integer from 0 to
// MaxRecordCount; anything else fails the stream.
bool ReadRecordCount(std::istream& in, int& count);
// An integer; any value other than 0 means set.
bool ReadRecordFlag(std::istream& in, bool& flag);
// Reads the record's first word and fails the stream when it is not the
// expected type name.
bool ReadRecordTypeName(std::istream& in, const AnsiString& typeName);
