#pragma once
// The texts of the point properties dialog over its own copy of an
// address-book contact: read from the record, written back cut to each
// field's size once the title is given. Every other field of the record is
// carried through unchanged.
#include <string>

struct ContactRecord;

struct AddressTexts {
    std::string street, postCode, town, country, phone, fax;
};

struct PointPropertiesTexts {
    std::string title, firstName, lastName, company, email, mobile;
    AddressTexts home, office;
};

PointPropertiesTexts PointPropertiesOf(const ContactRecord& record);
// False, the record left as it was, when the title is empty.
bool ApplyPointProperties(const PointPropertiesTexts& texts, ContactRecord& record);
// Mode 1 the address book is Outlook's, 2 the desktop's.
const char* PointPropertiesCaption(int mode);
extern const char* const kTitleRequired;
