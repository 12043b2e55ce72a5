#pragma once
// Between a vCard and a ContactRecord: FN is the display title (cut at its
// first "@"), N the names, ORG the company, the preferred EMAIL the e-mail,
// TEL and ADR go by TYPE to the mobile, office and home fields. Card texts
// are UTF-8, record texts Windows-1252.
#include <string>

#include "sources/addressbook/ContactRecord.h"
#include "sources/addressbook/VCard.h"

// A card file's bytes as the card reader takes them: a byte order mark
// dropped. The reader decodes each line by its CHARSET (ParseVCards).
std::string VCardFileText(std::string bytes);

// Which property of a card fills each field (-1: none).
struct VCardSlots {
    int fn = -1, n = -1, org = -1, email = -1, uid = -1;
    int mobile = -1, officePhone = -1, officeFax = -1, homePhone = -1, homeFax = -1;
    int officeAddress = -1, homeAddress = -1;
};

VCardSlots FindVCardSlots(const VCard& card);
// The card's UID as written, empty when it has none.
std::string VCardUid(const VCard& card);
// Fills the record's texts from the card (ids and places untouched); an
// empty country of a block naming a town becomes "FRANCE".
void VCardToContact(const VCard& card, ContactRecord& contact);
// Writes the record's texts into the card: fields found are replaced, new
// ones added, emptied ones removed; every other property stays as it was.
void ContactToVCard(const ContactRecord& contact, VCard& card);
// A new vCard 3.0 with that UID holding the record's texts.
VCard NewVCard(const ContactRecord& contact, const std::string& uid);
