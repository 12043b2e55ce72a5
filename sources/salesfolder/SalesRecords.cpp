/*
 * Turns codes to and from their 12 characters, compares records for the folder's sorts, finds
 * client codes given to several clients, and writes French lists of row numbers.
 */
#include "sources/salesfolder/SalesRecords.h"

#include <algorithm>
#include <cstring>

#include "mapengine/foundation/LittleEndian.h"
#include "mapengine/foundation/TextHelpers.h"

namespace {
constexpr int kFoldedLength = 127;
}

SalesCode SalesCode::FromText(const char* text, std::size_t length)
{
    // The bytes start zeroed, and the copy stops at length, at 12 or at a zero character: "C42"
    // gives words {0x00323443, 0, 0}.
    uint8_t bytes[12] = {};
    for (std::size_t i = 0; i < length && i < 12 && text[i]; ++i)
        bytes[i] = static_cast<uint8_t>(text[i]);
    SalesCode code;
    for (int w = 0; w < 3; ++w)
        code.words[w] = static_cast<int32_t>(LoadLE32(bytes + 4 * w));
    return code;
}

SalesCode SalesCode::FromFirstWord(int32_t word)
{
    SalesCode code;
    code.words[0] = word;
    return code;
}

std::string SalesCode::ToString() const
{
    uint8_t bytes[12];
    for (int w = 0; w < 3; ++w)
        StoreLE32(bytes + 4 * w, static_cast<uint32_t>(words[w]));
    std::size_t n = 0;
    // A code that fills all 12 bytes has no zero byte and gives 12 characters.
    while (n < 12 && bytes[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

int CompareSalesCodes(const SalesCode& a, const SalesCode& b)
{
    for (int w = 0; w < 3; ++w)
        if (a.words[w] != b.words[w])
            return a.words[w] < b.words[w] ? -1 : 1;
    return 0;
}

int CompareLabels(const SalesCodeEntry& a, const SalesCodeEntry& b)
{
    return CompareTextFolded(a.label, b.label, kFoldedLength);
}

int CompareClientNames(const SalesClientRecord& a, const SalesClientRecord& b)
{
    return CompareTextFolded(a.name, b.name, kFoldedLength);
}

int CompareClientPostCodes(const SalesClientRecord& a, const SalesClientRecord& b)
{
    return CompareTextFolded(a.postCode, b.postCode, kFoldedLength);
}

int CompareInts(int32_t a, int32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

RepeatedClientCode FindRepeatedClientCode(const std::vector<SalesClientRecord>& clients)
{
    std::vector<std::size_t> order(clients.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareSalesCodes(clients[a].clientCode, clients[b].clientCode) < 0;
    });
    // The sort keeps the table's order among equal codes: a run's first
    // client is the one that comes first in the table.
    RepeatedClientCode repeated;
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && clients[order[end]].clientCode == clients[order[i]].clientCode)
            ++end;
        if (end - i > 1) {
            ++repeated.count;
            // Runs come in code order, not table order, so the run with the lowest first row is
            // kept. With X at rows 5 and 9 and Y at rows 2 and 7, the result is rows {2, 7}, code
            // Y and count 2.
            if (repeated.rows.empty() || order[i] < repeated.rows[0]) {
                repeated.rows.assign(order.begin() + static_cast<std::ptrdiff_t>(i),
                                     order.begin() + static_cast<std::ptrdiff_t>(end));
                repeated.code = clients[order[i]].clientCode.ToString();
            }
        }
        i = end;
    }
    return repeated;
}

std::string NumberList(const std::vector<std::size_t>& numbers)
{
    constexpr std::size_t kNamed = 10;
    const std::size_t named = std::min(numbers.size(), kNamed);
    std::string text;
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            text += i + 1 == named && numbers.size() == named ? " et " : ", ";
        text += std::to_string(numbers[i]);
    }
    if (numbers.size() > named)
        text += " et " + std::to_string(numbers.size() - named) + " autres";
    return text;
}
