/*
 * Holds the table of the 21 text fields. Each entry gives the field's offset in the file record,
 * its slot width, its offset inside ContactBaseRecord and its CSV export title. The accessors
 * index this table by ContactField value without a range check, so the entries must stay in enum
 * order and field must be below kContactFieldCount.
 */
#include "sources/contactbase/ContactBaseRecord.h"

#include <algorithm>
#include <cstring>

namespace {

// Width and member offset are taken from the member itself, so the table follows the struct when a
// slot is resized.
#define TV_FIELD(member, fileOffset, header)                                                    \
    ContactFieldInfo { fileOffset, static_cast<int>(sizeof(ContactBaseRecord::member)),        \
                       offsetof(ContactBaseRecord, member), header }

// Each file offset is the previous one plus the previous width: siret at 0 plus 16 gives name at
// 16, and 16 plus 64 gives tradeName at 80. turnover ends at 928 plus 32, which is 960, where the
// codec's level byte sits.
const ContactFieldInfo kFields[kContactFieldCount] = {
    TV_FIELD(siret, 0, "SIRET"),
    TV_FIELD(name, 16, "Nom"),
    TV_FIELD(tradeName, 80, "Enseigne"),
    TV_FIELD(legalForm, 144, "Forme juridique"),
    TV_FIELD(capital, 208, "Capital social"),
    TV_FIELD(creationDate, 232, "Date cr\xE9" "ation"),
    TV_FIELD(manager, 248, "Dirigeant"),
    TV_FIELD(addressComplement, 312, "Compl\xE9ment d'adresse"),
    TV_FIELD(address, 376, "Adresse"),
    TV_FIELD(postBox, 440, "BP"),
    TV_FIELD(postCode, 464, "CP"),
    TV_FIELD(town, 488, "Ville"),
    TV_FIELD(country, 552, "Pays"),
    TV_FIELD(phone, 616, "Tel"),
    TV_FIELD(fax, 640, "Fax"),
    TV_FIELD(mobile, 664, "Mobile"),
    TV_FIELD(email, 688, "E-mail"),
    TV_FIELD(nafCode, 752, "NAF"),
    TV_FIELD(nafLabel, 768, "Label NAF"),
    TV_FIELD(staff, 896, "Effectif"),
    TV_FIELD(turnover, 928, "Chiffre d'affaires"),
};

#undef TV_FIELD

} // namespace

const ContactFieldInfo& ContactFieldAt(int field)
{
    return kFields[field];
}

char* ContactFieldText(ContactBaseRecord& record, int field)
{
    // Adding the member offset to the record's address gives the start of the field's char array.
    return reinterpret_cast<char*>(&record) + kFields[field].memberOffset;
}

const char* ContactFieldText(const ContactBaseRecord& record, int field)
{
    return reinterpret_cast<const char*>(&record) + kFields[field].memberOffset;
}

void SetContactField(ContactBaseRecord& record, int field, const char* text, std::size_t length)
{
    char* slot = ContactFieldText(record, field);
    const auto width = static_cast<std::size_t>(kFields[field].width);
    // A 30-character text put into the 24-byte postCode keeps 23 characters, and the memset then
    // zeroes the last byte, so the slot always ends with a NUL.
    const std::size_t n = std::min(length, width - 1);
    // memcpy is skipped for an empty text, so a null text pointer with length 0 is never passed to
    // it.
    if (n > 0)
        std::memcpy(slot, text, n);
    std::memset(slot + n, 0, width - n);
}
