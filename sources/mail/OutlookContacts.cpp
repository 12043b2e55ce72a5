/*
 * Maps one Outlook contact item's text properties into a ContactRecord. FillContactFromOutlook
 * copies each text into its record slot, builds the office and home address blocks through
 * SetBlock, and last derives the record's id from the EntryID through ContactIdFromEntryId, which
 * reads each 8-character group with ReadGroup.
 */
#include "sources/mail/OutlookContacts.h"

#include <charconv>

namespace {

// One 8-character group read as an unsigned hexadecimal number, up to its
// first character that is not a digit.
uint32_t ReadGroup(const std::string& text, std::size_t start)
{
    uint32_t value = 0;
    // from_chars reads only within [start, start + 8) and stops at the first non-hex character;
    // when not even one digit parses, value keeps its 0. For example "0000001A" gives 26.
    std::from_chars(text.data() + start, text.data() + start + 8, value, 16);
    return value;
}

void SetBlock(ContactAddress& block, const std::string& street, const std::string& postCode, const std::string& town,
              const std::string& country)
{
    SetContactField(block.street, street.c_str());
    SetContactField(block.postCode, postCode.c_str());
    SetContactField(block.town, town.c_str());
    SetContactField(block.country, country.c_str());
    // Called only after the block's four fields are set, so it works on the values just written.
    FillDefaultCountry(block, true);
}

} // namespace

std::string OutlookTitle(const std::string& title, const std::string& firstName, const std::string& lastName)
{
    // Example: an empty title with "Jean" and "Dupont" gives "Jean Dupont"; if both names are also
    // empty the result is a single blank.
    return title.empty() ? firstName + " " + lastName : title;
}

bool ContactIdFromEntryId(const std::string& entryId, ContactRecord& contact)
{
    // Both ids are cleared first, so a rejected EntryID leaves them empty rather than holding a
    // previous contact's values.
    std::memset(contact.id, 0, sizeof contact.id);
    std::memset(contact.idText, 0, sizeof contact.idText);
    if (entryId.size() != 48)
        return false;
    for (int word = 0; word < 6; ++word)
        contact.id[word] = ReadGroup(entryId, static_cast<std::size_t>(word) * 8);
    SetContactField(contact.idText, entryId.c_str());
    return true;
}

void FillContactFromOutlook(const OutlookContactFields& f, ContactRecord& contact)
{
    SetContactField(contact.title, OutlookTitle(f.title, f.firstName, f.lastName).c_str());
    SetContactField(contact.firstName, f.firstName.c_str());
    SetContactField(contact.lastName, f.lastName.c_str());
    SetContactField(contact.company, f.companyName.c_str());
    contact.emailAvailable = f.emailReadable ? 1 : 0;
    SetContactField(contact.email, f.emailReadable ? f.email1Address.c_str() : "");
    SetContactField(contact.mobile, f.mobileTelephoneNumber.c_str());
    SetBlock(contact.office, f.mailingStreet, f.mailingPostalCode, f.mailingCity, f.mailingCountry);
    // A business street replaces the whole mailing block, including its post code, town and
    // country, even when those business fields are empty.
    if (!f.businessStreet.empty())
        SetBlock(contact.office, f.businessStreet, f.businessPostalCode, f.businessCity, f.businessCountry);
    SetContactField(contact.office.phone, f.businessTelephoneNumber.c_str());
    SetContactField(contact.office.fax, f.businessFaxNumber.c_str());
    SetBlock(contact.home, f.homeStreet, f.homePostalCode, f.homeCity, f.homeCountry);
    SetContactField(contact.home.phone, f.homeTelephoneNumber.c_str());
    SetContactField(contact.home.fax, f.homeFaxNumber.c_str());
    // The result is ignored: an EntryID of the wrong length just leaves the record without an id.
    ContactIdFromEntryId(f.entryId, contact);
}
