#include "sources/addressbook/VCardCharset.h"

#include <cctype>

#include "platform/settings/FolderPaths.h"
#include "sources/contactbase/CsvRows.h"

namespace {

enum class Charset { kGuess, kUtf8, kAscii, kLatin1, kLatin9, kWindows1252 };

Charset CharsetNamed(std::string_view name)
{
    std::string key;
    for (char c : name)
        if (c != '-' && c != '_' && c != ' ')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (key == "UTF8")
        return Charset::kUtf8;
    if (key == "USASCII" || key == "ASCII")
        return Charset::kAscii;
    if (key == "ISO88591" || key == "LATIN1")
        return Charset::kLatin1;
    if (key == "ISO885915" || key == "LATIN9")
        return Charset::kLatin9;
    if (key == "WINDOWS1252" || key == "CP1252")
        return Charset::kWindows1252;
    return Charset::kGuess;
}

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// ISO-8859-15 differs from ISO-8859-1 in eight places, each a character that
// Windows-1252 holds elsewhere: the bytes are moved there.
std::string Latin9ToCp1252(std::string_view bytes)
{
    std::string out(bytes);
    for (char& c : out) {
        switch (static_cast<unsigned char>(c)) {
        case 0xA4: c = '\x80'; break; // euro sign
        case 0xA6: c = '\x8A'; break; // S caron
        case 0xA8: c = '\x9A'; break; // s caron
        case 0xB4: c = '\x8E'; break; // Z caron
        case 0xB8: c = '\x9E'; break; // z caron
        case 0xBC: c = '\x8C'; break; // OE
        case 0xBD: c = '\x9C'; break; // oe
        case 0xBE: c = '\x9F'; break; // Y diaeresis
        default: break;
        }
    }
    return out;
}

std::string Guessed(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? std::string(bytes) : tvc::Cp1252ToUtf8(std::string(bytes));
}

} // namespace

std::string CardCharsetToUtf8(std::string_view bytes, std::string_view charset)
{
    switch (CharsetNamed(charset)) {
    case Charset::kUtf8:
    case Charset::kGuess: return Guessed(bytes);
    case Charset::kAscii: return IsAscii(bytes) ? std::string(bytes) : Guessed(bytes);
    // Programs that say ISO-8859-1 write Windows-1252 (its superset for
    // printable text): the bytes 0x80-0x9F are its characters, never
    // control codes in a name or an address.
    case Charset::kLatin1:
    case Charset::kWindows1252: return tvc::Cp1252ToUtf8(std::string(bytes));
    case Charset::kLatin9: return tvc::Cp1252ToUtf8(Latin9ToCp1252(bytes));
    }
    return Guessed(bytes);
}
