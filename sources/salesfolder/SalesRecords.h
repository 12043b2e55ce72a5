#pragma once
// The records of a sales folder as the program holds them: codes, the rows of
// the label tables (classifications, salespeople, action types), clients,
// sales and actions. Texts are Windows-1252 and always terminated. The file
// forms are read and written field by field by SalesTableCodec.
#include <cstdint>
#include <string>
#include <vector>

// A 12-character code held as three 32-bit words: the characters in file
// order, padded with zero bytes. The order compares the words one by one as
// signed little-endian integers, as the code index is sorted and searched.
struct SalesCode {
    int32_t words[3] = {};

    void Clear() { words[0] = words[1] = words[2] = 0; }
    // The first 12 characters of text (up to its end), zero padded.
    static SalesCode FromText(const char* text, std::size_t length);
    static SalesCode FromText(const std::string& text) { return FromText(text.data(), text.size()); }
    // A code whose first word is given (the short codes of version 1, the
    // numbered labels of a CSV set).
    static SalesCode FromFirstWord(int32_t word);
    // The code's characters up to the first zero byte, at most 12.
    std::string ToString() const;
    bool IsZero() const { return words[0] == 0 && words[1] == 0 && words[2] == 0; }

    bool operator==(const SalesCode& other) const
    {
        return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2];
    }
    bool operator!=(const SalesCode& other) const { return !(*this == other); }
};

// -1, 0 or 1 in the code order.
int CompareSalesCodes(const SalesCode& a, const SalesCode& b);

// One row of the classification, salesperson and action-type tables.
struct SalesCodeEntry {
    char label[128] = {};
    SalesCode code;
    int32_t reserved = 0; // carried from the file
};

// One client. The statistic row and the locating flags exist only in memory.
struct SalesClientRecord {
    SalesCode clientCode;
    SalesCode classificationCode;
    char name[128] = {};
    char address[312] = {};
    char postCode[32] = {};
    char town[48] = {};
    char country[48] = {};
    int32_t workIndex = 0;  // the client's place in code order while the index is built
    double salesTotal = 0;  // accumulated by the sales statistics (double: exact to the cent)
    char fixedPhone[24] = {};
    char mobilePhone[24] = {};
    char email[64] = {};
    const char* statisticRow = nullptr; // extra-column values of a CSV set (32 bytes each)
    uint8_t overseas = 0;
    uint8_t unknownCountry = 0;
    int32_t savedPosition = 0; // used only during the locating pass
};

struct SaleRecord {
    int32_t date = 0; // seconds since 1 January 1970
    SalesCode clientCode;
    SalesCode salesRepCode; // zero when none
    char currency[4] = {};
    // Held as doubles, whatever the file's form: the totals of millions of
    // sales stay exact to the cent.
    double amount = 0;
    double exchangeRate = 0; // 0 counts as 1
    uint8_t reserved[8] = {};
};

struct ActionRecord {
    int32_t date = 0;
    SalesCode clientCode;
    SalesCode actionCode;
    int32_t reserved = 0;
};

// Copies text into a fixed slot, cut to its size less one, terminated.
template <std::size_t N>
void SetSlotText(char (&slot)[N], const char* text, std::size_t length)
{
    const std::size_t n = length < N - 1 ? length : N - 1;
    for (std::size_t i = 0; i < n; ++i)
        slot[i] = text[i];
    for (std::size_t i = n; i < N; ++i)
        slot[i] = 0;
}
template <std::size_t N>
void SetSlotText(char (&slot)[N], const std::string& text)
{
    SetSlotText(slot, text.data(), text.size());
}

// Comparators of the sorts: labels, names and post codes folded (accents and
// case) over at most 127 characters, ties by plain bytes; dates by value.
int CompareLabels(const SalesCodeEntry& a, const SalesCodeEntry& b);
int CompareClientNames(const SalesClientRecord& a, const SalesClientRecord& b);
int CompareClientPostCodes(const SalesClientRecord& a, const SalesClientRecord& b);
int CompareInts(int32_t a, int32_t b);

// A client code given to several clients: sales go to a client by its code,
// so all but one of them would never get one. The first such code in the
// table's order, the rows of all its clients (in that order), and how many
// codes are given to several clients in all; count 0 when none is.
struct RepeatedClientCode {
    std::string code;
    std::vector<std::size_t> rows;
    std::size_t count = 0;
};
RepeatedClientCode FindRepeatedClientCode(const std::vector<SalesClientRecord>& clients);

// "2, 4 et 7", the first ten numbers only ("..., 31 et 5 autres").
std::string NumberList(const std::vector<std::size_t>& numbers);

// The sorts of the folder's tables; rows that compare equal keep their order.
void SortLabelRows(std::vector<SalesCodeEntry>& rows);
void SortByDate(std::vector<SaleRecord>& rows);
void SortByDate(std::vector<ActionRecord>& rows);
