#include "sources/geocoder/GeocoderText.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/MapCountry.h"
#include "sources/geocoder/GeocoderTextDetail.h"

bool IsFrance(const CMapCountry* country)
{
    // Case ignored: the demo map writes its aliases in capitals ("FRANCE").
    const char* alias = country ? country->GetAlias(0) : nullptr;
    return alias && strcasecmp(alias, "France") == 0;
}

namespace {

// The folded letters of a text one at a time, a ligature giving its two
// letters in turn (Œ is O then E, as French order has it), and whether the
// text has ended (once ended, always ended).
struct LetterCursor {
    const char* text;
    size_t size;
    size_t next = 0;
    bool ended = false;
    char pending = 0;

    char Read()
    {
        if (pending) {
            const char letter = pending;
            pending = 0;
            return letter;
        }
        if (ended)
            return 0;
        char first = 0, second = 0;
        if (FoldCharToAscii(next < size ? text[next] : '\0', &first, &second) == 2)
            pending = second;
        ++next;
        if (first == 0)
            ended = true;
        return first;
    }
};

// Rules 1 and 2 for one pair of letters; 0 when they do not decide.
int DecideLetters(char a, char b, bool aEnded, bool bEnded)
{
    if (!aEnded && !bEnded) {
        const auto sa = static_cast<signed char>(a), sb = static_cast<signed char>(b);
        return sa == sb ? 0 : (sa > sb ? 1 : -1);
    }
    if (aEnded && !bEnded)
        return b == ' ' ? 0 : -1;
    if (bEnded && !aEnded)
        return a == ' ' ? 0 : 1;
    return 0;
}

} // namespace

int CompareCollatedBounded(const char* a, size_t aSize, const char* b, size_t bSize, size_t positions)
{
    LetterCursor ca{a ? a : "", a ? strnlen(a, aSize) : 0};
    LetterCursor cb{b ? b : "", b ? strnlen(b, bSize) : 0};
    for (size_t i = 0; i < positions; ++i) {
        const char la = ca.Read(), lb = cb.Read();
        if (ca.ended && cb.ended)
            return 0;
        if (int r = DecideLetters(la, lb, ca.ended, cb.ended))
            return r;
    }
    return 0;
}

int CompareCollated(const char* a, const char* b)
{
    return CompareCollatedBounded(a, SIZE_MAX, b, SIZE_MAX, SIZE_MAX);
}

int CompareCollatedPrefix(const char* a, const char* b)
{
    return CompareCollatedLetters(a, b, 2);
}

int CompareCollatedLetters(const char* a, const char* b, size_t letters)
{
    return CompareCollatedBounded(a, SIZE_MAX, b, SIZE_MAX, letters);
}

int32_t ParseInt32Saturated(const char* text, const char** end)
{
    const char* p = text ? text : "";
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > INT32_MAX)
            n = static_cast<int64_t>(INT32_MAX) + 1; // saturates below
    }
    if (end)
        *end = p;
    if (negative)
        return n > INT32_MAX ? INT32_MIN : static_cast<int32_t>(-n);
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

void FormatPostCode(const CMapCountry* country, std::string& postCode)
{
    if (!IsFrance(country))
        return;
    const long n = ParseInt32Saturated(postCode.c_str(), nullptr);
    char out[24]; // an int32 in "%05ld" and three blanks fit
    std::snprintf(out, sizeof out, postCode.size() == 2 ? "%02ld   " : "%05ld", n);
    postCode = out;
}

