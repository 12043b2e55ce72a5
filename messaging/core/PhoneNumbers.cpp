/*
 * Reads number lists by first normalising the whole text and then splitting on ";", keeping only
 * entries longer than four characters. Counting and fetching by index each re-read the whole list.
 * SMS texts are cut into fixed 160-byte slices, and each slice is filtered only as it is handed
 * out.
 */
#include "messaging/core/PhoneNumbers.h"

#include <vector>

namespace {

// A single left-to-right pass that does not re-scan what it inserted. For example, ";;;;" becomes
// ";;" in one call to replace ";;" with ";".
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size())
        out.append(text, start, at - start).append(to);
    return out.append(text, start, std::string::npos);
}

std::vector<std::string> ReadPhoneNumbersImpl(const std::string& list)
{
    const std::string text = NormalisePhoneNumbers(list);
    std::vector<std::string> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        // With no separator left, the rest of the text is the last entry.
        const std::string entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Entries of four characters or fewer, the empty ones between separators included, are
        // dropped. For example, "01 23 45 67 89\r\n12" normalises to "0123456789;12" and yields
        // one number.
        if (entry.size() > 4)
            numbers.push_back(entry);
        if (end == std::string::npos)
            return numbers;
        start = end + 1;
    }
}

} // namespace

std::vector<std::string> ReadPhoneNumbers(const std::string& list)
{
    return ReadPhoneNumbersImpl(list);
}

std::string NormalisePhoneNumbers(const std::string& list)
{
    std::string text;
    for (char c : list)
        if (c != '\n')
            text += c == '\r' ? ';' : c;
    // Each pass halves a run of separators, rounding up, so a run of up to eight collapses to one
    // (8 to 4 to 2 to 1). Longer runs leave empty entries, which the size test drops anyway.
    for (int pass = 0; pass < 3; ++pass)
        text = ReplaceAll(text, ";;", ";");
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '.' && c != '(' && c != ')')
            out += c;
    return out;
}

int CountPhoneNumbers(const std::string& list)
{
    return static_cast<int>(ReadPhoneNumbers(list).size());
}

bool GetPhoneNumber(const std::string& list, std::string& number, int k)
{
    if (k < 0)
        return false;
    // Emptied before the lookup, so an index past the end returns false with an empty number.
    number.clear();
    const std::vector<std::string> numbers = ReadPhoneNumbers(list);
    if (k >= static_cast<int>(numbers.size()))
        return false;
    number = numbers[k];
    return true;
}

int CountSmsParts(const std::string& text, int& parts)
{
    const int length = static_cast<int>(text.size());
    // Counts bytes of the std::string. For example, 161 bytes give two parts, and an empty text
    // gives zero.
    parts = (length + kSmsPartLength - 1) / kSmsPartLength;
    return length;
}

bool GetSmsPart(const std::string& text, std::string& part, int k)
{
    int parts = 0;
    CountSmsParts(text, parts);
    if (k < 0 || k >= parts)
        return false;
    // Sliced by byte position before filtering. A slice that holds a carriage return grows by two
    // characters, and one that holds a line feed shrinks by one.
    const std::string piece = text.substr(static_cast<std::size_t>(k) * kSmsPartLength, kSmsPartLength);
    part.clear();
    for (char c : piece) {
        if (c == '\r')
            part += "***";
        else if (c != '\n')
            part += c;
    }
    return true;
}
