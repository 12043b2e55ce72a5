/*
 * Works out which character set a CSV file's bytes are in and converts text between that set and
 * UTF-8 or Windows-1252. DetectCsvCharset checks in order for a UTF-16 mark, a UTF-8 mark, pure
 * ASCII (taken as Windows-1252), and valid UTF-8. Other 8-bit text goes to EightBitCharset. It
 * first looks for bytes that make Windows-1252 doubtful, then scores the text as French under both
 * Mac Roman and Windows-1252. The CsvCharset found then picks the conversion used when reading the
 * file (CsvTextToUtf8, CsvTextToCp1252) and when writing it back in the same set
 * (Utf8ToCsvCharset).
 */
#include "sources/contactbase/CsvCharset.h"

#include "platform/settings/FolderPaths.h"

const char* const kUnknownCharsetReason =
    "son codage des caract\xE8res n'est pas reconnu (ni UTF-8, ni Windows-1252, ni Mac Roman)";

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Unicode code points of the bytes 0x80 ... 0xFF of Mac Roman.
constexpr char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Length of the UTF-8 sequence starting at lead, 0 for a byte no sequence
// starts with (overlong two-byte leads included).
int SequenceLength(unsigned char lead)
{
    // ASCII bytes stand alone. 0xC0 and 0xC1 are left out because they could only begin overlong
    // two-byte forms, and bytes from 0xF5 up would start values beyond U+10FFFF.
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

char32_t MacRomanCodePoint(unsigned char byte)
{
    return byte < 0x80 ? byte : kMacRoman[byte - 0x80];
}

// Windows-1252 bytes that make a file suspect: undefined in the code page,
// or letters and marks a French text never has, which are where Mac Roman
// keeps é, è, ê, ç, à, ù...
bool IsSuspectCp1252Byte(unsigned char byte)
{
    // Only these bytes count here. Other bytes from 0x80 to 0x9F make the file suspect only
    // through IsSignInsideWord.
    switch (byte) {
    case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D: // undefined
    case 0x83: case 0x88: case 0x89: case 0x8A: case 0x8E: case 0x98: case 0x9A: case 0x9E: return true;
    default: return false;
    }
}

// A byte of the range where Mac Roman keeps its small accented letters (ô,
// î, ï, ë, ü...) standing between two letters: Windows-1252 reads it as a
// sign inside a word ("H™tel", "Mo•se", "No‘l"), where French text holds
// only its apostrophe.
bool IsSignInsideWord(std::string_view bytes, std::size_t i)
{
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // 0x92 is Windows-1252's apostrophe, which French puts between letters ("l’eau"). A byte at
    // either end of the text has no neighbour on one side, so it is never inside a word.
    if (byte < 0x80 || byte > 0x9F || byte == 0x92 || i == 0 || i + 1 == bytes.size())
        return false;
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return isLetter(bytes[i - 1]) && isLetter(bytes[i + 1]);
}

bool IsUndefinedCp1252Byte(unsigned char byte)
{
    return tvc::Cp1252CodePoint(byte) == 0;
}

bool IsFrenchLetter(char32_t cp)
{
    static constexpr std::u32string_view kLetters = U"àâçéèêëîïôùûüÿæœÀÂÇÉÈÊËÎÏÔÙÛÜŸÆŒ";
    return kLetters.find(cp) != std::u32string_view::npos;
}

bool IsUpperCase(char32_t cp)
{
    // 0xD7 and 0xF7 lie inside the Latin-1 letter ranges but are the multiplication and division
    // signs, so they are left out. 0x152/0x153 are Œ/œ and 0x178 is Ÿ.
    return (cp >= U'A' && cp <= U'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || cp == 0x152 || cp == 0x178;
}

bool IsLowerCase(char32_t cp)
{
    return (cp >= U'a' && cp <= U'z') || (cp >= 0xDF && cp <= 0xFF && cp != 0xF7) || cp == 0x153;
}

bool IsLetter(char32_t cp)
{
    return IsUpperCase(cp) || IsLowerCase(cp);
}

// How much a character read from a byte above 127 looks like French text:
// +1 for a French letter (unless a capital follows a small letter, as in
// "SociÈtÈ") or the punctuation of French texts (but for the apostrophe,
// not inside a word: "Mo•se"), 0 for other letters of Western names and the
// usual signs, -1 for the rest (undefined bytes, mathematical signs, letters
// of other scripts).
int FrenchScore(char32_t cp, char32_t before, char32_t after)
{
    // A capital after a small letter scores -1. For example, "SociÈtÈ" gives two such capitals
    // after 'i' and 't', for -2, which is a wrong reading of "Société".
    if (IsFrenchLetter(cp))
        return IsUpperCase(cp) && IsLowerCase(before) ? -1 : 1;
    static constexpr std::u32string_view kPunctuation = U"«»‘’“”–—…€°\u00A0•·";
    if (kPunctuation.find(cp) != std::u32string_view::npos) {
        const bool insideWord = IsLetter(before) && IsLetter(after);
        // Only the closing quote ’ keeps its point between letters, as an apostrophe. Other signs
        // inside a word, such as "Mo•se", score nothing.
        return insideWord && cp != U'’' ? 0 : 1;
    }
    static constexpr std::u32string_view kNeutral = U"™©®§²³£µ";
    if (kNeutral.find(cp) != std::u32string_view::npos || ((cp >= 0xC0 && cp <= 0xFF) && cp != 0xD7 && cp != 0xF7))
        return 0;
    return -1;
}

template <class CodePointOf>
long FrenchScoreOf(std::string_view bytes, CodePointOf codePointOf)
{
    long score = 0;
    // before starts at 0, so the first character has neither a small letter nor a letter before
    // it.
    char32_t before = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const char32_t cp = codePointOf(byte);
        // Only bytes above 127 are scored. ASCII bytes still become the before and after
        // neighbours of the bytes scored.
        if (byte >= 0x80) {
            const char32_t after = i + 1 < bytes.size() ? codePointOf(static_cast<unsigned char>(bytes[i + 1])) : 0;
            score += FrenchScore(cp, before, after);
        }
        before = cp;
    }
    return score;
}

// 8-bit text that is not UTF-8.
CsvCharset EightBitCharset(std::string_view bytes)
{
    bool suspect = false, undefined = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        suspect = suspect || IsSuspectCp1252Byte(byte) || IsSignInsideWord(bytes, i);
        undefined = undefined || IsUndefinedCp1252Byte(byte);
    }
    // Text with no suspect byte stays Windows-1252 and is never scored.
    if (!suspect)
        return CsvCharset::kWindows1252;
    const long mac = FrenchScoreOf(bytes, MacRomanCodePoint);
    const long windows = FrenchScoreOf(bytes, [](unsigned char b) { return tvc::Cp1252CodePoint(b); });
    // Mac Roman must score above zero and strictly above Windows-1252. A tie goes to Windows-1252.
    if (mac > 0 && mac > windows)
        return CsvCharset::kMacRoman;
    // Neither reading wins here, so a file is unknown only when Windows-1252 also leaves some of
    // its bytes undefined.
    return undefined ? CsvCharset::kUnknown : CsvCharset::kWindows1252;
}

