/*
 * Decodes the messages in one pass over the text. ParseMime splits the header block from the body
 * at the first blank line and unfolds continuation lines. When Content-Type carries a quoted
 * boundary, it parses each part between delimiters recursively into MimePart::parts.
 * MimePart::Header finds headers by name, and Decoded undoes base64 through DecodeBase64.
 * DecodeHeaderWords and DisplayNameOf decode "=?UTF-8?B?" words through the same DecodeBase64;
 * nothing is shared between calls.
 */
#pragma once
// Reads back the Internet messages the mail gateway writes, as a mail
// reader would: headers unfolded, multipart bodies split at their boundary,
// base64 and RFC 2047 words decoded. Enough for the tests, nothing more.
#include <string>
#include <string_view>
#include <vector>

namespace tvtest {

// Keeps a 6-bit-per-character accumulator and emits a byte whenever 8 bits are pending. Characters
// outside the alphabet, line breaks and "=" padding among them, are skipped, so padding adds no
// byte. Bits shifted past 32 are lost harmlessly, since at most 14 low bits are ever read. For
// "TWE=": T=19 and W=22 give 1238>>4 = 77 'M', then E=4 gives 97 'a', so the result is "Ma".
inline std::string DecodeBase64(const std::string& text)
{
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0)
            continue;
        buffer = buffer << 6 | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

struct MimePart {
    std::vector<std::pair<std::string, std::string>> headers; // unfolded
    std::string body;                                         // as sent
    std::vector<MimePart> parts;                              // multipart

    // Compares names case-insensitively and returns the first match. An absent header and an empty
    // value both give "".
    std::string Header(const std::string& name) const
    {
        for (const auto& [n, v] : headers)
            if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                }))
                return v;
        return {};
    }
    std::string Decoded() const
    {
        // Only the exact value "base64" triggers decoding; any other encoding returns the body
        // untouched.
        return Header("Content-Transfer-Encoding") == "base64" ? DecodeBase64(body) : body;
    }
};

// "=?UTF-8?B?...?=" words decoded, the folding blanks between them dropped.
inline std::string DecodeHeaderWords(const std::string& value)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < value.size()) {
        const std::size_t start = value.find("=?UTF-8?B?", pos);
        if (start == std::string::npos) {
            out += value.substr(pos);
            break;
        }
        // Text between two encoded words is kept only if it holds something besides spaces and
        // tabs. This drops the folding between words, as RFC 2047 requires.
        const std::string between = value.substr(pos, start - pos);
        if (between.find_first_not_of(" \t") != std::string::npos)
            out += between;
        const std::size_t end = value.find("?=", start + 10);
        // The offset 10 is the length of the "=?UTF-8?B?" prefix.
        out += DecodeBase64(value.substr(start + 10, end - start - 10));
        pos = end + 2;
    }
    return out;
}

// The display name of an address header's value (RFC 5322 phrase): atoms,
// quoted strings (escapes undone) and "=?UTF-8?B?...?=" words; the blanks
// between two encoded words dropped (RFC 2047), every other run of blanks
// one blank; read up to the "<" of the address.
inline std::string DisplayNameOf(const std::string& value)
{
    std::string out;
    bool blank = false, lastEncoded = false;
    std::size_t i = 0;
    while (i < value.size() && value[i] != '<') {
        const char c = value[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = true;
            ++i;
            continue;
        }
        const bool encoded = value.compare(i, 10, "=?UTF-8?B?") == 0;
        // Blanks become one space before the next token, except at the start and between two
        // encoded words. For example, "=?UTF-8?B?QQ==?= =?UTF-8?B?Qg==?=" gives "AB".
        if (blank && !out.empty() && !(encoded && lastEncoded))
            out += ' ';
        blank = false;
        if (encoded) {
            const std::size_t end = value.find("?=", i + 10);
            out += DecodeBase64(value.substr(i + 10, end - i - 10));
            i = end + 2;
        } else if (c == '"') {
            for (++i; i < value.size() && value[i] != '"'; ++i) {
                // A backslash makes the next character literal. CR and LF inside the quotes are
                // dropped as folding.
                if (value[i] == '\\' && i + 1 < value.size())
                    ++i;
                if (value[i] != '\r' && value[i] != '\n')
                    out += value[i];
            }
            // Steps past the closing quote.
            ++i;
        } else {
            for (; i < value.size() && std::string_view(" \t\r\n\"<").find(value[i]) == std::string_view::npos; ++i)
                out += value[i];
        }
        lastEncoded = encoded;
    }
    return out;
}

inline MimePart ParseMime(const std::string& text)
{
    MimePart part;
    const std::size_t split = text.find("\r\n\r\n");
    const std::string head = text.substr(0, split);
    // With no blank line, the whole text is treated as headers and the body is empty.
    part.body = split == std::string::npos ? "" : text.substr(split + 4);
    std::size_t start = 0;
    while (start < head.size()) {
        std::size_t end = head.find("\r\n", start);
        if (end == std::string::npos)
            end = head.size();
        const std::string line = head.substr(start, end - start);
        // A continuation line is appended with its leading blank kept. One that comes before any
        // header is ignored.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !part.headers.empty())
            part.headers.back().second += line;
        else if (const std::size_t colon = line.find(':'); colon != std::string::npos)
            part.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        // Skips the CRLF that ends the line.
        start = end + 2;
    }
    const std::string type = part.Header("Content-Type");
    const std::size_t b = type.find("boundary=\"");
    // Only the quoted form boundary="..." is recognised; otherwise the body stays a single part.
    if (b == std::string::npos)
        return part;
    const std::string boundary = "--" + type.substr(b + 10, type.find('"', b + 10) - b - 10);
    std::size_t pos = part.body.find(boundary);
    while (pos != std::string::npos) {
        const std::size_t begin = pos + boundary.size();
        // A "--" right after the delimiter marks the closing delimiter.
        if (part.body.compare(begin, 2, "--") == 0)
            break;
        const std::size_t next = part.body.find(boundary, begin);
        if (next == std::string::npos)
            break;
        // The +2 skips the CRLF after the delimiter. The part runs up to the next delimiter, so
        // its body keeps the CRLF that precedes it.
        part.parts.push_back(ParseMime(part.body.substr(begin + 2, next - begin - 2)));
        pos = next;
    }
    return part;
}

} // namespace tvtest
