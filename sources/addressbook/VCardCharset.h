#pragma once
// The character sets of card values. vCard 2.1 cards, and cards of programs
// that kept that habit, name a CHARSET per property and may hold its bytes
// as they are or quoted-printable: "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-
// PRINTABLE:Zo=E9". Values are turned into UTF-8 by that name.
#include <string>
#include <string_view>

// The bytes of a value in charset as UTF-8. Known: UTF-8, US-ASCII,
// ISO-8859-1, ISO-8859-15 and Windows-1252 (names compared without case,
// blanks, "-" or "_"; "latin1", "latin9" and "cp1252" too). Any other name,
// an empty one, or bytes the named set cannot hold (8-bit bytes called
// US-ASCII, broken UTF-8): UTF-8 when the bytes are valid UTF-8, else
// Windows-1252.
std::string CardCharsetToUtf8(std::string_view bytes, std::string_view charset);
