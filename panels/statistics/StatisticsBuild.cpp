/*
 * Fills a CAreaStatistics from an open sales folder for the two statistics pages, collecting the
 * counted clients or sales in the caller's list. Each build first empties the list and resets the
 * statistic through StartRebuild. It then adds one value per item to DOM-TOM, International or the
 * item's country areas, in that order of precedence, and finally writes the title, unit and
 * subtitle. The sales build resolves each client's place once up front and binary-searches the
 * date-sorted sales for the period. It stores every client's compensated period total back in the
 * client's record.
 */
#include "panels/statistics/StatisticsBuild.h"

#include <algorithm>
#include <cstdio>

#include "mapengine/foundation/CompensatedSum.h"
#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/stats/AreaStatistics.h"
#include "sources/salesfolder/SalesFolder.h"

namespace {

void SetText(char (&out)[CAreaStatistics::kTextSize], const std::string& text)
{
    // snprintf cuts a longer text to kTextSize - 1 characters and always terminates it.
    std::snprintf(out, sizeof out, "%s", text.c_str());
}

// DOM-TOM, International, or the client's country and areas.
void AddClientValue(CAreaStatistics& stats, const SalesClientRecord& client, const CMapCountry* country,
                    const int32_t (&ids)[3], double value)
{
    // A client flagged both overseas and of unknown country counts as DOM-TOM.
    if (client.overseas)
        stats.AddDomTomValue(value);
    else if (client.unknownCountry)
        stats.AddInternationalValue(value);
    else
        stats.AddValue(country, ids, value);
}

// Where a client's values go, taken once per client: the sales of a
// folder visit their clients in date order, and reading each client's
// record (hundreds of bytes) again for each of two million sales is most
// of the cost.
struct ClientPlace {
    CMapCountry* country = nullptr;
    int32_t ids[3] = {-1, -1, -1};
    bool overseas = false;
    bool unknownCountry = false;
};

std::vector<ClientPlace> PlacesOfClients(CSalesFolder& folder)
{
    // Indexed by client row, the same index that ClientRowOfSale returns and that the totals
    // vector uses.
    std::vector<ClientPlace> places(static_cast<std::size_t>(folder.GetClientCount()));
    for (int row = 0; row < folder.GetClientCount(); ++row) {
        ClientPlace& p = places[static_cast<std::size_t>(row)];
        const SalesClientRecord& client = *folder.GetClient(row);
        p.overseas = client.overseas != 0;
        p.unknownCountry = client.unknownCountry != 0;
        folder.GetClientAreas(row, p.country, p.ids);
    }
    return places;
}

void AddPlaceValue(CAreaStatistics& stats, const ClientPlace& place, double value)
{
    // Same precedence as AddClientValue: overseas first, then unknown country, then the stored
    // areas.
    if (place.overseas)
        stats.AddDomTomValue(value);
    else if (place.unknownCountry)
        stats.AddInternationalValue(value);
    else
        stats.AddValue(place.country, place.ids, value);
}

// The start of every rebuild: nothing listed, the statistic reset; false
// when there is nothing to count.
template <class T>
bool StartRebuild(CSalesFolder* folder, CAreaStatistics* stats, std::vector<T>& listed)
{
    listed.clear();
    // The statistic is reset and the list emptied even without a folder, so a page is never left
    // with the previous build.
    if (stats)
        stats->Reset();
    return stats && folder;
}

std::string Thousands(double v)
{
    std::string s;
    FormatThousands(v, s);
    return s;
}

} // namespace

const SalesCodeEntry* FindEntryByLabel(const std::vector<SalesCodeEntry>& table, const std::string& label)
{
    // Tables are searched in order, and the first exact match wins; nullptr when none matches.
    for (const SalesCodeEntry& e : table)
        if (label == e.label)
            return &e;
    return nullptr;
}

