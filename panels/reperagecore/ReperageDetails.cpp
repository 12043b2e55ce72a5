/*
 * Builds the detail texts of one result entry from its client, contact or company record. It also
 * derives which criteria controls and results-page buttons are enabled from plain state structs,
 * with no window involved.
 */
#include "panels/reperagecore/ReperageDetails.h"
#include "panels/reperage/ReperageResult.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/salesfolder/SalesRecords.h"

namespace {

// Adds the separator and the extra part only when that part is non-null and non-empty: ("A", " -
// ", "") stays "A", while ("A", " - ", "B") gives "A - B".
std::string JoinNonEmpty(std::string text, const char* separator, const char* more)
{
    if (more && *more)
        text += std::string(separator) + more;
    return text;
}

void FillClient(const SalesClientRecord& c, ReperageDetails& d)
{
    d.name = c.name;
    d.phone = c.fixedPhone;
    d.mobile = c.mobilePhone;
    d.email = c.email;
    d.street = c.address;
    d.postCode = c.postCode;
    d.town = TownWithCountry(c.town, c.country);
}

void FillContact(const ReperageResult& e, ReperageDetails& d)
{
    const ContactRecord& c = *e.contact;
    // The entry's office flag picks which address block supplies phone, fax and address; mobile
    // and email come from the contact itself.
    const ContactAddress& block = e.officeAddress ? c.office : c.home;
    d.name = FormatContactLabel(c, !e.officeAddress);
    d.phone = block.phone;
    d.fax = block.fax;
    d.street = block.street;
    d.postCode = block.postCode;
    d.town = TownWithCountry(block.town, block.country);
    d.mobile = c.mobile;
    d.email = c.email;
}

void FillCompany(const ContactBaseRecord& c, ReperageDetails& d)
{
    // The legal form and its space come first only when the form is non-empty; then the trade name
    // and SIRET are each appended only when present.
    d.name = *c.legalForm ? std::string(c.legalForm) + " " : std::string();
    d.name = JoinNonEmpty(JoinNonEmpty(d.name + c.name, " - ", c.tradeName), " - ", c.siret);
    d.phone = c.phone;
    d.fax = c.fax;
    d.street = JoinNonEmpty(JoinNonEmpty(c.address, " - ", c.addressComplement), " - ", c.postBox);
    d.postCode = c.postCode;
    d.town = TownWithCountry(c.town, c.country);
    d.manager = c.manager;
    d.capital = c.capital;
    d.turnover = c.turnover;
    d.staff = c.staff;
    d.email = c.email;
    d.mobile = c.mobile;
    d.activity = std::string(c.nafCode) + " " + c.nafLabel;
}

} // namespace

// Each source needs its own record pointer, and clients also need the folder. A null entry or a
// mismatch returns empty details.
ReperageDetails BuildReperageDetails(const ReperageResult* e, int source, const CSalesFolder* folder)
{
    ReperageDetails d;
    if (!e)
        return d;
    if (source == kReperageClients && e->client && folder)
        FillClient(*e->client, d);
    else if (source == kReperageContacts && e->contact)
        FillContact(*e, d);
    else if (source == kReperageCompanies && e->company)
        FillCompany(*e->company, d);
    return d;
}

CriteriaEnables ComputeCriteriaEnables(const CriteriaState& s)
{
    CriteriaEnables e;
    const bool s2 = s.selector == kReperageClients;
    e.clientSearch = s.hasFolder && s2;
    e.period = e.clientSearch && s.hasCentreClient && s.taskTypeIndex > 0;
    // Calculate needs a defined centre plus the data of the selected source: a folder for clients,
    // a loaded base for companies.
    e.calculate = s.centreDefined && !(s.selector == kReperageClients && !s.hasFolder) &&
                  !(s.selector == kReperageCompanies && !s.hasBase);
    e.type = s.source == kReperageContacts || s.source == kReperageClients;
    e.typeList = s.source == kReperageContacts || (s.source == kReperageClients && s.hasFolder);
    e.subType = false;
    e.periodLabel = s.source == kReperageClients ? e.period : false;
    return e;
}

ResultButtons ComputeResultButtons(const ResultsState& s)
{
    ResultButtons b;
    // A set is usable only when the data of its source is still there; export needs at least one
    // entry, while clear and new need only a set.
    const bool usable = s.hasSet && s.source != kReperageNone && (s.source != kReperageClients || s.hasFolder) &&
                        (s.source != kReperageCompanies || s.hasBase);
    const bool selected = usable && s.selectedIndex >= 0;
    const bool clientOrCompany = selected && (s.source == kReperageClients || s.source == kReperageCompanies);
    b.list = usable;
    b.exportAndSend = s.hasSet && s.count > 0;
    b.clearAndNew = s.hasSet;
    b.print = usable && !s.busy;
    b.circle = usable;
    b.saveContact = clientOrCompany;
    b.companyLabels = selected && s.source == kReperageCompanies;
    // 1 when a client or company is selected, 0 for any other selection, -1 when nothing is
    // selected.
    b.saveContactShown = clientOrCompany ? 1 : selected ? 0 : -1;
    return b;
}
