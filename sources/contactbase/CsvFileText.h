#pragma once
// A CSV file's bytes made ready for CCsvRowScanner, as spreadsheets and
// editors save them: UTF-8 (with or without its mark), Windows-1252, UTF-16
// with its mark (little- or big-endian), lines ended by LF, CR LF or a lone
// CR in any mix, and a first line "sep=;" naming the separator. A file whose
// first bytes are no text is told before the rest is read.
#include <cstddef>
#include <string>
#include <string_view>

#include "sources/contactbase/CsvCharset.h"

// False for bytes that are no text (NUL bytes, many control bytes): another
// program's file under a .csv name. Only the first 64 KiB are looked at;
// UTF-16 with its mark is text.
bool LooksLikeText(std::string_view start);

// Every CR LF and every lone CR becomes LF.
void MakeLineEndsLineFeeds(std::string& text);

struct CsvFileText {
    std::string text;           // Windows-1252, lines ended by LF, without the sep= line
    CsvCharset charset = CsvCharset::kWindows1252; // the file's (kUnknown: to be refused)
    char declaredSeparator = 0; // the X of a first line "sep=X"; 0 when there is none
    std::size_t firstLine = 1;  // the file's line number of text's first line
};

// The bytes in Windows-1252 (CsvTextToCp1252), lines ended
// by LF, a first line "sep=X" taken off and kept as declaredSeparator.
CsvFileText PrepareCsvText(std::string_view bytes);
// The same in UTF-8, for a reader that writes the file back in its own
// character set.
CsvFileText PrepareCsvTextUtf8(std::string_view bytes);

enum class CsvFileRead {
    kRead,
    kUnreadable, // errno tells why (tvsettings::OpenRegularFile's errors)
    kNotText,    // the first bytes are no text: the rest was not read
};

// Reads a whole regular file, looking at its first bytes before the rest.
CsvFileRead ReadCsvFileBytes(const std::string& path, std::string& bytes);
