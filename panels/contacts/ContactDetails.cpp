#include "panels/contacts/ContactDetails.h"

#include <cstring>

#include "panels/reperagecore/ReperageTexts.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBaseRecord.h"

namespace contacts {

namespace {

// A fixed field read up to its NUL or its end.
template <size_t N>
std::string F(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// The first text, then " - " and each further text that is not empty.
std::string Joined(std::string first, std::initializer_list<std::string> more)
{
    for (const std::string& p : more)
        if (!p.empty())
            first += " - " + p;
    return first;
}

void FillAddress(DetailTexts& d, const ContactAddress& a)
{
    d.address = F(a.street);
    d.postCode = F(a.postCode);
    d.town = TownWithCountry(F(a.town).c_str(), F(a.country).c_str());
    d.phone = F(a.phone);
    d.fax = F(a.fax);
}

} // namespace

std::string FormatContactByMode(const ContactRecord& contact, int mode, bool shortForm)
{
    if (mode == kByLastName)
        return FormatByLastName(contact, shortForm);
    if (mode == kByCompany)
        return FormatContactLabel(contact, shortForm);
    return FormatByFirstName(contact, shortForm);
}

std::string EntryLabel(const ContactRecord& contact, Group group, int mode)
{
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
        d.phone = contact.office.phone[0] ? F(contact.office.phone) : F(contact.home.phone);
        d.fax = contact.office.fax[0] ? F(contact.office.fax) : F(contact.home.fax);
    }
    d.mobile = F(contact.mobile);
    d.email = F(contact.email);
    return d;
}

DetailTexts DetailsOf(const ContactBaseRecord& r)
{
    DetailTexts d;
    const std::string legal = F(r.legalForm);
    d.title = (legal.empty() ? "" : legal + " ") + Joined(F(r.name), {F(r.tradeName), F(r.siret)});
    d.address = Joined(F(r.address), {F(r.addressComplement), F(r.postBox)});
    d.postCode = F(r.postCode);
    d.town = TownWithCountry(F(r.town).c_str(), F(r.country).c_str());
    d.phone = F(r.phone);
    d.fax = F(r.fax);
    d.mobile = F(r.mobile);
    d.email = F(r.email);
    d.capital = F(r.capital);
    d.manager = F(r.manager);
    d.staff = F(r.staff);
    d.turnover = F(r.turnover);
    d.naf = F(r.nafCode) + " " + F(r.nafLabel);
    return d;
}

} // namespace contacts
