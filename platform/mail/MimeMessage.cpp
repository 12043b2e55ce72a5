#include "platform/mail/MimeMessage.h"

#include <cctype>
#include <cstdio>
#include <random>
#include <sstream>

#include "platform/mail/MailAddress.h"
#include "platform/settings/FileBytes.h"

namespace tvmail {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool IsPlainHeaderText(const std::string& text)
{
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return text.find("=?") == std::string::npos;
}

// Whether text is a phrase of atoms (RFC 5322): letters, digits, blanks and
// the few signs that need no quotes.
bool IsAtomPhrase(const std::string& text)
{
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && std::string_view(" !#$%&'*+-/=?^_`{|}~").find(ch) == std::string_view::npos)
            return false;
    }
    return true;
}

// The length of the UTF-8 sequence led by c (1 for a stray byte).
std::size_t SequenceLength(unsigned char c)
{
    return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

std::string PercentEncode(const std::string& text)
{
    std::string out;
    char hex[4];
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::string_view("!#$&+-.^_`|~").find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string AsciiFallback(const std::string& name)
{
    std::string out;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && (c & 0xC0) == 0x80)
            continue;
        out += c >= 0x20 && c < 0x7F && ch != '"' && ch != '\\' ? ch : '_';
    }
    return out;
}

std::string ContentTypeOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    if (ext == "png")
        return "image/png";
    if (ext == "bmp")
        return "image/bmp";
    if (ext == "pdf")
        return "application/pdf";
    if (ext == "txt")
        return "text/plain";
    return "application/octet-stream";
}

std::string AddressList(const std::vector<std::string>& addresses)
{
    std::string out;
    for (const std::string& address : addresses)
        out += (out.empty() ? "" : ", ") + address;
    return out;
}

std::string NewBoundary()
{
    std::random_device device;
    char text[64];
    std::snprintf(text, sizeof text, "=_tv_%08x%08x", device(), device());
    return text;
}

// The mail standard names days and months in English whatever the user's
// locale, which strftime would follow.
std::string DateHeader(std::time_t date)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&date, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday % 7], tm.tm_mday,
                  kMonths[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::string TextPart(const std::string& body)
{
    std::string crlf;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r'))
            crlf += '\r';
        crlf += body[i];
    }
    return "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64(crlf);
}

// Words of a display name: split at blanks, runs of blanks kept with the
// word before them.
std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        end = end == std::string::npos ? line.size() : line.find_first_not_of(' ', end);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

std::string WithoutTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string QuotedString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// A run of ASCII words as pieces of a phrase: atoms as they are; a run
// holding any other sign as one quoted string, its words still pieces of
// their own so that the header can fold between them.
void AddPlainRun(const std::vector<std::string>& run, std::vector<std::string>& pieces)
{
    std::string text;
    for (const std::string& word : run)
        text += word;
    text = WithoutTrailingBlanks(text);
    if (IsAtomPhrase(text)) {
        for (const std::string& word : run)
            pieces.push_back(WithoutTrailingBlanks(word));
        return;
    }
    const std::vector<std::string> words = SplitWords(QuotedString(text));
    for (const std::string& word : words)
        pieces.push_back(WithoutTrailingBlanks(word));
}

// A display name as pieces of a phrase (RFC 5322), to be joined by blanks
// or folding blanks. Words that need encoding are encoded a run at a time:
// two encoded words side by side are read differently by different
// parsers (RFC 2047 drops the blank between them, Python's keeps one), so a
// run of them is one encoded word, however long, and the words between
// runs stay plain text, where every parser keeps the blanks.
std::vector<std::string> DisplayNamePieces(const std::string& name)
{
    std::string line = OneLineHeaderText(name);
    while (!line.empty() && line.front() == ' ')
        line.erase(0, 1);
    line = WithoutTrailingBlanks(line);
    std::vector<std::string> pieces;
    const std::vector<std::string> words = SplitWords(line);
    std::size_t i = 0;
    while (i < words.size()) {
        const bool encoded = !IsPlainHeaderText(words[i]);
        std::size_t end = i;
        while (end < words.size() && !IsPlainHeaderText(words[end]) == encoded)
            ++end;
        const std::vector<std::string> run(words.begin() + static_cast<std::ptrdiff_t>(i),
                                           words.begin() + static_cast<std::ptrdiff_t>(end));
        if (encoded) {
            std::string text;
            for (const std::string& word : run)
                text += word;
            pieces.push_back("=?UTF-8?B?" + Base64(WithoutTrailingBlanks(text), 0) + "?=");
        } else {
            AddPlainRun(run, pieces);
        }
        i = end;
    }
    return pieces;
}

