// Number and string helpers of the class library's SysUtils, always in the
// C locale whatever the user's locale.
#pragma once

#include "platform/vcl/AnsiString.h"

#include <exception>
#include <string>

// Base of the class library's exceptions: a message text.
class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& message) : Message(message) {}
    const char* what() const noexcept override { return Message.c_str(); }
    AnsiString Message;
};

// Raised by the string-to-number conversions on text that is no number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

AnsiString IntToStr(int value);
AnsiString IntToStr(long long value);
// Upper-case hex digits, at least `digits` of them; a negative int gives its
// 32-bit two's complement ("FFFFFFFF" for -1), a negative 64-bit value its
// 64-bit one.
AnsiString IntToHex(int value, int digits);
AnsiString IntToHex(long long value, int digits);

// Shortest text with at most 15 significant digits; scientific ("1E20",
// "1.5E-6") for magnitudes of 1e15 and above or below 0.00001.
AnsiString FloatToStr(double value);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// Pattern formatting: '0' digit, '#' optional digit, '.' decimal point,
// ',' thousands separators, "E+00"/"E-00" exponent, quoted literals, and up
// to three sections "positive;negative;zero". The value is taken to 15
// significant digits and rounded half away from zero.
AnsiString FormatFloat(const AnsiString& format, double value);

// A FormatFloat pattern parsed once, for formatting many values with it (a
// grid's column of numbers): Format(value) gives the text that
// FormatFloat(format, value) gives, which formats through this parsed form.
class TFloatPattern {
public:
    explicit TFloatPattern(const AnsiString& format);
    AnsiString Format(double value) const;

    // One section of the pattern.
    struct Section {
        std::string prefix, suffix;
        int minInt = 0;     // '0' before the point
        int minDec = 0;     // '0' after the point
        int maxDec = 0;     // '0' and '#' after the point
        int intPlaces = 0;  // '0' and '#' before the point
        bool thousands = false;
        bool scientific = false;
        bool expAlwaysSign = false;
        int expDigits = 0;
    };

private:
    bool general_ = false;      // an empty pattern: FloatToStr's text
    bool hasNegative_ = false;  // a non-empty second section formats negative values
    bool hasZero_ = false;      // a non-empty third section formats values that round to zero
    Section positive_, negative_;
    std::string zeroText_;      // the third section's text
};

// Conversions that throw EConvertError on text that is not a number. Integers
// may be hexadecimal with "$" or "0x" (up to 32 bits, "$FFFFFFFF" is -1).
// Floats take every text FloatToStr gives: the largest doubles, whose 15 digits
// round up past the largest double, read back as the largest double.
int StrToInt(const AnsiString& text);
int StrToIntDef(const AnsiString& text, int def);
double StrToFloat(const AnsiString& text);
double StrToFloatDef(const AnsiString& text, double def);
bool TryStrToInt(const AnsiString& text, int& value);
bool TryStrToFloat(const AnsiString& text, double& value);

AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);
AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);

// File names. Both '\' and '/' separate folders, so names stored with Windows
// separators work here; functions that touch the file system convert them,
// and take a name with a drive letter ("C:\Dravo\XY.ocf") as its bare file
// name in the program folder (NativePath), never in the working folder.
AnsiString ExtractFilePath(const AnsiString& fileName);  // folder with its trailing separator
AnsiString ExtractFileDir(const AnsiString& fileName);   // folder without it (a root keeps it)
AnsiString ExtractFileName(const AnsiString& fileName);  // name and extension
AnsiString ExtractFileExt(const AnsiString& fileName);   // extension with its dot, "" when none
AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension);
AnsiString IncludeTrailingPathDelimiter(const AnsiString& path);

bool FileExists(const AnsiString& fileName);  // a file, not a folder
bool DirectoryExists(const AnsiString& directory);
bool ForceDirectories(const AnsiString& directory);  // creates every missing level
bool CreateDir(const AnsiString& directory);         // one level; false when it exists or fails
bool DeleteFile(const AnsiString& fileName);
// Fails, as on Windows, when newName already exists.
bool RenameFile(const AnsiString& oldName, const AnsiString& newName);
AnsiString GetCurrentDir();  // without a trailing separator

#include "platform/vcl/DateTime.h"
