#include "panels/statistics/CsvField.h"
#include <cstring>

#include "sources/contactbase/CsvRows.h"

std::string CsvField(const std::string& text)
{
    std::string s = text;
    // A spreadsheet takes a leading tab or carriage return as a formula start too.
    if (!s.empty() && std::strchr("=+-@\t\r", s[0]))
        s.insert(0, 1, '\'');
    return s.find_first_of(";\"\r\n") == std::string::npos ? s : QuoteCsvText(s);
}