// "From: name <address>", folded between the pieces of the name so that
// each line stays within 78 characters where a piece allows it.
std::string FromHeader(const std::string& name, const std::string& address)
{
    std::vector<std::string> pieces = DisplayNamePieces(name);
    pieces.push_back(pieces.empty() ? address : "<" + address + ">");
    std::string header = "From:";
    std::size_t column = header.size();
    for (const std::string& piece : pieces) {
        if (column > 5 && column + 1 + piece.size() > 78) {
            header += "\r\n";
            column = 0;
        }
        header += " " + piece;
        column += 1 + piece.size();
    }
    return header + "\r\n";
}

} // namespace

std::string Base64(const std::string& bytes, std::size_t lineLength)
{
    std::string out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[v & 63] : '=';
        column += 4;
        if (lineLength && column >= lineLength && i + 3 < bytes.size()) {
            out += "\r\n";
            column = 0;
        }
    }
    return lineLength ? out + "\r\n" : out;
}

std::string EncodeHeaderWord(const std::string& text)
{
    const std::string line = OneLineHeaderText(text);
    if (IsPlainHeaderText(line))
        return line;
    // Words of at most 45 bytes (60 base64 characters), cut between
    // characters, joined by a folding blank.
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t end = i;
        while (end < line.size() && end - i + SequenceLength(static_cast<unsigned char>(line[end])) <= 45)
            end += SequenceLength(static_cast<unsigned char>(line[end]));
        if (end == i)
            end = std::min(line.size(), i + 1);
        out += (out.empty() ? "" : "\r\n ") + std::string("=?UTF-8?B?") + Base64(line.substr(i, end - i), 0) + "?=";
        i = end;
    }
    return out;
}

std::string EncodeDisplayName(const std::string& name)
{
    std::string out;
    for (const std::string& piece : DisplayNamePieces(name))
        out += (out.empty() ? "" : " ") + piece;
    return out;
}

std::string AttachmentBaseName(const std::string& name)
{
    const std::size_t slash = name.find_last_of("/\\");
    std::string base = OneLineHeaderText(slash == std::string::npos ? name : name.substr(slash + 1));
    if (base.empty() || base == "." || base == "..")
        return "piece jointe";
    return base;
}

bool BuildMimeMessage(const MimeMail& mail, std::time_t date, std::string& message, std::string& failedPath)
{
    std::ostringstream out;
    out << FromHeader(mail.fromName, mail.fromAddress);
    if (!mail.to.empty())
        out << "To: " << AddressList(mail.to) << "\r\n";
    if (!mail.cc.empty())
        out << "Cc: " << AddressList(mail.cc) << "\r\n";
    out << "Subject: " << EncodeHeaderWord(mail.subject) << "\r\n";
    out << "Date: " << DateHeader(date) << "\r\n";
    out << "MIME-Version: 1.0\r\n";
    if (mail.attachments.empty()) {
        out << TextPart(mail.body);
        message = out.str();
        return true;
    }
    const std::string boundary = NewBoundary();
    out << "Content-Type: multipart/mixed; boundary=\"" << boundary << "\"\r\n\r\n";
    out << "--" << boundary << "\r\n" << TextPart(mail.body);
    for (const MimeAttachment& attachment : mail.attachments) {
        std::string bytes;
        if (!tvsettings::ReadRegularFile(attachment.path, bytes)) {
            failedPath = attachment.path;
            return false;
        }
        const std::string name = AttachmentBaseName(attachment.name);
        out << "--" << boundary << "\r\n";
        out << "Content-Type: " << ContentTypeOf(name) << "; name=\"" << AsciiFallback(name) << "\"\r\n";
        out << "Content-Disposition: attachment; filename=\"" << AsciiFallback(name)
            << "\"; filename*=UTF-8''" << PercentEncode(name) << "\r\n";
        out << "Content-Transfer-Encoding: base64\r\n\r\n" << Base64(bytes);
    }
    out << "--" << boundary << "--\r\n";
    message = out.str();
    return true;
}

} // namespace tvmail
