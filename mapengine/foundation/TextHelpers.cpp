/*
 * Builds at compile time a 256-entry table giving each Windows-1252 byte one or two upper-case
 * ASCII letters (0 for control bytes, a blank for symbols), and the folding, comparison and search
 * functions read characters through it. Functions that rewrite a buffer in place build the result
 * in a WorkArea, padded or cut to the caller's size, then copy it back with its NUL. The number,
 * field and path helpers use no table. The only shared data is that constant table.
 */
#include "mapengine/foundation/TextHelpers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

struct Fold {
    char first;
    char second; // 0 for one-letter folds
};

constexpr bool InRange(int c, int lo, int hi) { return c >= lo && c <= hi; }

// The checks run in order: control bytes, then digits and ASCII letters, then the few letters
// among the symbol bytes, then the other bytes below 0xC0 as blanks, and finally the accented
// block through its capital form.
constexpr Fold FoldOf(int c)
{
    if (c < 0x20)
        return {0, 0};
    if (InRange(c, '0', '9') || InRange(c, 'A', 'Z'))
        return {static_cast<char>(c), 0};
    if (InRange(c, 'a', 'z'))
        return {static_cast<char>(c - 'a' + 'A'), 0};
    // The letters Windows-1252 keeps among its symbols: Œ is the O E of
    // French order ("Œuvre" between "Odeur" and "Ogre"), not a blank.
    if (c == 0x8C || c == 0x9C)
        return {'O', 'E'};
    if (c == 0x8A || c == 0x9A)
        return {'S', 0};
    if (c == 0x8E || c == 0x9E)
        return {'Z', 0};
    if (c == 0x9F)
        return {'Y', 0};
    if (c < 0xC0)
        return {' ', 0};
    // These two are handled before the mask, because both give 0xDF after it.
    if (c == 0xDF)
        return {'S', 'S'};
    if (c == 0xFF)
        return {'Y', 0};
    // For example, 0xE9 & 0xDF = 0xC9, which lies in 0xC8..0xCB and folds to E, the same as 0xC9
    // itself.
    const int cap = c & 0xDF; // small accented letters sit 0x20 above the capitals
    if (InRange(cap, 0xC0, 0xC5))
        return {'A', 0};
    if (cap == 0xC6)
        return {'A', 'E'};
    if (cap == 0xC7)
        return {'C', 0};
    if (InRange(cap, 0xC8, 0xCB))
        return {'E', 0};
    if (InRange(cap, 0xCC, 0xCF))
        return {'I', 0};
    if (cap == 0xD1)
        return {'N', 0};
    if (InRange(cap, 0xD2, 0xD6) || cap == 0xD8)
        return {'O', 0};
    if (InRange(cap, 0xD9, 0xDC))
        return {'U', 0};
    if (cap == 0xDD)
        return {'Y', 0};
    return {' ', 0}; // Ð × Þ ð ÷ þ
}

constexpr std::array<Fold, 256> MakeFoldTable()
{
    std::array<Fold, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = FoldOf(c);
    return table;
}

// Built at compile time, so the table does not depend on start-up order.
constexpr std::array<Fold, 256> kFold = MakeFoldTable();

// The cast keeps bytes above 0x7F from indexing the table with a negative value where char is
// signed.
const Fold& FoldEntry(char c) { return kFold[static_cast<unsigned char>(c)]; }

// NUL, TAB, LF and CR end a text; other control characters are only dropped.
bool IsEndOfText(char c) { return c == '\0' || c == '\t' || c == '\n' || c == '\r'; }

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

bool IsWordBreak(char c) { return c == ' ' || c == '\'' || c == '-'; }

int Sign(int v) { return (v > 0) - (v < 0); }

// Short-lived work area: on the stack for the usual name lengths.
class WorkArea {
public:
    // A size of up to 256 bytes, NUL included, uses the member array; a larger size is allocated
    // and freed with the object.
    explicit WorkArea(std::size_t size)
    {
        if (size <= sizeof m_small) {
            m_data = m_small;
        } else {
            m_heap = std::make_unique<char[]>(size);
            m_data = m_heap.get();
        }
    }
    // Copying is deleted because m_data may point into the object's own array.
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;
    char* data() { return m_data; }

private:
    char m_small[256];
    std::unique_ptr<char[]> m_heap;
    char* m_data = nullptr;
};

