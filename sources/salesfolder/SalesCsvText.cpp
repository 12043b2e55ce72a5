/*
 * Reads the CSV files of a sales folder and checks them before any rows are taken. LoadCsvLines
 * turns a file into text plus flags, and SetFileTextProblem turns those flags into a message for
 * the user. CSetFileRows walks the text row by row, which SetFileRowProblem uses to find the
 * earliest row that can't be read. The remaining helpers read cells: finding a column by title,
 * naming its letters, and parsing dates into a local-noon time and formatted sums into doubles.
 */
#include "sources/salesfolder/SalesCsvText.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <ctime>

#include "mapengine/foundation/CsvCells.h"
#include "platform/settings/FileMessages.h"
#include "sources/contactbase/CsvFileText.h"
#include "sources/contactbase/ColumnTitles.h"
#include "sources/contactbase/CsvRows.h"

namespace {

// Blanks and separators only: the empty rows of a sheet are ";;;".
bool IsBlankText(std::string_view text)
{
    return text.find_first_not_of(" \t\n;") == std::string_view::npos;
}

} // namespace

bool LoadCsvLines(const std::string& path, CsvLines& out)
{
    // Resetting out first means a failed or early return never leaves flags or text from an
    // earlier load.
    out = {};
    std::string bytes;
    switch (ReadCsvFileBytes(path, bytes)) {
    // errno may be 0 after a failed read, so EIO stands in to keep error non-zero, which callers
    // use to tell an unread file from a read one.
    case CsvFileRead::kUnreadable: out.error = errno ? errno : EIO; return false;
    case CsvFileRead::kNotText: out.notText = true; return true;
    case CsvFileRead::kRead: break;
    }
    CsvFileText prepared = PrepareCsvText(bytes);
    // Frees the raw bytes as soon as the prepared text exists, so a large file is not held twice.
    bytes = std::string();
    if (prepared.charset == CsvCharset::kUnknown) {
        out.unknownCharset = true;
        return true;
    }
    out.text = std::move(prepared.text);
    out.separator = prepared.declaredSeparator;
    out.firstLine = prepared.firstLine;
    // Set only when a charset was found, so empty never appears together with notText or
    // unknownCharset.
    out.empty = IsBlankText(out.text);
    return true;
}

// Rows are scanned from csv.firstLine so that Line() gives file line numbers even after a "sep="
// line was taken off.
CSetFileRows::CSetFileRows(const CsvLines& csv) : m_scanner(csv.text, csv.firstLine, {kSalesRowLimit}) {}

