/*
 * Builds the texts of the contacts page's details area for an address-book entry or a base
 * company, and picks a contact's label by group mode. An entry fills the address of its own group,
 * while a company fills every text from its record.
 */
#include "panels/contacts/ContactDetails.h"

#include <cstring>

#include "panels/reperagecore/ReperageTexts.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBaseRecord.h"

namespace contacts {

namespace {

// The first text, then " - " and each further text that is not empty.
std::string Joined(std::string first, std::initializer_list<std::string> more)
{
    // Empty further texts are skipped, but an empty first text is kept, so a lone second text
    // still gets its separator (" - b").
    for (const std::string& p : more)
        if (!p.empty())
            first += " - " + p;
    return first;
}

void FillAddress(DetailTexts& d, const ContactAddress& a)
{
    d.address = FieldText(a.street);
    d.postCode = FieldText(a.postCode);
    d.town = TownWithCountry(FieldText(a.town).c_str(), FieldText(a.country).c_str());
    d.phone = FieldText(a.phone);
    d.fax = FieldText(a.fax);
}

} // namespace

std::string FormatContactByMode(const ContactRecord& contact, int mode, bool shortForm)
{
    // Any mode other than last name or company, unknown ones included, gives the first-name label.
    if (mode == kByLastName)
        return FormatByLastName(contact, shortForm);
    if (mode == kByCompany)
        return FormatContactLabel(contact, shortForm);
    return FormatByFirstName(contact, shortForm);
}

std::string EntryLabel(const ContactRecord& contact, Group group, int mode)
{
    // Only office entries get the long form, which includes the company.
    return FormatContactByMode(contact, mode, group != Group::Office);
}

DetailTexts DetailsOf(const ContactRecord& contact, Group group, int mode)
{
    DetailTexts d;
    d.title = EntryLabel(contact, group, mode);
    if (group == Group::Office) {
        FillAddress(d, contact.office);
    } else if (group == Group::Home) {
        FillAddress(d, contact.home);
    } else {
        // Other entries have no address to show; their phone and fax are the office ones when set,
        // else the home ones.
        d.phone = contact.office.phone[0] ? FieldText(contact.office.phone) : FieldText(contact.home.phone);
        d.fax = contact.office.fax[0] ? FieldText(contact.office.fax) : FieldText(contact.home.fax);
    }
    d.mobile = FieldText(contact.mobile);
    d.email = FieldText(contact.email);
    return d;
}

DetailTexts DetailsOf(const ContactBaseRecord& r)
{
    DetailTexts d;
    const std::string legal = FieldText(r.legalForm);
    d.title = (legal.empty() ? "" : legal + " ") + Joined(FieldText(r.name), {FieldText(r.tradeName), FieldText(r.siret)});
    d.address = Joined(FieldText(r.address), {FieldText(r.addressComplement), FieldText(r.postBox)});
    d.postCode = FieldText(r.postCode);
    d.town = TownWithCountry(FieldText(r.town).c_str(), FieldText(r.country).c_str());
    d.phone = FieldText(r.phone);
    d.fax = FieldText(r.fax);
    d.mobile = FieldText(r.mobile);
    d.email = FieldText(r.email);
    d.capital = FieldText(r.capital);
    d.manager = FieldText(r.manager);
    d.staff = FieldText(r.staff);
    d.turnover = FieldText(r.turnover);
    // The code and its label are joined by a space even when either one is empty.
    d.naf = FieldText(r.nafCode) + " " + FieldText(r.nafLabel);
    return d;
}

} // namespace contacts
