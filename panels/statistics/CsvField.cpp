#include "panels/statistics/CsvField.h"
#include <cstring>

std::string CsvField(const std::string& text)
{
    std::string s = text;
    // A spreadsheet takes a leading tab or carriage return as a formula start too.
    if (!s.empty() && std::strchr("=+-@\t\r", s[0]))
        s.insert(0, 1, '\'');
    if (s.find_first_of(";\"\r\n") == std::string::npos)
        return s;
    std::string q = "\"";
    for (char c : s) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + '"';
}
