/*
 * Reads letter address lists: addresses separated by "$", fields by "|". Only complete addresses
 * count, so counting and fetching by index re-split the whole list and skip incomplete entries.
 * AppendPostalAddress builds such a list, blanking any separator inside a field. LetterBodyLines
 * turns one address into the tagged lines of letter k.
 */
#include "messaging/core/PostalAddresses.h"

namespace {

// Keeps empty pieces, so empty text gives one empty piece and "a$$b" gives three.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::vector<std::string> CompleteAddressesOf(const std::string& addresses)
{
    std::vector<std::string> complete;
    // An empty list yields one empty address, which is incomplete, so the result is empty.
    for (const std::string& address : Split(addresses, '$'))
        if (IsCompletePostalAddress(SplitPostalAddress(address)))
            complete.push_back(address);
    return complete;
}

std::string Tagged(int k, const char* tag, const std::string& text)
{
    const std::string number = std::to_string(k);
    return "<" + number + "-" + tag + ">" + text + "</" + number + "-" + tag + ">\n";
}

} // namespace

std::vector<std::string> CompletePostalAddresses(const std::string& addresses)
{
    return CompleteAddressesOf(addresses);
}

PostalAddressFields SplitPostalAddress(const std::string& address)
{
    PostalAddressFields fields;
    const std::vector<std::string> parts = Split(address, '|');
    // Pieces beyond the seventh are ignored; missing ones stay empty.
    for (std::size_t i = 0; i < fields.size() && i < parts.size(); ++i)
        fields[i] = parts[i];
    return fields;
}

bool IsCompletePostalAddress(const PostalAddressFields& f)
{
    // Field 5 is the post code, 6 the town, 2 the first address line, 1 the name and 0 the
    // attention line.
    return !f[5].empty() && !f[6].empty() && !f[2].empty() && (!f[1].empty() || !f[0].empty());
}

int CountPostalAddresses(const std::string& addresses)
{
    return static_cast<int>(CompletePostalAddresses(addresses).size());
}

bool GetPostalAddress(const std::string& addresses, std::string& address, int k)
{
    // The indexes run over complete addresses only. For example, in "x$<complete>", k = 0 is the
    // second entry.
    if (k < 0)
        return false;
    const std::vector<std::string> complete = CompletePostalAddresses(addresses);
    if (k >= static_cast<int>(complete.size()))
        return false;
    address = complete[k];
    return true;
}

void AppendPostalAddress(std::string& addresses, const PostalAddressFields& fields)
{
    if (!addresses.empty())
        addresses += '$';
    // Always writes seven fields, six "|" between them, even when they are empty.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            addresses += '|';
        for (char c : fields[i])
            addresses += (c == '|' || c == '$') ? ' ' : c;
    }
}

std::string LetterBodyLines(const PostalAddressFields& f, int k)
{
    std::string line2 = f[3];
    if (!f[4].empty())
        line2 += " - " + f[4];
    // For example, Tagged(3, "cp", "75001") gives "<3-cp>75001</3-cp>" and a line feed. The field
    // texts are inserted as they are.
    return Tagged(k, "nom", f[1]) + Tagged(k, "attention", f[0]) + Tagged(k, "adresse1", f[2]) +
           Tagged(k, "adresse2", line2) + Tagged(k, "cp", f[5]) + Tagged(k, "ville", f[6]);
}
