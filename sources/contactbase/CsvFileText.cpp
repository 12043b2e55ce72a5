/*
 * Makes a CSV file's bytes ready for the row scanner, and reads a file whole while refusing one
 * that is no text early. ReadCsvFileBytes reads in 64 KiB chunks and calls LooksLikeText once,
 * when 64 KiB have come in or the file has ended, before reading on. PrepareCsvText and
 * PrepareCsvTextUtf8 detect the character set and convert to it, make every line end LF, and strip
 * a "sep=X" first line, keeping X and moving firstLine to 2.
 */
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

bool LooksLikeText(std::string_view start)
{
    start = start.substr(0, kSniffedBytes);
    std::string utf8;
    // UTF-16 is converted first, so that its zero high bytes are not taken as NUL bytes.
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
    // At most one control byte per hundred: 3 in 250 bytes fails, since 300 > 250.
    return controls * 100 <= start.size();
}

void MakeLineEndsLineFeeds(std::string& text)
{
    std::size_t to = text.find('\r');
    if (to == std::string::npos)
        return;
    // Compacts in place: to never passes from, because a CR LF writes one byte for two.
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
    // "SEP=;" gives ';', while "sep= " and "sep=;x" give 0.
    return line[3] == '=' && line[4] != ' ' ? line[4] : 0;
}

// Lines ended by LF, the "sep=" line taken off.
CsvFileText WithLineFeeds(std::string text, CsvCharset charset)
{
    CsvFileText result;
    result.text = std::move(text);
    result.charset = charset;
    MakeLineEndsLineFeeds(result.text);
    if (const char separator = DeclaredSeparator(result.text)) {
        result.declaredSeparator = separator;
        // Six bytes take "sep=X" and its line feed; min covers a file that is only that line
        // without a line feed.
        result.text.erase(0, std::min(result.text.size(), std::size_t{6}));
        result.firstLine = 2;
    }
    return result;
}

} // namespace

CsvFileText PrepareCsvText(std::string_view bytes)
{
    const CsvCharset charset = DetectCsvCharset(bytes);
    return WithLineFeeds(CsvTextToCp1252(bytes, charset), charset);
}

CsvFileText PrepareCsvTextUtf8(std::string_view bytes)
{
    const CsvCharset charset = DetectCsvCharset(bytes);
    return WithLineFeeds(CsvTextToUtf8(bytes, charset), charset);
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
            // errno is kept across close, since kUnreadable tells callers to read errno.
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
            // Reserving to the file size only when data remains spares the string's repeated
            // growth.
            if (n > 0 && ::fstat(fd, &info) == 0)
                bytes.reserve(static_cast<std::size_t>(info.st_size));
        }
        if (n == 0)
            break;
    }
    ::close(fd);
    return CsvFileRead::kRead;
}
