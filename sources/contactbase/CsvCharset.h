#pragma once
// Which character set a CSV file is written in, told from its bytes as every
// CSV reader of the program takes them (the contact import, the sales
// tables, the geocode and qvttool commands): UTF-16 behind its byte order
// mark, UTF-8 (with or without its mark), Windows-1252, or Mac Roman, which
// a spreadsheet on a Mac saves as "CSV (Macintosh)". A file of 8-bit text
// is Windows-1252 unless it holds bytes Windows-1252 leaves undefined,
// letters a French text never has (Ž, ž, ƒ, ˆ...) or a sign inside a word
// where Mac Roman has a letter ("H™tel", "Mo•se"): it is then Mac Roman when
// Mac Roman reads it as better French, and a file no such reading gives
// French with undefined bytes is of an unknown character set.
#include <string>
#include <string_view>

enum class CsvCharset {
    kWindows1252, // also plain ASCII
    kUtf8,        // without its mark
    kUtf8Mark,
    kUtf16Le,     // behind its mark
    kUtf16Be,
    kMacRoman,
    kUnknown,     // 8-bit text that is neither Windows-1252 nor Mac Roman
};

CsvCharset DetectCsvCharset(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// UTF-16 text behind its byte order mark as UTF-8; false (out untouched)
// when the bytes start with no such mark. Characters beyond the Basic
// Multilingual Plane and lone surrogates become "?".
bool Utf16ToUtf8(std::string_view bytes, std::string& out);

// Why a file of an unknown character set is refused, as part of a sentence
// (no capital, no full stop).
extern const char* const kUnknownCharsetReason;

// Mac Roman text as UTF-8, and back (characters Mac Roman cannot hold
// become "?").
std::string MacRomanToUtf8(std::string_view bytes);
std::string Utf8ToMacRoman(std::string_view utf8);

// The bytes of a file as UTF-8, whatever its character set (an unknown one
// read as Windows-1252; the marks dropped).
std::string CsvTextToUtf8(std::string_view bytes, CsvCharset charset);
// UTF-8 text in the file's character set again, with its mark.
std::string Utf8ToCsvCharset(std::string_view utf8, CsvCharset charset);
// The bytes as Windows-1252 (an unknown character set taken as it is).
std::string CsvTextToCp1252(std::string_view bytes, CsvCharset charset);