// n blanks followed by a NUL.
void FillBlanks(char* work, int n)
{
    std::memset(work, ' ', static_cast<std::size_t>(n));
    work[n] = '\0';
}

} // namespace

int FoldCharToAscii(char c, char* first, char* second)
{
    const Fold& f = FoldEntry(c);
    if (first)
        *first = f.first;
    // second is written only for two-letter folds, so otherwise the caller's variable keeps its
    // earlier value.
    if (f.second == 0)
        return 1;
    if (second)
        *second = f.second;
    return 2;
}

void FoldTextToAscii(char* text, int n)
{
    if (!text || n < 0)
        return;
    // The area is n + 1 bytes so it can hold the NUL. Input is read only up to its first end
    // character, so a shorter text keeps the blanks laid down first.
    WorkArea area(static_cast<std::size_t>(n) + 1);
    char* work = area.data();
    FillBlanks(work, n);
    int w = 0;
    for (const char* p = text; w < n && !IsEndOfText(*p); ++p) {
        if (IsControl(*p))
            continue;
        const Fold& f = FoldEntry(*p);
        // With n = 5, a two-letter fold keeps both letters at w 0 to 2. At w = 3 only its first
        // letter is written, and the next character goes to w = 4.
        work[w] = f.first;
        // A second letter needs room to spare; otherwise only the first is kept.
        if (f.second && w <= n - 3)
            work[++w] = f.second;
        ++w;
    }
    // Always copies n + 1 bytes back, so the caller's buffer must be that large even for a shorter
    // text.
    std::memcpy(text, work, static_cast<std::size_t>(n) + 1);
}

namespace {

// Texts of this many characters or more are left as they are by the trims.
constexpr std::size_t kTrimLimit = 1024;

} // namespace

void TrimRight(char* text)
{
    if (!text)
        return;
    // strnlen stops at 1024 bytes, so a very long or unterminated buffer is not read further.
    std::size_t len = strnlen(text, kTrimLimit);
    if (len >= kTrimLimit) // the end was not seen: cutting here would lose text
        return;
    while (len > 0 && text[len - 1] == ' ')
        text[--len] = '\0';
}

void TrimLeft(char* text)
{
    if (!text || text[0] != ' ')
        return;
    std::size_t k = 0;
    // At most 1024 leading blanks are removed in one call; blanks beyond that stay in front.
    while (k < kTrimLimit && text[k] == ' ')
        ++k;
    // memmove is used because source and destination overlap; the NUL moves with the text.
    std::memmove(text, text + k, std::strlen(text + k) + 1);
}

namespace {

bool IsTitleBreak(unsigned char c)
{
    return c == ' ' || c == '\'' || c == '(' || c == ')' || c == ',' || c == '-' || c == '.'
        || c == '_' || c == '`';
}

// Accented letters with a capital and a small form 0x20 apart.
bool IsAccentedLetter(unsigned char c)
{
    // These two bytes have no capital 0x20 below them, so TitleCasePlaceName handles them itself.
    if (c < 0xC0 || c == 0xDF || c == 0xFF)
        return false;
    const int cap = c & 0xDF;
    return InRange(cap, 0xC0, 0xCF) || InRange(cap, 0xD1, 0xD6) || InRange(cap, 0xD8, 0xDD);
}

struct Particle {
    const char* capitalised;
    const char* small;
};

// Order matters: each pair is applied over the whole text before the next.
constexpr Particle kParticles[] = {
    {"\xC0", "\xE0"}, {"De", "de"},     {"Du", "du"},     {"Des", "des"}, {"Au", "au"},
    {"Aux", "aux"},   {"D", "d"},       {"Et", "et"},     {"Sur", "sur"}, {"Sous", "sous"},
    {"En", "en"},     {"Ou", "ou"},     {"Es", "es"},     {"Del", "del"}, {"Dels", "dels"},
    {"L", "l"},       {"La", "la"},     {"Le", "le"},     {"Les", "les"},
};

void LowerParticles(char* work, std::size_t len)
{
    const std::string_view text(work, len);
    // In "Pont De La Roche", "De" and then "La" sit between blanks and are lowered. "De" at
    // position 0 or inside "Derval" is left, because a word break must come before it.
    for (const Particle& particle : kParticles) {
        const std::string_view word(particle.capitalised);
        for (std::size_t pos = text.find(word); pos != std::string_view::npos;
             pos = text.find(word, pos + word.size())) {
            const std::size_t end = pos + word.size();
            // Each small form has the same length as its capital form, so the in-place copy keeps
            // every later position, and the view over work sees earlier changes.
            if (pos > 0 && IsWordBreak(work[pos - 1]) && (end == len || IsWordBreak(work[end])))
                std::memcpy(work + pos, particle.small, word.size());
        }
    }
}

} // namespace

