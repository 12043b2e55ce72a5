// The Outlook branch has no target here: its operations answer as without
// Outlook, and the field mapping is checked on its own.
#include "sources/mail/OutlookContacts.h"

#include <gtest/gtest.h>

#include "sources/mail/MailGateway.h"

namespace {

TEST(OutlookContacts, TheGatewayNeverUsesOutlook)
{
    CMailGateway gateway;
    EXPECT_FALSE(gateway.UsesOutlook());
    // A non-null pointer value, never dereferenced, so the check below can see ReadOutlookContacts
    // reset it to null.
    ContactRecord* contacts = reinterpret_cast<ContactRecord*>(&gateway);
    // Without Outlook the gateway reads no contacts, and each create, update or show operation
    // returns false.
    EXPECT_EQ(gateway.ReadOutlookContacts(&contacts), 0);
    EXPECT_EQ(contacts, nullptr);
    ContactRecord c;
    EXPECT_FALSE(gateway.CreateOutlookContact(c));
    EXPECT_FALSE(gateway.UpdateOutlookContact(c));
    EXPECT_FALSE(gateway.ShowOutlookContact(c));
}

TEST(OutlookContacts, TitleFallsBackToTheNames)
{
    EXPECT_EQ(OutlookTitle("Dr Roux", "Paul", "Roux"), "Dr Roux");
    EXPECT_EQ(OutlookTitle("", "Paul", "Roux"), "Paul Roux");
    // With no title, the first and last names are joined by a blank even when the first name is
    // empty, giving " Roux".
    EXPECT_EQ(OutlookTitle("", "", "Roux"), " Roux") << "an empty first name leaves the blank";
}

TEST(OutlookContacts, EntryIdsOf48CharactersGiveSixWords)
{
    ContactRecord c;
    // 48 hex digits in mixed case. Each group of 8 gives one 32-bit word, so "A1B2C3D4" gives
    // 0xA1B2C3D4 and "ffffffff" gives 0xFFFFFFFF.
    const std::string entryId = "00000000A1B2C3D4ffffffff0000000112345678DEADBEEF";
    ASSERT_TRUE(ContactIdFromEntryId(entryId, c));
    // Only the first six of the ten words come from the 48 digits, and the last four stay zero.
    // idText keeps the entry id as given.
    const uint32_t expected[10] = {0, 0xA1B2C3D4u, 0xFFFFFFFFu, 1, 0x12345678u, 0xDEADBEEFu, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(c.id[i], expected[i]) << i;
    EXPECT_EQ(std::string(c.idText), entryId);

    // 49 digits, 47 digits and an empty id are all refused.
    for (const std::string& other : {entryId + "0", entryId.substr(1), std::string()}) {
        ContactRecord d;
        // A non-zero word set beforehand shows that a refused id leaves the record with an
        // all-zero id and an empty idText, not the old values.
        d.id[3] = 7;
        EXPECT_FALSE(ContactIdFromEntryId(other, d));
        EXPECT_EQ(d.id[3], 0u) << "all-zero id";
        EXPECT_STREQ(d.idText, "");
    }
}

TEST(OutlookContacts, AddressBlocksFollowTheReadersRules)
{
    struct Case {
        const char* name;
        const char* mailing[4]; // street, post code, town, country
        const char* business[3]; // street, town, country
        const char* street;
        const char* town;
        const char* country;
    } cases[] = {
        {"mailing address without business street", {"1 rue A", "21000", "Dijon", ""}, {"", "", ""}, "1 rue A",
         "Dijon", "FRANCE"},
        {"business street wins even without town", {"1 rue A", "", "Dijon", ""}, {"9 quai B", "", ""}, "9 quai B", "",
         ""},
        {"business town, no country", {"", "", "", ""}, {"9 quai B", "Lyon", ""}, "9 quai B", "Lyon", "FRANCE"},
        {"post code only", {"", "75001", "", ""}, {"", "", ""}, "", "", "FRANCE"},
        {"street only", {"1 rue A", "", "", ""}, {"", "", ""}, "1 rue A", "", ""},
        {"country kept", {"", "", "Bruxelles", "BELGIQUE"}, {"", "", ""}, "", "Bruxelles", "BELGIQUE"},
    };
    // A non-empty business street replaces the whole mailing block, street, town and country
    // alike. FRANCE fills an empty country only when a town or post code is present, so a lone
    // street keeps it empty.
    for (const Case& c : cases) {
        OutlookContactFields f;
        f.mailingStreet = c.mailing[0];
        f.mailingPostalCode = c.mailing[1];
        f.mailingCity = c.mailing[2];
        f.mailingCountry = c.mailing[3];
        f.businessStreet = c.business[0];
        f.businessCity = c.business[1];
        f.businessCountry = c.business[2];
        ContactRecord r;
        FillContactFromOutlook(f, r);
        EXPECT_STREQ(r.office.street, c.street) << c.name;
        EXPECT_STREQ(r.office.town, c.town) << c.name;
        EXPECT_STREQ(r.office.country, c.country) << c.name;
    }
}

TEST(OutlookContacts, AnUnreadableAddressLeavesTheEmailEmpty)
{
    OutlookContactFields fields;
    fields.email1Address = "x@y.fr";
    // When the address cannot be read, email stays empty and emailAvailable is 0 even though
    // email1Address is set.
    fields.emailReadable = false;
    fields.homeCity = "Meudon";
    ContactRecord r;
    FillContactFromOutlook(fields, r);
    EXPECT_EQ(r.emailAvailable, 0);
    EXPECT_STREQ(r.email, "");
    // A home town with no country gets FRANCE, as the office address does.
    EXPECT_STREQ(r.home.country, "FRANCE");
}

} // namespace
