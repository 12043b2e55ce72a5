#include "mapengine/foundation/CsvCells.h"

namespace {

// What a spreadsheet's import may skip before the cell's first character:
// blanks it trims, line breaks the readers make blanks, the guards.
constexpr std::string_view kSkipped = "' \r\n";
constexpr std::string_view kFormulaStarts = "=+-@\t";

// A sign, digits and at most one decimal point or comma: what a spreadsheet
// reads as a number, never as a formula.
bool IsPlainNumber(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if ((c == '.' || c == ',') && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

} // namespace

bool StartsAsFormula(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(kSkipped);
    if (start == std::string_view::npos || kFormulaStarts.find(text[start]) == std::string_view::npos)
        return false;
    return !IsPlainNumber(text.substr(start));
}

std::string GuardFormula(std::string_view text)
{
    return StartsAsFormula(text) ? "'" + std::string(text) : std::string(text);
}

std::string_view WithoutFormulaGuard(std::string_view cell)
{
    if (!cell.empty() && cell.front() == '\'' && StartsAsFormula(cell))
        cell.remove_prefix(1);
    return cell;
}

std::string QuoteCsvText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string CsvTextCell(std::string_view text)
{
    std::string cell = GuardFormula(text);
    return cell.find_first_of(";\"\r\n") == std::string::npos ? cell : QuoteCsvText(cell);
}
