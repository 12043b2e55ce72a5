#include "panels/statistics/CsvField.h"
#include <cstring>

#include "sources/contactbase/CsvRows.h"

std::string CsvField(const std::string& text)
{
    std::string s = text;
    if (!s.empty() && std::strchr("=+-@", s[0]))
        s.insert(0, 1, '\'');
    return s.find_first_of(";\"\r\n") == std::string::npos ? s : QuoteCsvText(s);
}
