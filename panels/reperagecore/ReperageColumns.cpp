/*
 * Supplies the column headers, widths and cell texts of the Repérage result lists and of the
 * criteria page's client list. Which table applies depends on the source. A cell's id is its
 * position in that table, and ClientText, ContactText and CompanyText each answer for the same ids
 * in the same order. Display order is kept apart from the ids, as a vector of ids that MoveColumn
 * rearranges. ResultImageIndex picks each row's icon from its source and precision level.
 */
#include "panels/reperagecore/ReperageColumns.h"
#include <cstdio>
#include <utility>
#include "mapengine/stats/NumberText.h"
#include "panels/reperage/ReperageResult.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/salesfolder/SalesFolder.h"
#include "sources/salesfolder/SalesRecords.h"

namespace {

// Each entry is a header and its width; the position of an entry is the id that the matching text
// function switches on.
const std::vector<ReperageColumnDef> kClientColumns = {
    {"Rayon (Km)", 81}, {"Client proche", 150}, {"Stat", 60},
    {"Ville", 150},     {"CP", 60},             {"Adresse", 150},
    {"T\xE9l.Fixe", 100}, {"T\xE9l.Portable", 100}, {"Messagerie", 170}};
const std::vector<ReperageColumnDef> kContactColumns = {
    {"Km", 97},  {"Nom", 130},        {"Soci\xE9t\xE9", 130}, {"Tel", 100},    {"Fax", 100},
    {"Mob", 100}, {"Messagerie", 170}, {"Adresse", 150},        {"CP", 60},      {"Ville", 150}};
const std::vector<ReperageColumnDef> kCompanyColumns = {
    {"Km", 97},        {"Soci\xE9t\xE9", 150}, {"G\xE9rant", 130}, {"Tel", 100}, {"Fax", 100},
    {"Mob", 100},      {"Messagerie", 170},    {"Effectif", 150},  {"Capital", 150},
    {"CA", 150},       {"NAF", 150},           {"Adresse", 150},   {"CP", 60},   {"Ville", 150}};
// Returned for an unknown source, so callers always get a valid, empty reference.
const std::vector<ReperageColumnDef> kNoColumns;
const std::vector<ReperageColumnDef> kClientListColumns = {
    {"Nom", 150},      {"CP", 55},         {"Ville", 100},          {"Pays", 85},
    {"Adresse", 140},  {"T\xE9l.Fixe", 100}, {"T\xE9l.Portable", 100}, {"Messagerie", 180}};

std::string ClientText(const SalesClientRecord& c, int id, float distance)
{
    switch (id) {
    case 0: return FormatDistanceKm(distance);
    case 1: return c.name;
    case 2: return FixedText(c.salesTotal, 0);
    case 3: return c.town;
    case 4: return c.postCode;
    case 5: return c.address;
    case 6: return c.fixedPhone;
    case 7: return c.mobilePhone;
    case 8: return c.email;
    default: return {};
    }
}

std::string ContactText(const ReperageResult& e, int id)
{
    const ContactRecord& c = *e.contact;
    // The entry's officeAddress flag picks the block that supplies the phone, fax, street, post
    // code and town; the title, company, mobile and e-mail come from the record itself.
    const ContactAddress* block = e.officeAddress ? &c.office : &c.home;
    switch (id) {
    case 0: return FormatDistanceKm(e.distance);
    case 1: return c.title;
    case 2: return c.company;
    case 3: return block->phone;
    case 4: return block->fax;
    case 5: return c.mobile;
    case 6: return c.email;
    case 7: return block->street;
    case 8: return block->postCode;
    case 9: return block->town;
    default: return {};
    }
}

std::string CompanyText(const ReperageResult& e, int id)
{
    const ContactBaseRecord& c = *e.company;
    switch (id) {
    case 0: return FormatDistanceKm(e.distance);
    // A non-empty trade name is appended after the name, as "name - trade name".
    case 1: return *c.tradeName ? std::string(c.name) + " - " + c.tradeName : std::string(c.name);
    case 2: return c.manager;
    case 3: return c.phone;
    case 4: return c.fax;
    case 5: return c.mobile;
    case 6: return c.email;
    case 7: return c.staff;
    case 8: return c.capital;
    case 9: return c.turnover;
    case 10: return c.nafCode;
    case 11: return c.address;
    case 12: return c.postCode;
    case 13: return c.town;
    default: return {};
    }
}

} // namespace

const std::vector<ReperageColumnDef>& ResultColumns(int source)
{
    switch (source) {
    case kReperageClients: return kClientColumns;
    case kReperageContacts: return kContactColumns;
    case kReperageCompanies: return kCompanyColumns;
    default: return kNoColumns;
    }
}

// The result tables have no extra columns, so the fixed count is the table size: 9, 10 or 14, and
// 0 for an unknown source.
int FixedResultColumnCount(int source) { return static_cast<int>(ResultColumns(source).size()); }

// The source and the record pointer must agree. An entry without its record for that source gets
// empty text for every column.
std::string ResultColumnText(const ReperageResult& e, int source, int id)
{
    if (source == kReperageClients && e.client)
        return ClientText(*e.client, id, e.distance);
    if (source == kReperageContacts && e.contact)
        return ContactText(e, id);
    if (source == kReperageCompanies && e.company)
        return CompanyText(e, id);
    return {};
}

std::string StatisticColumnText(const ReperageResult& e, const CSalesFolder* folder, int column)
{
    // A missing folder, a missing client or a missing value all show as an empty cell.
    const char* value = folder && e.client ? folder->GetExtraValue(*e.client, column) : nullptr;
    return value ? value : "";
}

const std::vector<ReperageColumnDef>& ClientListColumns() { return kClientListColumns; }

std::string ClientListText(const SalesClientRecord& c, int field)
{
    switch (field) {
    case 0: return c.name;
    case 1: return c.postCode;
    case 2: return c.town;
    case 3: return c.country;
    case 4: return c.address;
    case 5: return c.fixedPhone;
    case 6: return c.mobilePhone;
    case 7: return c.email;
    default: return {};
    }
}

// Example: order {0,1,2} at position 2 with delta +1 fails because position 3 is out of range. A
// delta of 0 fails too, so true always means the order changed.
bool MoveColumn(std::vector<int>& order, int position, int delta)
{
    const int other = position + delta;
    const int n = static_cast<int>(order.size());
    if (position < 0 || position >= n || other < 0 || other >= n || delta == 0)
        return false;
    std::swap(order[static_cast<std::size_t>(position)], order[static_cast<std::size_t>(other)]);
    return true;
}

// Example: a contact at level 2 with status 0 is shown as a town, giving 8 + 4 = 12. A level
// outside 0..7 falls back to 0.
int ResultImageIndex(int source, int level, int status, bool centreClientRow)
{
    // The centre client's own row keeps image 7 whatever its level.
    if (source == kReperageClients && centreClientRow)
        return 7;
    if (level <= 3 && status == 0)
        level = 4;
    if (level < 0 || level > 7)
        level = 0;
    const int base = source == kReperageContacts ? 8 : source == kReperageCompanies ? 16 : 0;
    return base + level;
}
