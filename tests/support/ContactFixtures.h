/*
 * Builds contact-base records from plain company texts and compares them field by field.
 * FullRecord fills every field so that a record written to a file and read back can be checked
 * with SameRecord. Fields are written through SetContactField and read through ContactFieldText,
 * so the tests follow the record's own field table rather than its layout.
 */
#pragma once
// Contact-base records and files for the tests. Header only; link
// tv_contactbase.
#include <cstring>
#include <string>
#include <vector>

#include "sources/contactbase/ContactBaseRecord.h"

namespace contacttest {

struct Company {
    std::string name, address, postCode, town, country;
};

// Only the five address fields are set here; every other field and the numbers keep what a default
// ContactBaseRecord holds.
inline ContactBaseRecord MakeRecord(const Company& c)
{
    ContactBaseRecord r;
    SetContactField(r, kFieldName, c.name.data(), c.name.size());
    SetContactField(r, kFieldAddress, c.address.data(), c.address.size());
    SetContactField(r, kFieldPostCode, c.postCode.data(), c.postCode.size());
    SetContactField(r, kFieldTown, c.town.data(), c.town.size());
    SetContactField(r, kFieldCountry, c.country.data(), c.country.size());
    return r;
}

inline std::vector<ContactBaseRecord> MakeRecords(const std::vector<Company>& companies)
{
    std::vector<ContactBaseRecord> records;
    for (const Company& c : companies)
        records.push_back(MakeRecord(c));
    return records;
}

// A record with every text field filled with its own letter pattern, and
// the numbers set.
inline ContactBaseRecord FullRecord(int seed)
{
    ContactBaseRecord r;
    for (int f = 0; f < kContactFieldCount; ++f) {
        // Each field is filled to its full width. For seed 0, field 0 reads "ABC…" and field 1
        // starts at 'H', since each field shifts the letter pattern by 7.
        std::string text(static_cast<std::size_t>(ContactFieldAt(f).width), 'A');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('A' + (seed + f * 7 + static_cast<int>(i)) % 26);
        SetContactField(r, f, text.data(), text.size());
    }
    r.level = static_cast<uint8_t>(seed % 7);
    r.status = static_cast<uint8_t>(seed % 5);
    r.shown = static_cast<uint8_t>(seed % 2);
    r.x = 2.25f + static_cast<float>(seed);
    r.y = 48.5f - static_cast<float>(seed);
    return r;
}

// Texts are compared as C strings, so bytes after a terminator are not looked at. The floats are
// compared exactly, which holds for values copied unchanged.
inline bool SameRecord(const ContactBaseRecord& a, const ContactBaseRecord& b)
{
    for (int f = 0; f < kContactFieldCount; ++f)
        if (std::strcmp(ContactFieldText(a, f), ContactFieldText(b, f)) != 0)
            return false;
    return a.level == b.level && a.status == b.status && a.shown == b.shown && a.x == b.x && a.y == b.y;
}

} // namespace contacttest
