#pragma once
// Texts that every CSV writer must carry to a spreadsheet as plain text and
// back to the readers unchanged: formula starts (also after blanks), texts
// that already begin like the guard, quotes and separators. Windows-1252,
// each short enough for the narrowest text slot it is put in (24 bytes).
#include <string>
#include <vector>

namespace tvtest {

struct HostileCell {
    const char* name;
    std::string text;
};

inline const std::vector<HostileCell>& HostileCells()
{
    static const std::vector<HostileCell> cells = {
        {"equals", "=1+2"},
        {"plus", "+33 Boulangerie"},
        {"minus", "-SARL"},
        {"at", "@Zo\xE9"},
        {"at a function", "@SUM(1+1)"},
        {"hyperlink", "=HYPERLINK(\"x\";\"y\")"},
        {"leading tab", "\tTabul\xE9"},
        {"blanks then equals", "  =x"},
        {"blank then tab", " \t=1"},
        {"its own quote before a formula", "'=deux"},
        {"its own quote", "'Chez Paul"},
        {"two quotes then minus", "''-x"},
        {"negative number", "-12,5"},
        {"separator", "A;B"},
        {"double quotes", "3 rue \"Neuve\""},
        {"opening double quote", "\"Lyon\" SA"},
        {"accents", "Caf\xE9 \x80"},
    };
    return cells;
}

// The text as a writer that cannot quote gives it back: each ";" written as
// `separator`.
inline std::string WithSeparatorsAs(std::string text, char separator)
{
    for (char& c : text)
        if (c == ';')
            c = separator;
    return text;
}

} // namespace tvtest
