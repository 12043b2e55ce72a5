/*
 * Checks and cleans recipient text before it reaches a command line or a header: an address
 * filter, a splitter at ';' and ',', and a control-character blanker.
 */
#include "platform/mail/MailAddress.h"

#include <algorithm>

namespace tvmail {

bool IsSafeMailAddress(std::string_view address)
{
    const std::size_t at = address.find('@');
    // "a@b@c" fails the second '@' search, while "@b" and "a@" fail on the position of '@'.
    if (address.empty() || address[0] == '-' || at == 0 || at == std::string_view::npos ||
        at + 1 == address.size() || address.find('@', at + 1) != std::string_view::npos)
        return false;
    return std::none_of(address.begin(), address.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass, so non-ASCII addresses are accepted.
        return c <= 0x20 || c == 0x7F || std::string_view("<>()[],;:\"\\").find(ch) != std::string_view::npos;
    });
}

std::vector<std::string> SplitRecipients(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // i reaches text.size() so that the last part, which has no separator after it, is flushed:
    // "a; b,,c" gives a, b, c.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ';' && text[i] != ',')
            continue;
        std::string_view part = text.substr(start, i - start);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
            part.remove_suffix(1);
        if (!part.empty())
            out.emplace_back(part);
        start = i + 1;
    }
    return out;
}

std::string OneLineHeaderText(std::string_view text)
{
    std::string out(text);
    // Only control bytes change, so the length is kept and tabs also become blanks.
    std::replace_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
                    ' ');
    return out;
}

} // namespace tvmail