bool CSetFileRows::Next()
{
    if (!m_scanner.Next(m_fields))
        return false;
    // The views are rebuilt from the fields just read on each call, so Fields() describes only the
    // current row.
    m_views.resize(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_views[i] = WithoutFormulaGuard(m_fields[i]);
    return true;
}

std::string UnreadSetFileText(const char* name, const std::string& path, int error)
{
    // Only a missing file gets the short message naming the set file; every other errno goes to
    // the general path-and-reason text.
    if (error == ENOENT)
        return std::string("Le fichier ") + name + " est manquant.";
    return FileReadFailedText(path, error);
}

namespace {

std::string SeparatorName(char c)
{
    switch (c) {
    case ',': return "la virgule";
    case '\t': return "la tabulation";
    case '|': return "la barre verticale";
    case ' ': return "l'espace";
    // Any separator without a listed name is quoted as the character itself.
    default: return std::string("le caract\xE8re \"") + c + "\"";
    }
}

const char* const kSaveWithSemicolons = "enregistrez-le depuis le tableur au format CSV, avec le point-virgule pour "
                                        "s\xE9parateur.";

} // namespace

std::string SetFileTextProblem(const char* name, const CsvLines& csv)
{
    const std::string file = std::string("Fichier ") + name + " : ";
    // The checks run in this order and only the first matching reason is returned; a "sep=;" line
    // or no "sep=" line at all gives no problem.
    if (csv.empty)
        return file + "le fichier est vide, sans m\xEAme la ligne des noms de colonnes ; " + kSaveWithSemicolons;
    if (csv.notText)
        return file + "ce n'est pas un fichier texte (un classeur, ou un texte Unicode sans sa marque) ; " +
               kSaveWithSemicolons;
    if (csv.unknownCharset)
        return file + kUnknownCharsetReason + " ; enregistrez-le depuis le tableur au format \xAB CSV UTF-8 \xBB, "
               "avec le point-virgule pour s\xE9parateur.";
    if (csv.separator && csv.separator != ';')
        return file + "sa premi\xE8re ligne \"sep=" + csv.separator + "\" lui donne " + SeparatorName(csv.separator) +
               " pour s\xE9parateur ; " + kSaveWithSemicolons;
    return {};
}

std::string OtherSeparatorName(std::string_view header)
{
    // A header holding any ";" already uses the expected separator, so nothing is suggested.
    if (header.find(';') != std::string_view::npos)
        return {};
    char best = 0;
    std::size_t bestCount = 0;
    for (char candidate : {'\t', ',', '|'}) {
        std::size_t count = 0;
        for (char c : header)
            count += c == candidate;
        // The strict ">" keeps the earlier candidate on a tie: for "a,b|c" the comma wins; for
        // "a,b|c|d" the bar wins with 2 against 1.
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best ? SeparatorName(best) : std::string();
}

namespace {

std::string RowProblemText(const char* name, std::size_t line, const std::string& what)
{
    return std::string("Fichier ") + name + " (ligne " + std::to_string(line) + ") : " + what +
           " ; corrigez-la dans le tableur et enregistrez le fichier de nouveau : aucune de ses lignes n'a \xE9t\xE9 "
           "lue.";
}

} // namespace

std::string SetFileRowProblem(const char* name, const CsvLines& csv)
{
    CSetFileRows rows(csv);
    // The first row read is the header; a file without rows has no row problem.
    if (!rows.Next())
        return {};
    const bool headerSeparated = rows.Fields().size() > 1;
    // The first row that cannot be read as the header reads.
    std::size_t line = 0;
    std::string what;
    // Stops at the first one-field row; a header with a single field makes no row suspect here.
    while (rows.Next())
        if (headerSeparated && rows.Fields().size() == 1) {
            line = rows.Line();
            what = "cette ligne n'a pas de point-virgule, le s\xE9parateur de la ligne des noms de colonnes";
            break;
        }
    const CCsvRowScanner& scanner = rows.Scanner();
    if (scanner.SetAsideCount() && (line == 0 || scanner.SetAsideLines()[0] < line)) {
        line = scanner.SetAsideLines()[0];
        what = "un guillemet ouvert dans cette ligne n'est pas ferm\xE9";
    }
    if (scanner.OverlongLine() && (line == 0 || scanner.OverlongLine() < line)) {
        line = scanner.OverlongLine();
        what = "cette ligne compte plus de " + std::to_string(kSalesRowLimit) + " caract\xE8res";
    }
    return line ? RowProblemText(name, line, what) : std::string();
}

int FindCsvColumn(const std::vector<std::string_view>& header, const char* name)
{
    const std::string wanted = ColumnTitleKey(name);
    // Scanning from the end returns the last of equal titles, and comparing ColumnTitleKey values
    // matches titles that differ only as that key ignores.
    for (int i = static_cast<int>(header.size()) - 1; i >= 0; --i)
        if (ColumnTitleKey(header[static_cast<std::size_t>(i)]) == wanted)
            return i;
    return -1;
}

std::string_view CsvField(const std::vector<std::string_view>& fields, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < fields.size() ? fields[static_cast<std::size_t>(index)]
                                                                          : std::string_view();
}

std::string ColumnLetters(int index)
{
    std::string letters;
    // Bijective base 26: index 27 gives n = 28, letter 'B' from (28-1)%26 = 1, then n = 1 gives
    // 'A', so "AB".
    for (long n = static_cast<long>(index) + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

namespace {

// One number as "%d" reads it: blanks, a sign, digits (held to a range that
// cannot overflow).
bool ReadNumber(std::string_view text, std::size_t& pos, long& value)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    const std::size_t first = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Digits past 100000000 are still consumed but no longer added, so value cannot overflow;
        // such a number then fails the date range checks.
        if (value < 100000000)
            value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (negative)
        value = -value;
    return pos > first;
}

// A day past the month's end ("31/02/2009") is a typing mistake, not a later
// day: taking it would file the sale in the wrong month without a word.
long DaysInMonth(long year, long month)
{
    static const long kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1 to 12; ParseSalesDate checks the month before calling, and "||" stops before
    // this call when it is out of range.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

// A number of one or two digits (exactly two with twoDigits) from 0 to max at pos.
bool ReadClockNumber(std::string_view text, std::size_t& pos, bool twoDigits, int max)
{
    int value = 0, digits = 0;
    while (digits < 2 && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        ++digits;
    }
    // Reads at most two digits, so "123" as an hour takes "12" and leaves "3", which then fails
    // the ':' expected next.
    return digits == 2 || (digits == 1 && !twoDigits) ? value <= max : false;
}

// What may follow a date: blanks, or the time of day a spreadsheet writes
// after the date of a date-and-time cell ("01/02/2009 00:00:00", "9:30").
// Any other text ("01/02/2009abc") makes the date a bad one.
bool IsTimeOfDayOrBlank(std::string_view rest)
{
    std::size_t pos = 0;
    while (pos < rest.size() && IsBlankChar(rest[pos]))
        ++pos;
    if (pos == rest.size())
        return true;
    // At least one blank must separate the date from a time, so "01/02/200912:00" is rejected.
    if (pos == 0)
        return false; // other text right after the year
    auto minutesOrSeconds = [&] {
        return pos < rest.size() && rest[pos++] == ':' && ReadClockNumber(rest, pos, true, 59);
    };
    if (!ReadClockNumber(rest, pos, false, 23) || !minutesOrSeconds())
        return false;
    // Seconds are optional: "9:30" and "09:30:00" both pass.
    if (pos < rest.size() && rest[pos] == ':' && !minutesOrSeconds())
        return false;
    while (pos < rest.size() && IsBlankChar(rest[pos]))
        ++pos;
    return pos == rest.size();
}

} // namespace

int64_t SalesNoonOf(int year, int month, int day)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = 12;
    // -1 lets mktime decide whether daylight saving applies on that day; mktime also normalizes a
    // day past the month's end into the next month.
    when.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&when));
}

int64_t CNoonCache::Get(int year, int month, int day)
{
    // Unique only while month < 16 and day < 64, which ParseSalesDate guarantees; 2009-02-01 gives
    // (32144 + 2) * 64 + 1 = 2057345. A failed -1 result is cached as well.
    const int64_t key = (static_cast<int64_t>(year) * 16 + month) * 64 + day;
    const auto found = m_noons.find(key);
    if (found != m_noons.end())
        return found->second;
    return m_noons[key] = SalesNoonOf(year, month, day);
}

bool ParseSalesDate(std::string_view text, int32_t& time, CNoonCache* noons)
{
    long parts[3] = {};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= text.size())
                return false;
            // The separator is not checked, so "01/02/2009", "01.02.2009" and "01-02-2009" all
            // read the same.
            ++pos; // any single separator
        }
        if (!ReadNumber(text, pos, parts[i]))
            return false;
    }
    if (!IsTimeOfDayOrBlank(text.substr(pos)))
        return false;
    long day = parts[0], month = parts[1], year = parts[2];
    // Two-digit years: "85" becomes 1985, "09" becomes 2009; a four-digit year is left as it is.
    if (year >= 71 && year <= 99)
        year += 1900;
    else if (year >= 0 && year <= 70)
        year += 2000;
    if (year < 1971 || year > 2037 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    const int y = static_cast<int>(year), m = static_cast<int>(month), d = static_cast<int>(day);
    const int64_t t = noons ? noons->Get(y, m, d) : SalesNoonOf(y, m, d);
    // Rejects mktime's -1 failure and any time beyond what the int32_t tables hold.
    if (t < 0 || t > INT32_MAX)
        return false;
    time = static_cast<int32_t>(t);
    return true;
}