int BuildClientStatistics(CSalesFolder* folder, CAreaStatistics* stats, const ClientStatsChoice& choice,
                          std::vector<SalesClientRecord*>& listed)
{
    if (!StartRebuild(folder, stats, listed))
        return 0;
    for (int i = 0; i < folder->GetClientCount(); ++i) {
        SalesClientRecord* c = folder->GetClient(i);
        // With choice.all every client is listed; otherwise only the clients whose classification
        // code equals the category are listed.
        if (!choice.all && c->classificationCode != choice.category)
            continue;
        listed.push_back(c);
        CMapCountry* country = nullptr;
        int32_t ids[3];
        folder->GetClientAreasOf(c, country, ids);
        // Each client adds 1.0, so the statistic's sums are client counts.
        AddClientValue(*stats, *c, country, ids, 1.0);
    }
    SetText(stats->title, "R\xE9partition des " + Thousands(stats->grandTotal) + " clients");
    SetText(stats->unit, "clients");
    // Without a category filter the subtitle is empty.
    SetText(stats->subtitle, choice.all ? std::string() : "Cat\xE9gorie : " + choice.label);
    return static_cast<int>(listed.size());
}

int BuildSalesStatistics(CSalesFolder* folder, CAreaStatistics* stats, const SalesStatsChoice& choice,
                         std::vector<const SaleRecord*>& listed)
{
    if (!StartRebuild(folder, stats, listed))
        return 0;
    // Each client's total, compensated: one client may have millions of sales.
    std::vector<CCompensatedSum> totals(static_cast<std::size_t>(folder->GetClientCount()));
    // Computed before the loop so that each sale costs a vector lookup instead of a client record
    // read.
    const std::vector<ClientPlace> places = PlacesOfClients(*folder);

    int64_t start = 0, end = 0;
    CountingBounds(choice.period, start, end);
    // The sales are sorted by date: only those of the period are visited.
    const std::vector<SaleRecord>& sales = folder->Sales();
    // first is the first sale dated at or after start, and last the first dated at or after end,
    // so the range is start <= date < end. Example: with start 1000, end 2000 and dates 900, 1000,
    // 1999, 2000, only the sales at 1000 and 1999 are visited.
    auto first = std::lower_bound(sales.begin(), sales.end(), start,
                                  [](const SaleRecord& s, int64_t t) { return s.date < t; });
    auto last = std::lower_bound(first, sales.end(), end, [](const SaleRecord& s, int64_t t) { return s.date < t; });
    // The period's size bounds the list; the salesman filter can only shorten it.
    listed.reserve(static_cast<std::size_t>(last - first));
    for (auto it = first; it != last; ++it) {
        const SaleRecord& sale = *it;
        if (choice.object == 1 && sale.salesRepCode != choice.salesman)
            continue;
        // The row is looked up by the sale's index in the whole sales vector, not its index within
        // the period range.
        const int row = folder->ClientRowOfSale(static_cast<std::size_t>(it - sales.begin()));
        // A sale whose client row is outside the folder is neither summed nor listed.
        if (row < 0 || row >= folder->GetClientCount())
            continue;
        const double value = SaleValue(sale);
        totals[static_cast<std::size_t>(row)].Add(value);
        AddPlaceValue(*stats, places[static_cast<std::size_t>(row)], value);
        listed.push_back(&sale);
    }
    // Every client's salesTotal is overwritten, including clients with no sale of this choice, so
    // no total from a previous build is left behind.
    for (int i = 0; i < folder->GetClientCount(); ++i)
        folder->GetClient(i)->salesTotal = totals[static_cast<std::size_t>(i)].Value();

    const std::string title = "R\xE9partition du Chiffre d'Affaires";
    SetText(stats->title, choice.object == 1 ? title + " (" + choice.salesmanLabel + ")" : title);
    SetText(stats->unit, "euros");
    char sub[CAreaStatistics::kTextSize];
    const StatDay& a = choice.period.first;
    const StatDay& b = choice.period.last;
    // The subtitle is cut to kTextSize - 1 characters when the total and dates do not fit.
    std::snprintf(sub, sizeof sub, "%s euros du %02ld/%02ld/%04ld au %02ld/%02ld/%04ld",
                  Thousands(stats->grandTotal).c_str(), static_cast<long>(a.day), static_cast<long>(a.month),
                  static_cast<long>(a.year), static_cast<long>(b.day), static_cast<long>(b.month),
                  static_cast<long>(b.year));
    SetText(stats->subtitle, sub);
    return static_cast<int>(listed.size());
}
