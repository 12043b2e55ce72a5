#pragma once
// The details area of the contacts page for the selected entry or company,
// and the title line's label of a contact in any group mode (mode 2 is the
// Repérage page's company-first label).
#include <string>

#include "panels/contacts/ContactEntries.h"

namespace contacts {

struct DetailTexts {
    std::string title, address, postCode, town, phone, fax, mobile, email;
    std::string capital, manager, staff, turnover, naf;
};

// The label of a contact by a group mode (0, 1 or 2).
std::string FormatContactByMode(const ContactRecord& contact, int mode, bool shortForm);
// The label of an entry of a group by that group's mode: long form for the
// office entries, short for the others.
std::string EntryLabel(const ContactRecord& contact, Group group, int mode);

DetailTexts DetailsOf(const ContactRecord& contact, Group group, int mode);
DetailTexts DetailsOf(const ContactBaseRecord& record);

} // namespace contacts
