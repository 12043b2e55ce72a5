#pragma once
// One address-book contact, held in fixed-size fields as every record of the
// program, with its office and home address blocks. Zero-filled on creation
// and copied by value.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>

constexpr int kContactIdWords = 10;

struct ContactAddress {
    uint32_t treeItem;  // the contacts panel's node of this block
    char street[128];
    char town[128];
    char postCode[64];
    char country[64];
    char phone[32];
    char fax[32];
    int32_t level;      // precision level 0-6, 0 until located
    float x;
    float y;
    int32_t status;     // town look-up status from the geocoding cache
    uint8_t shown;      // ticked in the contacts panel
};

struct ContactRecord {
    uint32_t id[kContactIdWords]; // key of the flag store
    char idText[84];
    char title[128];
    char firstName[64];
    char lastName[64];
    char company[64];
    uint8_t emailAvailable;
    char email[128];
    char mobile[32];
    ContactAddress office;
    ContactAddress home;
    uint32_t treeItem;
    // Address-book contacts: the entry id (the card's UID), in storage the
    // address book keeps for its own life; 0 and null otherwise.
    uint32_t entryIdSize;
    const uint8_t* entryId;

    ContactRecord() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

// Copies text into a fixed field, cut to the field's width, always
// NUL-terminated.
template <std::size_t N>
void SetContactField(char (&field)[N], const char* text)
{
    std::size_t n = text ? std::strlen(text) : 0;
    if (n > N - 1)
        n = N - 1;
    if (n)
        std::memcpy(field, text, n);
    std::memset(field + n, 0, N - n);
}

// The text of a fixed field, read up to its NUL or to the field's end.
template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// The readers' country rule: an empty country becomes "FRANCE" when the
// block names a town (withPostCode: or a post code, as the Outlook reader
// also counts).
inline void FillDefaultCountry(ContactAddress& block, bool withPostCode)
{
    if (!block.country[0] && (block.town[0] || (withPostCode && block.postCode[0])))
        SetContactField(block.country, "FRANCE");
}

// The address book's contact id: the e-mail zero-padded and cut to 32 bytes,
// then the first word of the entry's record key, then the entry id's size.
inline void FormAddressBookContactId(ContactRecord& contact, uint32_t recordKeyWord, uint32_t entryIdSize)
{
    std::memset(contact.id, 0, sizeof contact.id);
    std::memcpy(contact.id, contact.email, std::min<std::size_t>(std::strlen(contact.email), 32));
    contact.id[8] = recordKeyWord;
    contact.id[9] = entryIdSize;
}