bool HasByteAbove127(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The next code point of UTF-8 text at i (moved past it); U+FFFD for a
// byte no sequence starts with.
char32_t NextCodePoint(std::string_view utf8, std::size_t& i)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char b = s[i];
    // The lead's high bits give the length: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx gives 4.
    // Any other byte, or a sequence cut off by the end of the text, gives 0.
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > utf8.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For "é", C3 A9 gives (0xC3 & 0x1F) << 6 | 0x29 = 0xE9.
    char32_t cp = len == 1 ? b : (b & (0xFF >> (len + 1)));
    for (int k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
            // A bad continuation byte moves i on by one byte only, so the bytes after it are read
            // again as possible leads.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

std::string Utf8ToUtf16(std::string_view utf8, bool bigEndian)
{
    // The byte order mark comes first, which is how Utf16ToUtf8 and DetectCsvCharset recognise the
    // output when it is read back.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp > 0xFFFF) {
            // This makes a surrogate pair. For example, U+1F600 less 0x10000 is 0xF600, which
            // gives the high unit 0xD800 + 0x3D = 0xD83D and the low unit 0xDC00 + 0x200 = 0xDE00.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

} // namespace

bool Utf16ToUtf8(std::string_view bytes, std::string& out)
{
    if (bytes.size() < 2)
        return false;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE;
    if (!little && !(b0 == 0xFE && b1 == 0xFF))
        return false;
    // out is cleared only after the mark check, so a false return leaves it as the caller passed
    // it.
    out.clear();
    out.reserve(bytes.size() / 2);
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    // The loop steps two bytes at a time from just past the mark and needs both bytes of a unit,
    // so an odd last byte is not read.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = little ? s[i] | s[i + 1] << 8 : s[i] << 8 | s[i + 1];
        if (unit < 0xD800 || unit > 0xDFFF) {
            AppendUtf8(out, unit);
            continue;
        }
        // A pair stands for one character Windows-1252 cannot hold anyway.
        const bool pair = unit < 0xDC00 && i + 3 < bytes.size() &&
                          ((little ? s[i + 3] : s[i + 2]) & 0xFC) == 0xDC;
        // This skips the low half of a pair. Together with the loop's own step, i moves four
        // bytes, and the pair becomes one "?".
        i += pair ? 2 : 0;
        out += '?';
    }
    return true;
}

bool IsValidUtf8(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const int len = SequenceLength(s[i]);
        if (len == 0 || i + static_cast<std::size_t>(len) > n)
            return false;
        for (int k = 1; k < len; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        // Overlong three- and four-byte forms, surrogates, beyond U+10FFFF.
        if ((s[i] == 0xE0 && s[i + 1] < 0xA0) || (s[i] == 0xED && s[i + 1] >= 0xA0) ||
            (s[i] == 0xF0 && s[i + 1] < 0x90) || (s[i] == 0xF4 && s[i + 1] >= 0x90))
            return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

CsvCharset DetectCsvCharset(std::string_view bytes)
{
    // The marks are checked before anything else, so a file that begins with one is never scored
    // as 8-bit text.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return CsvCharset::kUtf16Le;
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return CsvCharset::kUtf16Be;
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        return CsvCharset::kUtf8Mark;
    // A file with no byte above 127 is plain ASCII, which reads the same as Windows-1252 or UTF-8.
    if (!HasByteAbove127(bytes))
        return CsvCharset::kWindows1252;
    if (IsValidUtf8(bytes))
        return CsvCharset::kUtf8;
    return EightBitCharset(bytes);
}

std::string MacRomanToUtf8(std::string_view bytes)
{
    std::string out;
    // Room is made for one byte in eight to grow. Mac Roman bytes above 127 become two or three
    // UTF-8 bytes, and the string grows past this if needed.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes)
        AppendUtf8(out, MacRomanCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToMacRoman(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        char byte = '?';
        if (cp < 0x80) {
            byte = static_cast<char>(cp);
        } else {
            // A linear search of the 128 code points. A code point found at index k is written
            // back as byte 0x80 + k, and one not found stays "?".
            for (int k = 0; k < 128; ++k)
                if (kMacRoman[k] == cp) {
                    byte = static_cast<char>(0x80 + k);
                    break;
                }
        }
        out += byte;
    }
    return out;
}

std::string CsvTextToUtf8(std::string_view bytes, CsvCharset charset)
{
    switch (charset) {
    case CsvCharset::kUtf16Le:
    case CsvCharset::kUtf16Be: {
        std::string utf8;
        Utf16ToUtf8(bytes, utf8);
        return utf8;
    }
    // The mark is dropped here, and Utf8ToCsvCharset adds it back when writing.
    case CsvCharset::kUtf8Mark: return std::string(bytes.substr(kUtf8Mark.size()));
    case CsvCharset::kUtf8: return std::string(bytes);
    case CsvCharset::kMacRoman: return MacRomanToUtf8(bytes);
    case CsvCharset::kWindows1252:
    case CsvCharset::kUnknown: break;
    }
    // Unknown text is read as Windows-1252, the same as a file detected as Windows-1252.
    return tvc::Cp1252ToUtf8(std::string(bytes));
}

std::string Utf8ToCsvCharset(std::string_view utf8, CsvCharset charset)
{
    switch (charset) {
    case CsvCharset::kUtf16Le: return Utf8ToUtf16(utf8, false);
    case CsvCharset::kUtf16Be: return Utf8ToUtf16(utf8, true);
    case CsvCharset::kUtf8Mark: return std::string(kUtf8Mark) + std::string(utf8);
    case CsvCharset::kUtf8: return std::string(utf8);
    case CsvCharset::kMacRoman: return Utf8ToMacRoman(utf8);
    case CsvCharset::kWindows1252:
    case CsvCharset::kUnknown: break;
    }
    return tvc::Utf8ToCp1252(std::string(utf8));
}

std::string CsvTextToCp1252(std::string_view bytes, CsvCharset charset)
{
    switch (charset) {
    case CsvCharset::kUtf16Le:
    case CsvCharset::kUtf16Be:
    case CsvCharset::kUtf8Mark:
    case CsvCharset::kUtf8:
    case CsvCharset::kMacRoman: return tvc::Utf8ToCp1252(CsvTextToUtf8(bytes, charset));
    case CsvCharset::kWindows1252:
    case CsvCharset::kUnknown: break;
    }
    // Windows-1252 and unknown text is returned byte for byte with no conversion. Every other set
    // goes through UTF-8 first.
    return std::string(bytes);
}