namespace {

bool IsAmountBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\xA0'; // the no-break space of Windows-1252
}

void TrimAmountBlanks(std::string_view& text)
{
    while (!text.empty() && IsAmountBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsAmountBlank(text.back()))
        text.remove_suffix(1);
}

// Drops a currency written after the number: the euro sign or "EUR".
void DropCurrency(std::string_view& text)
{
    // Only one currency mark is dropped, and blanks before it are trimmed afterwards: "12,50 EUR"
    // becomes "12,50".
    if (!text.empty() && text.back() == '\x80')
        text.remove_suffix(1);
    else if (text.size() >= 3) {
        const std::string_view last = text.substr(text.size() - 3);
        bool eur = true;
        for (std::size_t i = 0; i < 3; ++i)
            eur = eur && std::toupper(static_cast<unsigned char>(last[i])) == "EUR"[i];
        if (eur)
            text.remove_suffix(3);
    }
    TrimAmountBlanks(text);
}

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// The digits of an integer part written with thousands separators (each
// group after the first exactly three digits), appended to out.
bool TakeGroupedDigits(std::string_view part, bool pointGroups, std::string& out)
{
    std::size_t group = 0, groups = 0;
    for (char c : part) {
        if (IsDigitChar(c)) {
            out += c;
            ++group;
            continue;
        }
        if (!(IsAmountBlank(c) || (pointGroups && c == '.')))
            return false;
        // A separator must follow a non-empty group; the first group holds 1 to 3 digits and each
        // later group exactly 3. Two blanks in a row fail because the group is then 0.
        if (group == 0 || (groups > 0 && group != 3) || (groups == 0 && group > 3))
            return false;
        ++groups;
        group = 0;
    }
    // Text without separators may hold any number of digits; otherwise the last group must be 3,
    // so "1 234 567" gives "1234567" while "12 34" fails.
    return groups == 0 || group == 3;
}

} // namespace

