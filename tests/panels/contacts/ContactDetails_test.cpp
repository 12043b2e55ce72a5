// The details area of the contacts page and the title line's label of each
// group mode.
#include "panels/contacts/ContactDetails.h"

#include <gtest/gtest.h>

#include "panels/reperagecore/ReperageTexts.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBaseRecord.h"

namespace {

using contacts::Group;

// Anne has an office in France and a home in Switzerland, with home phone and fax but no office
// phone, so both the country rule and the number fallback can be seen.
ContactRecord Anne()
{
    ContactRecord c;
    SetContactField(c.firstName, "Anne");
    SetContactField(c.lastName, "Roy");
    SetContactField(c.company, "Acme");
    SetContactField(c.email, "anne@acme.fr");
    SetContactField(c.mobile, "0600000000");
    SetContactField(c.office.street, "1 rue Haute");
    SetContactField(c.office.postCode, "21000");
    SetContactField(c.office.town, "Dijon");
    SetContactField(c.office.country, "FRANCE");
    SetContactField(c.home.street, "3 Hauptstrasse");
    SetContactField(c.home.town, "Basel");
    SetContactField(c.home.country, "Suisse");
    SetContactField(c.home.phone, "0041610000000");
    SetContactField(c.home.fax, "0041610000001");
    return c;
}

TEST(ContactDetailsTest, EntriesShowTheirOwnAddressAndForeignCountries)
{
    const ContactRecord c = Anne();
    const contacts::DetailTexts office = contacts::DetailsOf(c, Group::Office, contacts::kByCompany);
    // In kByCompany mode the title is the label that FormatContactLabel gives with false.
    EXPECT_EQ(office.title, FormatContactLabel(c, false)) << "mode 2 is the company-first label";
    EXPECT_EQ(office.address, "1 rue Haute");
    // The country "FRANCE" is not added, while the home's "Suisse" is added after " - ".
    EXPECT_EQ(office.town, "Dijon") << "France is not repeated";
    EXPECT_EQ(office.email, "anne@acme.fr");
    // The NAF and capital lines stay empty for an address book contact.
    EXPECT_TRUE(office.naf.empty() && office.capital.empty());

    const contacts::DetailTexts home = contacts::DetailsOf(c, Group::Home, contacts::kByLastName);
    // In kByLastName mode the title is "last, first".
    EXPECT_EQ(home.title, "Roy, Anne");
    EXPECT_EQ(home.town, "Basel - Suisse");
    EXPECT_EQ(home.phone, "0041610000000");
}

TEST(ContactDetailsTest, OtherEntryShowsNoAddressAndTheOfficeNumbersFirst)
{
    ContactRecord c = Anne();
    contacts::DetailTexts other = contacts::DetailsOf(c, Group::Other, contacts::kByFirstName);
    EXPECT_EQ(other.title, "Anne Roy");
    // An Other entry shows no address, town or post code.
    EXPECT_TRUE(other.address.empty() && other.town.empty() && other.postCode.empty());
    // With no office phone the home one is shown; once the office phone is set it takes over,
    // while the fax still comes from home.
    EXPECT_EQ(other.phone, "0041610000000") << "office phone empty: the home one";
    EXPECT_EQ(other.fax, "0041610000001");
    SetContactField(c.office.phone, "0380000000");
    other = contacts::DetailsOf(c, Group::Other, contacts::kByFirstName);
    EXPECT_EQ(other.phone, "0380000000");
    EXPECT_EQ(other.mobile, "0600000000");
}

TEST(ContactDetailsTest, CompanyTitleLineAndAddressJoinOnlyWhatIsFilled)
{
    ContactBaseRecord r;
    SetContactField(r.name, "Acme");
    SetContactField(r.address, "1 rue Haute");
    SetContactField(r.nafCode, "4711D");
    SetContactField(r.nafLabel, "Supermarch\xE9s");
    SetContactField(r.town, "Dijon");
    // For a base record with no legal form, trade name or SIRET, the title is just the name, and
    // the NAF line is the code, a space and the label.
    contacts::DetailTexts d = contacts::DetailsOf(r);
    EXPECT_EQ(d.title, "Acme");
    EXPECT_EQ(d.address, "1 rue Haute");
    EXPECT_EQ(d.naf, "4711D Supermarch\xE9s");
    SetContactField(r.legalForm, "SARL");
    SetContactField(r.tradeName, "Acme Dijon");
    SetContactField(r.siret, "12345678900012");
    SetContactField(r.postBox, "BP 12");
    SetContactField(r.country, "Belgique");
    d = contacts::DetailsOf(r);
    // The legal form comes before the name; the trade name and the SIRET follow, joined by " - ".
    EXPECT_EQ(d.title, "SARL Acme - Acme Dijon - 12345678900012");
    // The post box is added after the street, and a foreign country after the town.
    EXPECT_EQ(d.address, "1 rue Haute - BP 12");
    EXPECT_EQ(d.town, "Dijon - Belgique");
}

} // namespace
