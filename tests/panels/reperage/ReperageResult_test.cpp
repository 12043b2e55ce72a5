// The entry accessors over the three kinds of record, and the set's Clear.
#include "panels/reperage/ReperageResultSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/salesfolder/SalesRecords.h"

namespace {

// Holds one filled record of each kind. The contact's home block has only a town and a phone,
// which shows which fields a home entry reads from its block.
struct Records {
    SalesClientRecord client;
    ContactRecord contact;
    ContactBaseRecord company;
    Records()
    {
        SetSlotText(client.name, std::string("Client"));
        SetSlotText(client.town, std::string("Dijon"));
        SetSlotText(client.address, std::string("1 rue A"));
        SetSlotText(client.country, std::string("FRANCE"));
        SetSlotText(client.email, std::string("c@x"));
        SetSlotText(client.fixedPhone, std::string("01"));
        SetSlotText(client.mobilePhone, std::string("06"));
        SetSlotText(client.postCode, std::string("21000"));
        SetContactField(contact.lastName, "Martin");
        SetContactField(contact.email, "m@x");
        SetContactField(contact.mobile, "07");
        SetContactField(contact.company, "Soci\xE9t\xE9");
        SetContactField(contact.office.town, "Beaune");
        SetContactField(contact.office.street, "2 rue B");
        SetContactField(contact.office.country, "FRANCE");
        SetContactField(contact.office.phone, "03");
        SetContactField(contact.office.postCode, "21200");
        SetContactField(contact.office.fax, "04");
        SetContactField(contact.home.town, "Nuits");
        SetContactField(contact.home.phone, "05");
        // Company records are filled through field ids with an explicit length, not through named
        // members.
        auto set = [&](int f, const char* t) { SetContactField(company, f, t, std::strlen(t)); };
        set(kFieldName, "Entreprise");
        set(kFieldTown, "Auxonne");
        set(kFieldAddress, "3 rue C");
        set(kFieldCountry, "FRANCE");
        set(kFieldEmail, "e@x");
        set(kFieldPhone, "08");
        set(kFieldMobile, "09");
        set(kFieldPostCode, "21130");
        set(kFieldFax, "10");
        set(kFieldManager, "Dupont");
        set(kFieldNafCode, "4711");
        set(kFieldAddressComplement, "B\xE2t. 2");
        set(kFieldPostBox, "BP 5");
    }
};

using Accessor = const char* (ReperageResult::*)() const;
// Pairs one accessor with the text it should return for a client entry, an office entry and a home
// entry of one contact, and a company entry.
struct AccessorCase {
    const char* what;
    Accessor get;
    const char* client;
    const char* office;
    const char* home;
    const char* company;
};

// An empty string marks a field that kind does not supply. Name, email, mobile and contact company
// come from the whole contact for both blocks. Town, address, country, phone, post code and fax
// follow the flagged block, so the home entry gets only its town and phone.
const AccessorCase kAccessors[] = {
    {"name", &ReperageResult::GetName, "Client", "Martin", "Martin", "Entreprise"},
    {"town", &ReperageResult::GetTown, "Dijon", "Beaune", "Nuits", "Auxonne"},
    {"address", &ReperageResult::GetAddress, "1 rue A", "2 rue B", "", "3 rue C"},
    {"country", &ReperageResult::GetCountry, "FRANCE", "FRANCE", "", "FRANCE"},
    {"email", &ReperageResult::GetEmail, "c@x", "m@x", "m@x", "e@x"},
    {"phone", &ReperageResult::GetPhone, "01", "03", "05", "08"},
    {"mobile", &ReperageResult::GetMobile, "06", "07", "07", "09"},
    {"post code", &ReperageResult::GetPostCode, "21000", "21200", "", "21130"},
    {"fax", &ReperageResult::GetFax, "", "04", "", "10"},
    {"manager", &ReperageResult::GetManager, "", "", "", "Dupont"},
    {"contact company", &ReperageResult::GetContactCompany, "", "Soci\xE9t\xE9", "Soci\xE9t\xE9", ""},
    {"NAF code", &ReperageResult::GetNafCode, "", "", "", "4711"},
    {"address complement", &ReperageResult::GetAddressComplement, "", "", "", "B\xE2t. 2"},
    {"post box", &ReperageResult::GetPostBox, "", "", "", "BP 5"},
};

TEST(ReperageResult, EachAccessorReadsTheFieldOfTheEntrysKindAndBlock)
{
    Records r;
    // bare points at no record at all, and every accessor must still return an empty string for
    // it.
    ReperageResult client, office, home, company, bare;
    client.client = &r.client;
    office.contact = &r.contact;
    // The flag picks the block: the office and home entries share the same contact record.
    office.officeAddress = 1;
    home.contact = &r.contact;
    home.homeAddress = 1;
    company.company = &r.company;
    for (const AccessorCase& c : kAccessors) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ((client.*c.get)(), c.client);
        EXPECT_STREQ((office.*c.get)(), c.office);
        EXPECT_STREQ((home.*c.get)(), c.home);
        EXPECT_STREQ((company.*c.get)(), c.company);
        EXPECT_STREQ((bare.*c.get)(), "");
    }
    // The texts live in the records: never copies.
    EXPECT_EQ(client.GetName(), r.client.name);
    // Pointer equality, not string equality, proves the accessors return the records' own buffers.
    EXPECT_EQ(office.GetTown(), r.contact.office.town);
    EXPECT_EQ(company.GetManager(), r.company.manager);
}

TEST(ReperageResult, AContactEntryWithoutABlockFlagHasNoBlockFields)
{
    Records r;
    ReperageResult e;
    // Neither officeAddress nor homeAddress is set, so block fields read empty while contact-wide
    // fields still come through.
    e.contact = &r.contact;
    EXPECT_STREQ(e.GetTown(), "");
    EXPECT_STREQ(e.GetPhone(), "");
    EXPECT_STREQ(e.GetName(), "Martin");
    EXPECT_STREQ(e.GetEmail(), "m@x");
}

TEST(ReperageResultSet, ClearEmptiesEverythingAndCanRunTwice)
{
    Records r;
    ReperageResultSet set;
    // A freshly built set starts with source kReperageNone.
    EXPECT_EQ(set.source, kReperageNone);
    set.source = kReperageClients;
    set.radius = 1500;
    set.searched = true;
    set.taskFilter = true;
    set.centreClient = &r.client;
    std::strcpy(set.taskType, "Toutes");
    ReperageResult e;
    e.client = &r.client;
    // Two copies of one entry are both kept, giving a count of 2.
    set.SetEntries({e, e});
    ASSERT_EQ(set.GetCount(), 2);
    // ShowsCircle is true in this filled state, and Clear must turn it false.
    EXPECT_TRUE(set.ShowsCircle());
    set.Clear();
    // A second Clear on an already empty set must succeed and leave the same state.
    set.Clear();
    EXPECT_EQ(set.GetCount(), 0);
    // Once the set is empty, index 0 is out of range and GetAt answers nullptr.
    EXPECT_EQ(set.GetAt(0), nullptr);
    EXPECT_EQ(set.source, kReperageNone);
    EXPECT_FALSE(set.searched);
    EXPECT_FALSE(set.taskFilter);
    EXPECT_FALSE(set.ShowsCircle());
    EXPECT_EQ(set.centreClient, nullptr);
    EXPECT_STREQ(set.taskType, "");
    // The radius returns to 0 from 1500, alongside the cleared centre client and empty task type.
    EXPECT_EQ(set.radius, 0.f);
}

} // namespace
