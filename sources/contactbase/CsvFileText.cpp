#include "sources/contactbase/CsvFileText.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/settings/FileBytes.h"
#include "platform/settings/FolderPaths.h"
#include "sources/contactbase/CsvRows.h"

namespace {

constexpr std::size_t kSniffedBytes = 64 * 1024;

} // namespace

bool Utf16ToUtf8(std::string_view bytes, std::string& out)
{
    if (bytes.size() < 2)
        return false;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE;
    if (!little && !(b0 == 0xFE && b1 == 0xFF))
        return false;
    out.clear();
    out.reserve(bytes.size() / 2);
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = little ? s[i] | s[i + 1] << 8 : s[i] << 8 | s[i + 1];
        if (unit < 0xD800 || unit > 0xDFFF) {
            AppendUtf8(out, unit);
            continue;
        }
        // A pair stands for one character Windows-1252 cannot hold anyway.
        const bool pair = unit < 0xDC00 && i + 3 < bytes.size() &&
                          ((little ? s[i + 3] : s[i + 2]) & 0xFC) == 0xDC;
        i += pair ? 2 : 0;
        out += '?';
    }
    return true;
}

bool LooksLikeText(std::string_view start)
{
    start = start.substr(0, kSniffedBytes);
    std::string utf8;
    if (Utf16ToUtf8(start, utf8))
        start = utf8;
    std::size_t controls = 0;
    for (char c : start) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0)
            return false;
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A) || u == 0x7F)
            ++controls;
    }
    return controls * 100 <= start.size();
}

void MakeLineEndsLineFeeds(std::string& text)
{
    std::size_t to = text.find('\r');
    if (to == std::string::npos)
        return;
    for (std::size_t from = to; from < text.size(); ++from) {
        if (text[from] != '\r') {
            text[to++] = text[from];
            continue;
        }
        text[to++] = '\n';
        if (from + 1 < text.size() && text[from + 1] == '\n')
            ++from;
    }
    text.resize(to);
}

namespace {

// "sep=;" (any case), as a spreadsheet writes it before the header.
char DeclaredSeparator(std::string_view text)
{
    const std::string_view line = text.substr(0, text.find('\n'));
    if (line.size() != 5)
        return 0;
    for (std::size_t i = 0; i < 3; ++i)
        if ((line[i] | 0x20) != "sep"[i])
            return 0;
    return line[3] == '=' && line[4] != ' ' ? line[4] : 0;
}

} // namespace

CsvFileText PrepareCsvText(std::string_view bytes)
{
    CsvFileText result;
    result.text = CsvTextToCp1252(bytes);
    MakeLineEndsLineFeeds(result.text);
    if (const char separator = DeclaredSeparator(result.text)) {
        result.declaredSeparator = separator;
        result.text.erase(0, std::min(result.text.size(), std::size_t{6}));
        result.firstLine = 2;
    }
    return result;
}

CsvFileRead ReadCsvFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const int fd = tvsettings::OpenRegularFile(path);
    if (fd < 0)
        return CsvFileRead::kUnreadable;
    char buffer[1 << 16];
    bool sniffed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            bytes.clear();
            errno = error;
            return CsvFileRead::kUnreadable;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (!sniffed && (bytes.size() >= kSniffedBytes || n == 0)) {
            sniffed = true;
            if (!LooksLikeText(bytes)) {
                ::close(fd);
                bytes.clear();
                return CsvFileRead::kNotText;
            }
            struct stat info {};
            if (n > 0 && ::fstat(fd, &info) == 0)
                bytes.reserve(static_cast<std::size_t>(info.st_size));
        }
        if (n == 0)
            break;
    }
    ::close(fd);
    return CsvFileRead::kRead;
}
