// The one-line texts of the Repérage pages and the details of an entry.
#include "panels/reperagecore/ReperageTexts.h"

#include <gtest/gtest.h>

#include "panels/reperagecore/ReperageDetails.h"
#include "tests/panels/reperagecore/ReperageSetFixture.h"

namespace {

// East and north are chosen for values of zero or more, west and south for negatives, each printed
// with five decimals. The counter takes the plural ending for 0 and 2 but not for 1. 1234.5 shows
// as "1.2 Km", the value divided by 1000 to one decimal.
TEST(ReperageTexts, CentreCounterAndDistance)
{
    EXPECT_EQ(FormatCentrePoint(-1.5f, 43.2f), "W 1.50000 - N 43.20000");
    EXPECT_EQ(FormatCentrePoint(2.3522f, -48.8566f), "E 2.35220 - S 48.85660");
    EXPECT_EQ(FormatCentrePoint(0, 0), "E 0.00000 - N 0.00000");
    EXPECT_EQ(FormatCheckedCounter(1, 12), "1 coch\xE9 / 12");
    EXPECT_EQ(FormatCheckedCounter(0, 12), "0 coch\xE9s / 12");
    EXPECT_EQ(FormatCheckedCounter(2, 12), "2 coch\xE9s / 12");
    EXPECT_EQ(FormatDistanceKm(1234.5f), "1.2 Km");
}

// Without a folder the centre text stays the coordinates, even after a centre client from the set
// is chosen.
TEST(ReperageTexts, SetCentreIsTheCentreClientOnlyWithAFolder)
{
    ReperageSetFixture f;
    f.Clients({{"Garage Martin", ""}});
    f.set.centreX = -1.5f;
    f.set.centreY = 47.25f;
    EXPECT_EQ(FormatSetCentre(f.set, nullptr), "W 1.50000 - N 47.25000");
    f.set.centreClient = f.set.GetAt(0)->client;
    EXPECT_EQ(FormatSetCentre(f.set, nullptr), "W 1.50000 - N 47.25000");
}

// The short form is the name alone; the long form puts the company, or "(bureau)" when there is
// none, in front of it.
TEST(ReperageTexts, ContactLabelShortAndLong)
{
    struct Case {
        const char* name;
        const char *first, *last, *title, *company;
        const char* shortForm;
        const char* longForm;
    };
    // Where both names are set the last name comes first and the long form ends with a space. The
    // title is used only when both names are empty. The last-name-only case has no dash after
    // "(bureau)".
    const Case cases[] = {
        {"both names, company", "Jean", "Dupont", "", "ACME", "Dupont, Jean", "ACME - Dupont, Jean "},
        {"both names", "Jean", "Dupont", "M. Dupont", "", "Dupont, Jean", "(bureau) - Dupont, Jean "},
        {"title only", "", "", "Le garage", "ACME", "Le garage", "ACME - Le garage"},
        {"first name", "Jean", "", "", "", "Jean", "(bureau) - Jean"},
        {"last name", "", "Dupont", "", "", "Dupont", "(bureau) Dupont"},
        {"last name, company", "", "Dupont", "", "ACME", "Dupont", "ACME - Dupont"},
    };
    // Each case writes all four fields, empty ones included, into a fresh record.
    for (const Case& c : cases) {
        ContactRecord r;
        SetContactField(r.firstName, c.first);
        SetContactField(r.lastName, c.last);
        SetContactField(r.title, c.title);
        SetContactField(r.company, c.company);
        EXPECT_EQ(FormatContactLabel(r, true), c.shortForm) << c.name;
        EXPECT_EQ(FormatContactLabel(r, false), c.longForm) << c.name;
    }
}

// Only a foreign country is added after " - ". "FRANCE", the France form in the third case and an
// empty country give the town alone, and an empty town gives nothing even when the country is
// foreign.
TEST(ReperageTexts, TownShowsAForeignCountry)
{
    EXPECT_EQ(TownWithCountry("Bruxelles", "Belgique"), "Bruxelles - Belgique");
    EXPECT_EQ(TownWithCountry("Lyon", "FRANCE"), "Lyon");
    EXPECT_EQ(TownWithCountry("Lyon", "France m\xE9tropolitaine"), "Lyon");
    EXPECT_EQ(TownWithCountry("Lyon", ""), "Lyon");
    EXPECT_EQ(TownWithCountry("", "Belgique"), "");
}

TEST(ReperageDetails, CompanyLinesJoinTheirParts)
{
    ReperageSetFixture f;
    f.Companies({{"Boulangerie", "b@example.fr"}});
    ContactBaseRecord& c = *f.set.GetAt(0)->company;
    // Writes extra fields by id on the record the fixture's entry points at. The name, street and
    // town keep the fixture's defaults.
    auto set = [&](int field, const char* t) { SetContactField(c, field, t, std::strlen(t)); };
    set(kFieldLegalForm, "SARL");
    set(kFieldTradeName, "Au bon pain");
    set(kFieldSiret, "12345678900011");
    set(kFieldAddressComplement, "B\xE2t. 2");
    set(kFieldCountry, "Belgique");
    set(kFieldNafCode, "1071C");
    set(kFieldNafLabel, "Boulangerie");
    const ReperageDetails d = BuildReperageDetails(f.set.GetAt(0), kReperageCompanies, nullptr);
    // The legal form and name are joined by a space, then the trade name and SIRET by " - ". The
    // street and its complement are joined the same way, and so are the town and a foreign
    // country. The NAF code and label are joined by a space.
    EXPECT_EQ(d.name, "SARL Boulangerie - Au bon pain - 12345678900011");
    EXPECT_EQ(d.street, "1 rue Haute - B\xE2t. 2");
    EXPECT_EQ(d.town, "Dijon - Belgique");
    EXPECT_EQ(d.activity, "1071C Boulangerie");
    EXPECT_EQ(d.email, "b@example.fr");
}

// The fixture's contact has the name as its last name, so adding a company and a first name gives
// the long label. A contact entry fills no manager.
TEST(ReperageDetails, ContactBlockAndClientNeedingItsFolder)
{
    ReperageSetFixture f;
    f.Contacts({{"Dupont", "d@example.fr"}});
    SetContactField(f.set.GetAt(0)->contact->company, "ACME");
    SetContactField(f.set.GetAt(0)->contact->firstName, "Jean");
    ReperageDetails d = BuildReperageDetails(f.set.GetAt(0), kReperageContacts, nullptr);
    EXPECT_EQ(d.name, "ACME - Dupont, Jean ");
    EXPECT_EQ(d.street, "1 rue Haute");
    EXPECT_TRUE(d.manager.empty());

    ReperageSetFixture clients;
    clients.Clients({{"Garage", "g@example.fr"}});
    // A client entry with a null folder gives an empty name, and so does a null entry.
    EXPECT_TRUE(BuildReperageDetails(clients.set.GetAt(0), kReperageClients, nullptr).name.empty())
        << "a client's details need its folder";
    EXPECT_TRUE(BuildReperageDetails(nullptr, kReperageContacts, nullptr).name.empty());
}

} // namespace