void TitleCasePlaceName(char* text, int n)
{
    if (!text || n < 0)
        return;
    WorkArea area(static_cast<std::size_t>(n) + 1);
    char* work = area.data();
    FillBlanks(work, n);
    // Break characters set wordStart and other printable characters clear it, so a letter after a
    // blank, apostrophe, hyphen or bracket becomes a capital and the letters after it become
    // small.
    bool wordStart = true;
    int w = 0;
    for (const char* p = text; w < n; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (IsEndOfText(*p)) {
            // An end character is written as NUL and stops the copy. Without one, work[n] is
            // already the NUL from FillBlanks.
            work[w] = '\0';
            break;
        }
        if (c < 0x20)
            continue;
        unsigned char out = c;
        if (InRange(c, 'a', 'z') || InRange(c, 'A', 'Z')) {
            // Bit 0x20 separates capital and small both for ASCII letters and for the accented
            // letters that IsAccentedLetter accepts.
            out = wordStart ? (c & ~0x20) : (c | 0x20);
            wordStart = false;
        } else if (IsAccentedLetter(c)) {
            out = wordStart ? (c & ~0x20) : (c | 0x20);
            wordStart = false;
        } else if (c == 0xFF) {
            // At a word start this byte is written as a plain 'Y'; elsewhere it is kept as it is.
            out = wordStart ? 'Y' : c;
            wordStart = false;
        } else if (c == 0xDF) {
            // ß never begins a word: the flag stays as it was.
        } else if (IsTitleBreak(c)) {
            wordStart = true;
        } else {
            wordStart = false;
        }
        work[w++] = static_cast<char>(out);
    }
    // Every character written came from one input character, so the result
    // is never longer than the text it replaces.
    const std::size_t len = std::strlen(work);
    // Particles are lowered only after the whole text is cased, and only over len characters, so
    // pad blanks are never copied back.
    LowerParticles(work, len);
    std::memcpy(text, work, len + 1);
}

void ReplaceWholeWord(char* text, const char* word, const char* replacement, std::size_t textSize)
{
    if (!text || !word || !replacement || textSize == 0)
        return;
    // Only the first folded occurrence is checked. If it does not stand alone, nothing is
    // replaced, even when a later occurrence would stand alone.
    const char* at = FindTextFolded(text, word);
    if (!at)
        return;
    const std::size_t span = std::strlen(word);
    if (strnlen(at, span) < span) // the text ends inside the occurrence
        return;
    if (at > text && !IsWordBreak(at[-1]))
        return;
    // The character after the word must end the text or be a word break, so "Saint" inside
    // "Saintes" is left.
    if (!IsEndOfText(at[span]) && !IsWordBreak(at[span]))
        return;

    // Zero-filled, so the byte after the last appended character is already the NUL that is copied
    // at the end.
    char work[kReplaceWholeWordMax + 1] = {};
    // With textSize 10, "St Malo", word "St" and replacement "Saint", the pieces need 0 + 5 + 5 =
    // 10 characters. They are cut to limit 9, giving "Saint Mal".
    const std::size_t limit = std::min<std::size_t>(textSize - 1, kReplaceWholeWordMax);
    std::size_t len = 0;
    auto append = [&](const char* s, std::size_t count) {
        count = std::min(count, limit - len);
        std::memcpy(work + len, s, count);
        len += count;
    };
    append(text, static_cast<std::size_t>(at - text));
    append(replacement, std::strlen(replacement));
    append(at + span, std::strlen(at + span));
    std::memcpy(text, work, len + 1);
}

