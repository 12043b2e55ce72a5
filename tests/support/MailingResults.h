#pragma once
// A Repérage result set of contact-base companies for the messaging tests:
// each row gives the fields a mailing reads and whether it is checked.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "panels/reperage/ReperageResultSet.h"
#include "sources/contactbase/ContactBaseRecord.h"

namespace tvtest {

struct MailingRow {
    std::string name, email, mobile, fax, address, postCode, town;
    bool checked = true;
    std::string complement, postBox;
};

class MailingResults {
public:
    // source: 1 contact-base companies, 2 sales clients (only the wording of
    // the messages depends on it here).
    explicit MailingResults(const std::vector<MailingRow>& rows, int source = kReperageCompanies)
    {
        std::vector<ReperageResult> entries;
        for (const MailingRow& row : rows) {
            ContactBaseRecord& r = m_records.emplace_back();
            const std::pair<int, const std::string*> fields[] = {
                {kFieldName, &row.name},         {kFieldEmail, &row.email},
                {kFieldMobile, &row.mobile},     {kFieldFax, &row.fax},
                {kFieldAddress, &row.address},   {kFieldPostCode, &row.postCode},
                {kFieldTown, &row.town},         {kFieldAddressComplement, &row.complement},
                {kFieldPostBox, &row.postBox}};
            for (const auto& [field, text] : fields)
                SetContactField(r, field, text->data(), text->size());
            ReperageResult entry;
            entry.company = &r;
            entry.checked = row.checked ? 1 : 0;
            entries.push_back(entry);
        }
        set.SetEntries(std::move(entries));
        set.source = source;
        set.searched = true;
        set.radius = 1000;
    }

    ReperageResultSet set;

private:
    std::deque<ContactBaseRecord> m_records; // stable addresses for the entries
};

// A company with a postal address and nothing else.
inline MailingRow Addressed(const std::string& name, const std::string& address, const std::string& postCode,
                            const std::string& town, bool checked = true)
{
    MailingRow row;
    row.name = name, row.address = address, row.postCode = postCode, row.town = town, row.checked = checked;
    return row;
}

// n checked companies; those listed in withoutEmail have none.
inline std::vector<MailingRow> CheckedCompanies(int n, std::vector<int> withoutEmail = {})
{
    std::vector<MailingRow> rows;
    for (int i = 0; i < n; ++i) {
        MailingRow row;
        row.name = "Soci\xE9t\xE9 " + std::to_string(i);
        bool none = false;
        for (int k : withoutEmail)
            none = none || k == i;
        row.email = none ? "" : "c" + std::to_string(i) + "@exemple.fr";
        rows.push_back(row);
    }
    return rows;
}

} // namespace tvtest
