/*
 * Builds ReperageResultSet contents for tests from short ResultRow descriptions. Contacts,
 * Companies and Clients each turn rows into records of one source kind, kept in deques the fixture
 * owns, and into entries that point at those records. Entry copies the fields every source shares,
 * and Finish hands the entries to the public set and marks it searched with a fixed radius.
 * Records from earlier calls stay in their deques, so tests can read entries back through
 * set.GetAt and edit the records they point at. CheckedContacts is a shortcut over Contacts.
 */
#pragma once
// Result sets over records held by the fixture: contacts, companies or
// clients with the fields the tests name.
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "panels/reperage/ReperageResultSet.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/salesfolder/SalesRecords.h"

// Fields left out keep a located address in Dijon.
struct ResultRow {
    // With only a name given, a row is checked at level 6 and distance 1000, with an address in
    // Dijon and no email or fax.
    ResultRow(std::string name_, std::string email_ = "", bool checked_ = true, int level_ = 6,
              float distance_ = 1000, std::string street_ = "1 rue Haute", std::string postCode_ = "21000",
              std::string town_ = "Dijon", std::string fax_ = "")
        : name(std::move(name_)), email(std::move(email_)), checked(checked_), level(level_), distance(distance_),
          street(std::move(street_)), postCode(std::move(postCode_)), town(std::move(town_)), fax(std::move(fax_))
    {
    }
    std::string name;
    std::string email;
    bool checked;
    int level;
    float distance;
    std::string street;
    std::string postCode;
    std::string town;
    std::string fax;
    // Country is not a constructor parameter, so every row gets "FRANCE", which TownWithCountry
    // leaves out of the town text.
    std::string country = "FRANCE";
};

class ReperageSetFixture {
public:
    // Public so tests can read the entries and change fields such as the centre directly.
    ReperageResultSet set;

    void Contacts(const std::vector<ResultRow>& rows)
    {
        std::vector<ReperageResult> entries;
        for (const ResultRow& r : rows) {
            // Adding to the end of a deque keeps references to its existing elements valid, so &c
            // stays good for entries built by earlier calls too.
            ContactRecord& c = m_contacts.emplace_back();
            SetContactField(c.lastName, r.name.c_str());
            // The name goes into both the last name and the title, so labels that fall back to
            // either one show it.
            SetContactField(c.title, r.name.c_str());
            SetContactField(c.email, r.email.c_str());
            SetContactField(c.office.street, r.street.c_str());
            SetContactField(c.office.postCode, r.postCode.c_str());
            SetContactField(c.office.town, r.town.c_str());
            SetContactField(c.office.fax, r.fax.c_str());
            SetContactField(c.office.country, r.country.c_str());
            ReperageResult e = Entry(r);
            e.contact = &c;
            // Each contact entry gets officeAddress 1, and the address fields above were written
            // only into the office block.
            e.officeAddress = 1;
            entries.push_back(e);
        }
        Finish(kReperageContacts, std::move(entries));
    }

    void Companies(const std::vector<ResultRow>& rows)
    {
        std::vector<ReperageResult> entries;
        for (const ResultRow& r : rows) {
            ContactBaseRecord& c = m_companies.emplace_back();
            // This local set shadows the member set inside the loop. Each field is written by its
            // id with the string's explicit length.
            auto set = [&](int f, const std::string& t) { SetContactField(c, f, t.c_str(), t.size()); };
            set(kFieldName, r.name);
            set(kFieldEmail, r.email);
            set(kFieldAddress, r.street);
            set(kFieldPostCode, r.postCode);
            set(kFieldTown, r.town);
            set(kFieldFax, r.fax);
            set(kFieldCountry, r.country);
            ReperageResult e = Entry(r);
            e.company = &c;
            entries.push_back(e);
        }
        Finish(kReperageCompanies, std::move(entries));
    }

    void Clients(const std::vector<ResultRow>& rows)
    {
        std::vector<ReperageResult> entries;
        for (const ResultRow& r : rows) {
            SalesClientRecord& c = m_clients.emplace_back();
            SetSlotText(c.name, r.name);
            SetSlotText(c.email, r.email);
            SetSlotText(c.address, r.street);
            SetSlotText(c.postCode, r.postCode);
            SetSlotText(c.town, r.town);
            SetSlotText(c.country, r.country);
            // The client code is "C" followed by the name, so "Garage" gives "CGarage". No fax is
            // written for clients.
            c.clientCode = SalesCode::FromText("C" + r.name);
            ReperageResult e = Entry(r);
            e.client = &c;
            entries.push_back(e);
        }
        Finish(kReperageClients, std::move(entries));
    }

    // n checked contacts named "C<i>" with an address "c<i>@example.fr".
    void CheckedContacts(int n)
    {
        std::vector<ResultRow> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({"C" + std::to_string(i), "c" + std::to_string(i) + "@example.fr"});
        Contacts(rows);
    }

private:
    // Fills only the fields shared by the three sources; the caller sets the record pointer.
    static ReperageResult Entry(const ResultRow& r)
    {
        ReperageResult e;
        e.checked = r.checked ? 1 : 0;
        e.level = r.level;
        e.distance = r.distance;
        return e;
    }
    // The radius is always 1500 and searched is always true, whatever distances the rows hold.
    void Finish(int source, std::vector<ReperageResult> entries)
    {
        set.SetEntries(std::move(entries));
        set.source = source;
        set.searched = true;
        set.radius = 1500;
    }

    // Deques keep the records where the entries point.
    std::deque<ContactRecord> m_contacts;
    std::deque<ContactBaseRecord> m_companies;
    std::deque<SalesClientRecord> m_clients;
};