int CompareTextFolded(const char* a, const char* b, int n)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    n = std::max(n, 0);
    const std::size_t size = static_cast<std::size_t>(n) + 1;
    WorkArea areaA(size), areaB(size);
    char* fa = areaA.data();
    char* fb = areaB.data();
    // Copies of the first n characters, never read past a shorter text's end.
    const std::size_t la = strnlen(a, static_cast<std::size_t>(n));
    const std::size_t lb = strnlen(b, static_cast<std::size_t>(n));
    std::memcpy(fa, a, la);
    fa[la] = '\0';
    std::memcpy(fb, b, lb);
    fb[lb] = '\0';
    FoldTextToAscii(fa, n);
    FoldTextToAscii(fb, n);
    // "école" and "ECOLE" with n = 5 both fold to "ECOLE". strcmp over the whole texts then
    // decides, and 0xE9 above 'E' gives 1.
    if (int r = std::memcmp(fa, fb, static_cast<std::size_t>(n)))
        return Sign(r);
    return Sign(std::strcmp(a, b)); // strcmp compares as unsigned char
}

namespace {

// One position of CompareFoldedChars: 1, -1 or 0 when it does not decide.
int DecideLetters(char x, char y, bool xEnded, bool yEnded)
{
    // Two texts still running are ordered by folded letter. Once one text has ended, the other
    // wins only with a non-blank, so trailing blanks do not count.
    if (!xEnded && !yEnded && x != y)
        return static_cast<unsigned char>(x) > static_cast<unsigned char>(y) ? 1 : -1;
    if (yEnded && !xEnded && x != ' ')
        return 1;
    if (xEnded && !yEnded && y != ' ')
        return -1;
    return 0;
}

struct FoldCursor {
    const char* text;
    bool ended = false;
    char first = 0, second = 0;
    int count = 1;

    // An ended text reads as 0, one letter, at every later position.
    void Read(std::size_t i)
    {
        first = second = 0;
        count = 1;
        if (ended)
            return;
        // A control character also folds to 0, so it ends the text here just like the NUL.
        count = FoldCharToAscii(text[i], &first, &second);
        if (first == 0) {
            ended = true;
            count = 1;
        }
    }
};

} // namespace

int CompareFoldedChars(const char* a, const char* b, int n)
{
    if (n <= 0)
        return 0;
    FoldCursor fa{a ? a : ""};
    FoldCursor fb{b ? b : ""};
    // Positions go only to the longer text's length within n, so the shorter text reads its NUL,
    // is marked ended, and is not indexed further.
    const std::size_t positions =
        std::max(strnlen(fa.text, static_cast<std::size_t>(n)), strnlen(fb.text, static_cast<std::size_t>(n)));
    for (std::size_t i = 0; i < positions; ++i) {
        fa.Read(i);
        fb.Read(i);
        if (int r = DecideLetters(fa.first, fb.first, fa.ended, fb.ended))
            return r;
        // Positions advance one character at a time, not one letter. So "Æ" against "A" or against
        // "AE" gives 1 at the first position.
        if (fa.count == 2 && fb.count == 1)
            return 1;
        if (fa.count == 1 && fb.count == 2)
            return -1;
        if (fa.count == 2 && fb.count == 2) {
            if (int r = DecideLetters(fa.second, fb.second, false, false))
                return r;
        }
    }
    return 0;
}

int CompareFoldedN(const char* a, const char* b, int n)
{
    return CompareFoldedChars(a, b, n);
}

