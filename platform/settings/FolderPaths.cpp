/*
 * Checks and creates folder paths for the folder browser, reads a saved window placement, and
 * converts text between Windows-1252 and UTF-8. CheckOrCreateFolder runs CheckFolderPath twice.
 * The first pass judges the syntax without touching the disk. The second pass runs in creating
 * mode after the user agrees through the message-box seam, and makes one level at a time. Every
 * file-system call passes its path through Cp1252ToUtf8.
 */
#include "platform/settings/FolderPaths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <type_traits>


namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsDirectory(const std::string& cp1252Path)
{
    std::error_code ec;
    return fs::is_directory(fs::u8path(tvc::Cp1252ToUtf8(cp1252Path)), ec);
}

std::string FolderMessage(const std::string& path, const char* tail)
{
    return std::string("Le r\xE9pertoire:\n\n") + path + tail;
}

const char* kInvalid = "\n\nest invalide. A red\xE9" "finir SVP.";
const char* kCannotCreate = "\n\nne peut \xEAtre cr\xE9\xE9.";
const char* kAskCreate = "\n\nn'existe pas. Voulez-vous le cr\xE9" "er ?";

} // namespace

bool IsValidPathComponent(const std::string& text)
{
    if (text.empty())
        return false;
    // Tab, space or dot at either end refuses the name, so "." and ".." can never stand as a
    // component.
    auto edge = [](char c) { return c == '\t' || c == ' ' || c == '.'; };
    if (edge(text.front()) || edge(text.back()))
        return false;
    return text.find_first_of("\"*/:<>?\\|") == std::string::npos;
}

int CheckFolderPath(const std::string& path, bool checkOnly)
{
    // POSIX form: the path must be absolute (a leading separator stands where
    // the drive letter, colon and backslash stood); "/" alone is the root.
    if (path.empty() || path.size() > kMaxFolderPath || !IsSeparator(path[0]))
        return 1;
    // With checkOnly the lone root is judged on its syntax alone; otherwise it must exist, as it
    // cannot be created.
    if (path.size() == 1)
        return (checkOnly || IsDirectory("/")) ? 0 : 2;

    std::string built;
    size_t start = 1;
    // Using <= lets a trailing separator yield one last empty component, which is refused:
    // "/home/a/" gives home, a and an empty part, so it returns 1. A doubled separator fails the
    // same way.
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::string component = path.substr(start, end - start);
        // An empty component also covers a path ending with a separator.
        if (!IsValidPathComponent(component))
            return 1;
        built += "/" + component;
        if (!checkOnly) {
            std::error_code ec;
            fs::create_directory(fs::u8path(tvc::Cp1252ToUtf8(built)), ec); // its own error is ignored
            // Whether the level is now a directory decides the result, not create_directory's own:
            // a level that already existed passes, while a plain file in its place or a level that
            // could not be made returns 2, leaving the deeper levels unmade.
            if (!IsDirectory(built))
                return 2;
        }
        start = end + 1;
    }
    return 0;
}

int CheckOrCreateFolder(const std::string& path, IMessageBoxSeam& box)
{
    auto report = [&](int result) {
        box.Show(FolderMessage(path, result == 1 ? kInvalid : kCannotCreate), MessageBoxKind::Exclamation);
        return result;
    };
    // The syntax is checked first, so an invalid path is reported before any question; report
    // shows 1 as invalid and anything else as cannot be created.
    if (int r = CheckFolderPath(path, true); r != 0)
        return report(r);
    if (IsDirectory(path))
        return 0;
    // Any answer but IDYES returns -1 and shows nothing more.
    if (box.Show(FolderMessage(path, kAskCreate), MessageBoxKind::Question) != IDYES)
        return -1;
    if (int r = CheckFolderPath(path, false); r != 0)
        return report(r);
    return 0;
}

std::string NormaliseFolderPath(const std::string& path)
{
    std::string out = path;
    for (char& c : out) {
        if (c == '\\')
            c = '/';
    }
    return out;
}

int ParsePlacement(const std::string& text, long& x, long& y, long& width, long& height, uint32_t& style,
                   uint32_t& exStyle)
{
    const char* p = text.c_str();
    const char* const end = p + text.size();
    // The lambda is generic over the output type, so one reader fills the long fields (base 10,
    // strtoll) and the uint32_t fields (base 16, strtoull).
    auto number = [&](int base, auto& out) {
        if (p >= end)
            return false;
        char* stop = nullptr;
        errno = 0;
        const long long v = base == 10 ? std::strtoll(p, &stop, 10) : static_cast<long long>(std::strtoull(p, &stop, 16));
        if (stop == p || errno == ERANGE)
            return false;
        out = static_cast<std::remove_reference_t<decltype(out)>>(v);
        p = stop;
        if (p < end)
            ++p; // exactly one character follows each number, whatever it is
        return true;
    };
    int count = 0;
    // Example: "10,20,300,200" returns 4, because p reaches end after 200 and the next read finds
    // nothing. "10,,5" returns 1, because strtoll reads no digit after the first comma.
    for (long* v : {&x, &y, &width, &height}) {
        if (!number(10, *v))
            return count;
        ++count;
    }
    for (uint32_t* v : {&style, &exStyle}) {
        if (!number(16, *v))
            return count;
        ++count;
    }
    return count;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace tvc {
namespace {

// Unicode code points of the bytes 0x80 ... 0x9F of Windows-1252; 0 where
// the code page leaves the byte undefined.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char FromCodePoint(char32_t cp)
{
    // ASCII and 0xA0 to 0xFF keep the same value in both. The code points 0x80 to 0x9F themselves
    // match no table entry and end as '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    if (cp == 0x202F || cp == 0x2007)
        return '\xA0';
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

char32_t Cp1252CodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t cp = b;
        // Unlike Cp1252CodePoint, which gives 0, an undefined byte here keeps its own value as a
        // code point, so 0x81 becomes U+0081 (C2 81).
        if (b >= 0x80 && b < 0xA0)
            cp = kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : b;
        AppendUtf8(out, cp);
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& text)
{
    std::string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        // The lead byte sets the length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A
        // stray continuation byte, a byte from 0xF8 up, or a sequence cut off by the end of the
        // text gives '?' for each byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out += '?';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? b : (b & (0xFF >> (len + 1)));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        out += ok ? FromCodePoint(cp) : '?';
        i += ok ? len : 1;
    }
    return out;
}

} // namespace tvc
