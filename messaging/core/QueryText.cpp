/*
 * Builds the text of gateway requests and reads the gateways' numeric replies. EncodeQueryValue
 * percent-encodes each byte outside the unreserved set. ReadDecimal parses a leading integer as
 * atol does, clamped to the int range. OpensWithNumber uses ReadDecimal's end index to tell a
 * numeric reply from anything else.
 */
#include "messaging/core/QueryText.h"

#include <climits>

std::string EncodeQueryValue(std::string_view value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Each input byte yields at most three output bytes: a space becomes "%20".
    out.reserve(value.size() * 3);
    for (char ch : value) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

long ReadDecimal(std::string_view text, std::size_t* end)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Digits stop accumulating once the value passes INT_MAX, so the long long cannot overflow
        // however many digits follow. "99999999999" ends as INT_MAX.
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (end)
        *end = i > digits ? i : 0; // as strtol: nothing read, nothing consumed
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<long>(value);
}

bool OpensWithNumber(std::string_view text)
{
    std::size_t end = 0;
    ReadDecimal(text, &end);
    return end > 0;
}

bool AppendWithin(std::string& text, std::string_view piece, std::size_t limit)
{
    if (text.size() + piece.size() > limit)
        return false;
    text += piece;
    return true;
}