const char* FindTextFolded(const char* text, const char* pattern)
{
    // An empty text or pattern, or one that starts with a control character, gives null.
    if (!text || !pattern || FoldEntry(text[0]).first == 0 || FoldEntry(pattern[0]).first == 0)
        return nullptr;
    // Only the first letter of a two-letter fold is compared, so pattern "AE" does not match a
    // lone "Æ".
    for (const char* start = text; *start; ++start) {
        const char* t = start;
        for (const char* p = pattern;; ++p, ++t) {
            const char pf = FoldEntry(*p).first;
            if (pf == 0)
                return start;
            if (FoldEntry(*t).first != pf) // also the end of text, which folds to 0
                break;
        }
    }
    return nullptr;
}

void FormatThousands(double value, std::string& out)
{
    char buf[64];
    // For example, 1234567.6 prints "1234568". Blanks go where the remaining digit count is a
    // multiple of three, giving "1 234 568".
    std::snprintf(buf, sizeof buf, "%.0f", value);
    const std::string_view s(buf);
    std::string result;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        result += s[i++];
    std::size_t digits = 0;
    while (i + digits < s.size() && InRange(s[i + digits], '0', '9'))
        ++digits;
    for (std::size_t d = 0; d < digits; ++d) {
        if (d > 0 && (digits - d) % 3 == 0)
            result += ' ';
        result += s[i + d];
    }
    result += s.substr(i + digits); // "nan", "inf": no digits, kept as printed
    out = std::move(result);
}

void CleanNumberText(const std::string& in, std::string& out, bool integerOnly)
{
    constexpr std::size_t kExamined = 127;
    std::string result;
    bool separatorSeen = false;
    const std::size_t limit = std::min(in.size(), kExamined);
    // A sign is kept only at index 0, and other characters such as blanks are dropped. Reading
    // stops at an embedded NUL or after 127 characters.
    for (std::size_t i = 0; i < limit && in[i] != '\0'; ++i) {
        const char c = in[i];
        if (i == 0 && (c == '+' || c == '-')) {
            result += c;
        } else if (InRange(c, '0', '9')) {
            result += c;
        } else if (c == '.' || c == ',') {
            if (integerOnly)
                break;
            // Later separators are dropped, so "1,234.5" becomes "1.2345".
            if (!separatorSeen)
                result += '.';
            separatorSeen = true;
        }
    }
    out = std::move(result); // in and out may be the same string
}

bool ExtractField(char* out, const char* text, int n, char separator, std::size_t outSize)
{
    if (!out || outSize == 0)
        return false;
    out[0] = '\0';
    if (!text || n < 0 || text[0] == '\0')
        return false;
    const char* p = text;
    // With "a;b;;c" and ';', field 2 is empty but followed by a separator, so it returns true with
    // out empty; field 3 is "c", and field 4 returns false.
    for (int k = 0; k < n; ++k) {
        while (*p && *p != separator)
            ++p;
        if (!*p)
            return false;
        ++p;
    }
    const char* end = p;
    while (*end && *end != separator)
        ++end;
    if (end == p && !*end) // an empty last field
        return false;
    const std::size_t len = std::min(static_cast<std::size_t>(end - p), outSize - 1);
    // memmove allows out and text to overlap.
    std::memmove(out, p, len);
    out[len] = '\0';
    return true;
}

namespace {

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

// A path with no separator gives null, and a path ending in a separator gives an empty name.
const char* FileNameOf(const char* path)
{
    if (!path || !*path)
        return nullptr;
    const char* name = nullptr;
    for (const char* p = path; *p; ++p)
        if (IsPathSeparator(*p))
            name = p + 1;
    return name;
}

const char* ExtensionOf(const char* path)
{
    if (!path || !*path)
        return nullptr;
    const char* dot = nullptr;
    // A separator after a dot clears it, so "dir.d\file" gives null while "dir\file.txt" gives
    // ".txt" with its dot.
    for (const char* p = path; *p; ++p) {
        if (*p == '.')
            dot = p;
        else if (IsPathSeparator(*p))
            dot = nullptr;
    }
    return dot;
}

