/*
 * Converts between an address-book contact and the plain strings of the point properties dialog,
 * in both directions. PointPropertiesOf copies the named text fields, and the home and office
 * blocks, into std::string. ApplyPointProperties writes them back through SetContactField, but
 * only once the title check has passed. Fields that the texts do not carry are left alone.
 */
#include "panels/reperagecore/PointProperties.h"

#include "panels/reperagecore/ReperageActions.h"
#include "sources/addressbook/ContactRecord.h"

const char* const kTitleRequired = "Le champ 'Titre' doit \xEAtre obligatoirement renseign\xE9.";

namespace {

// The brace order follows AddressTexts' declaration: street, postCode, town, country, phone, fax.
// Reordering either one silently swaps fields.
AddressTexts AddressOf(const ContactAddress& a)
{
    return {a.street, a.postCode, a.town, a.country, a.phone, a.fax};
}

void WriteAddress(const AddressTexts& t, ContactAddress& a)
{
    SetContactField(a.street, t.street.c_str());
    SetContactField(a.postCode, t.postCode.c_str());
    SetContactField(a.town, t.town.c_str());
    SetContactField(a.country, t.country.c_str());
    SetContactField(a.phone, t.phone.c_str());
    SetContactField(a.fax, t.fax.c_str());
}

} // namespace

PointPropertiesTexts PointPropertiesOf(const ContactRecord& r)
{
    PointPropertiesTexts t;
    t.title = r.title;
    t.firstName = r.firstName;
    t.lastName = r.lastName;
    t.company = r.company;
    t.email = r.email;
    t.mobile = r.mobile;
    t.home = AddressOf(r.home);
    t.office = AddressOf(r.office);
    return t;
}

// The title is checked before anything is written, so a refused edit leaves the record exactly as
// it was. A title of spaces, tabs, line ends or no-break spaces counts as blank here, not only an
// empty one.
bool ApplyPointProperties(const PointPropertiesTexts& t, ContactRecord& r)
{
    if (IsBlankText(t.title))
        return false;
    SetContactField(r.title, t.title.c_str());
    SetContactField(r.firstName, t.firstName.c_str());
    SetContactField(r.lastName, t.lastName.c_str());
    SetContactField(r.company, t.company.c_str());
    SetContactField(r.email, t.email.c_str());
    SetContactField(r.mobile, t.mobile.c_str());
    WriteAddress(t.home, r.home);
    WriteAddress(t.office, r.office);
    return true;
}

// Any mode other than 1, not just 2, gets the address-book caption.
const char* PointPropertiesCaption(int mode)
{
    // Without Outlook the contact goes to the desktop's address book, named
    // as the contacts page names it.
    return mode == 1 ? "Nouveau contact MS Outlook" : "Nouveau contact du carnet d'adresses";
}
