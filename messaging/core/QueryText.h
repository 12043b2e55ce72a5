#pragma once
// The texts of the gateway requests: query values percent-encoded byte by
// byte, and the decimal numbers read from the replies.
#include <string>
#include <string_view>

// Every byte other than ASCII letters, digits, "-", ".", "_" and "~" becomes
// "%" and two upper-case hexadecimal digits (Windows-1252 bytes as they are).
std::string EncodeQueryValue(std::string_view value);

// Reads a base-10 integer as the C library's atol does: leading white space
// and one sign allowed, the leading digits only, 0 when there are none.
// *end (when given) is the index after what was read (0 when no digit was). Values beyond the int
// range are held at its limits.
long ReadDecimal(std::string_view text, std::size_t* end = nullptr);

// Whether text opens with a decimal number, as ReadDecimal reads one: the
// replies of the gateways are numbers, anything else (a page, words, an
// empty reply) is not an answer of theirs.
bool OpensWithNumber(std::string_view text);

// Appends piece to text when the result stays within limit characters.
bool AppendWithin(std::string& text, std::string_view piece, std::size_t limit);