bool ParseAmount(std::string_view text, double& value)
{
    TrimAmountBlanks(text);
    DropCurrency(text);
    if (text.empty()) {
        value = 0;
        return true;
    }
    std::string number;
    // A '+' is dropped rather than copied, since from_chars does not take a leading plus.
    if (text.front() == '+' || text.front() == '-') {
        if (text.front() == '-')
            number += '-';
        text.remove_prefix(1);
    }
    // The exponent of a scientific cell ("1,5E+03") stays as it is.
    std::string_view exponent;
    const std::size_t e = text.find_first_of("eE");
    if (e != std::string_view::npos) {
        exponent = text.substr(e);
        text = text.substr(0, e);
    }
    // The decimal point: the one ",", else a lone "." (several are groups).
    std::size_t point = text.find(',');
    // A comma followed by any other comma or dot fails, so "1.234,50" is read but "1,234.50" is
    // not.
    if (point != std::string_view::npos && text.find_first_of(",.", point + 1) != std::string_view::npos)
        return false;
    const std::size_t firstDot = text.find('.');
    const bool lonePoint = firstDot != std::string_view::npos && text.find('.', firstDot + 1) == std::string_view::npos;
    // With no comma, a single dot is the decimal point, so "1.234" reads as 1.234 while
    // "1.234.567" reads as 1234567 with the dots as groups.
    if (point == std::string_view::npos && lonePoint)
        point = firstDot;
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Dots count as group separators only when the point is a comma or there is no point at all.
    if (!TakeGroupedDigits(whole, point == std::string_view::npos || text[point] == ',', number))
        return false;
    // A missing integer part becomes "0", so ",5" parses as 0.5; "12," keeps just "12".
    if (whole.empty())
        number += '0';
    if (!fraction.empty())
        number += '.';
    for (char c : fraction) {
        if (!IsDigitChar(c))
            return false;
        number += c;
    }
    // A bare point or sign, such as "," or "-", holds no digit and fails.
    if (whole.empty() && fraction.empty())
        return false;
    number += exponent;
    double parsed = 0;
    const char* end = number.data() + number.size();
    const auto result = std::from_chars(number.data(), end, parsed);
    // A trailing "E" with no digits leaves ptr short of end, and a value too large for a double
    // sets ec; both fail.
    if (result.ptr != end || result.ec != std::errc())
        return false; // out of range too: no sum is written so
    value = parsed;
    return true;
}

bool FitsSalesTables(double value)
{
    // A NaN also fails, since comparisons with NaN are false.
    return std::fabs(value) <= FLT_MAX;
}