namespace {

const char* const kCedexForms[] = {"CEDEX", "CDX", "CEDX", "CDEX", "Cedex", "cedex", "c\xE9" "dex", "C\xE9" "dex",
                                   "C\xC9" "DEX"};

struct TownReplacement {
    const char* found;
    const char* replacedBy;
};

// The "ST"/"STE" forms in the three spellings, always written in capitals.
const TownReplacement kSaintForms[] = {
    {" ST-", " SAINT "}, {" ST ", " SAINT "}, {"ST ", "SAINT "}, {"ST- ", "SAINT "},
    {" STE-", " SAINTE "}, {" STE ", " SAINTE "}, {"STE ", "SAINTE "}, {"STE-", "SAINTE "},
    {" St-", " SAINT "}, {" St ", " SAINT "}, {"St ", "SAINT "}, {"St- ", "SAINT "},
    {" Ste-", " SAINTE "}, {" Ste ", " SAINTE "}, {"Ste ", "SAINTE "}, {"Ste-", "SAINTE "},
    {" st-", " SAINT "}, {" st ", " SAINT "}, {"st ", "SAINT "}, {"st- ", "SAINT "},
    {" ste-", " SAINTE "}, {" ste ", " SAINTE "}, {"ste ", "SAINTE "}, {"ste-", "SAINTE "},
};

// Replaces the first occurrence of found; a form that does not begin with a
// blank counts only at the start or after a blank or a hyphen. True when
// replaced.
bool ReplaceFirst(std::string& text, const char* found, const char* replacedBy)
{
    const bool anywhere = found[0] == ' ';
    for (size_t at = text.find(found); at != std::string::npos; at = text.find(found, at + 1)) {
        if (anywhere || at == 0 || text[at - 1] == ' ' || text[at - 1] == '-') {
            text.replace(at, std::strlen(found), replacedBy);
            return true;
        }
    }
    return false;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void NormalizeTownName(const CMapCountry* country, std::string& town)
{
    if (!IsFrance(country))
        return;
    for (const char* form : kCedexForms) {
        const size_t at = town.find(form);
        if (at != std::string::npos)
            town.resize(at);
    }
    for (size_t i = 1; i < town.size(); ++i)
        if (IsDigit(town[i]) && !IsDigit(town[i - 1])) {
            town.resize(i);
            break;
        }
    // A pass that changes nothing leaves the later ones nothing to do.
    for (int pass = 0; pass < 4; ++pass) {
        bool changed = false;
        for (const TownReplacement& r : kSaintForms)
            changed |= ReplaceFirst(town, r.found, r.replacedBy);
        changed |= ReplaceFirst(town, " - ", "-");
        changed |= ReplaceFirst(town, "  ", " ");
        if (!changed)
            break;
    }
}

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == ',' || c == '-' || c == '.';
}

// Whether word occurs at text: letters compared folded, blanks exactly (a
// comma, which folds to a blank, is no blank here), except that the blank
// ending a suffix may be a comma ("12 bis, rue").
bool FoldedAt(const char* text, const char* word)
{
    for (; *word; ++word, ++text) {
        if (*word == ' ') {
            if (*text != ' ' && !(word[1] == '\0' && *text == ','))
                return false;
            continue;
        }
        char a = 0, b = 0;
        FoldCharToAscii(*text, &a, nullptr);
        FoldCharToAscii(*word, &b, nullptr);
        if (a == 0 || a != b)
            return false;
    }
    return true;
}

// The address base writes other suffixes as one letter ("12 A", "3 c"): a
// lone letter after the number, followed by a blank or a comma, is skipped,
// unless the letter is itself a street-type abbreviation ("12 r de la Paix").
const char* SkipLetterSuffix(const char* p)
{
    const char* letter = *p == ' ' ? p + 1 : p;
    char folded = 0;
    FoldCharToAscii(*letter, &folded, nullptr);
    if (folded < 'A' || folded > 'Z' || (letter[1] != ' ' && letter[1] != ','))
        return p;
    if (IsStreetAbbreviation(std::string_view(letter, 1)))
        return p;
    return letter + 2;
}

} // namespace

void SplitHouseNumber(const std::string& streetLine, int& houseNumber, std::string& streetText)
{
    houseNumber = 0;
    const char* text = streetLine.c_str();
    const char* p = nullptr;
    for (size_t i = 0; i < 4 && text[i]; ++i)
        if (text[i] >= '1' && text[i] <= '9') {
            houseNumber = ParseInt32Saturated(text + i, &p);
            break;
        }
    if (p) {
        static const char* const kSuffixes[] = {"b ", " b ", "bis ", " bis ", "t ", " t ", "ter ", " ter ",
                                                "quater ", " quater ", "quinquies ", " quinquies "};
        for (const char* suffix : kSuffixes)
            if (FoldedAt(p, suffix))
                p += std::strlen(suffix);
        p = SkipLetterSuffix(p);
    } else {
        p = text;
    }
    while (*p && IsSeparator(*p))
        ++p;
    streetText = p;
}

namespace {

// Classic binary search; last is the index of the last element compared.
int Probe(const void* key, const char* base, size_t count, size_t size, BsearchCompare compare, int& last)
{
    size_t lo = 0, hi = count;
    last = 0;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        last = static_cast<int>(mid);
        const int r = compare(key, base + mid * size);
        if (r < 0)
            hi = mid;
        else if (r > 0)
            lo = mid + 1;
        else
            return static_cast<int>(mid);
    }
    return -1;
}

} // namespace

const void* BsearchLowerBound(const void* key, const void* array, size_t count, size_t size, BsearchCompare compare,
                              int& index)
{
    const auto* base = static_cast<const char*>(array);
    int last = 0;
    int hit = array && count > 0 ? Probe(key, base, count, size, compare, last) : -1;
    if (hit < 0) {
        index = count > 0 ? std::min(std::max(last, 0), static_cast<int>(count) - 1) : 0;
        return nullptr;
    }
    while (hit > 0 && compare(key, base + static_cast<size_t>(hit - 1) * size) == 0)
        --hit;
    index = hit;
    return base + static_cast<size_t>(hit) * size;
}

const void* BsearchEqualRange(const void* key, const void* array, size_t count, size_t size, BsearchCompare compare,
                              int& first, int& found)
{
    const auto* base = static_cast<const char*>(array);
    int last = 0;
    const int hit = array && count > 0 ? Probe(key, base, count, size, compare, last) : -1;
    if (hit < 0) {
        first = -1;
        found = 0;
        return nullptr;
    }
    int lo = hit, hi = hit;
    while (lo > 0 && compare(key, base + static_cast<size_t>(lo - 1) * size) == 0)
        --lo;
    while (static_cast<size_t>(hi) + 1 < count && compare(key, base + static_cast<size_t>(hi + 1) * size) == 0)
        ++hi;
    first = lo;
    found = hi - lo + 1;
    return base + static_cast<size_t>(lo) * size;
}
