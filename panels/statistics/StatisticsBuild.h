#pragma once
// The two statistics of an open sales folder, without their pages: the
// clients of a category counted per area, and the sales of a period (all, or
// one salesman's) summed per area. Both leave the area statistic reset and
// list nothing without a folder.
#include <string>
#include <vector>

#include "panels/statistics/StatPeriod.h"
#include "sources/salesfolder/SalesRecords.h"

class CAreaStatistics;
class CSalesFolder;

// The chosen client category: all clients, or those of one code.
struct ClientStatsChoice {
    bool all = true;
    SalesCode category;
    std::string label; // the category's label, for the subtitle
};

// Empties listed; resets the statistic; counts each client of the choice 1
// (DOM-TOM, International or its areas) and lists it in folder order; writes
// the title, unit and subtitle. Returns the number of listed clients.
int BuildClientStatistics(CSalesFolder* folder, CAreaStatistics* stats, const ClientStatsChoice& choice,
                          std::vector<SalesClientRecord*>& listed);

// The chosen sales: object 0 every sale, 1 one salesman's.
struct SalesStatsChoice {
    StatPeriod period;
    int object = 0;
    SalesCode salesman;        // cleared when none is chosen
    std::string salesmanLabel; // for the title of object 1
};

// A sale's value in euros: its amount over its exchange rate, 0 counting as 1.
inline double SaleValue(const SaleRecord& s)
{
    return s.amount / (s.exchangeRate == 0 ? 1.0 : s.exchangeRate);
}

// Empties listed; resets the statistic and every client's period total; adds
// each sale of the period (and of the salesman) whose client the folder
// knows, in date order. Returns the number of listed sales.
int BuildSalesStatistics(CSalesFolder* folder, CAreaStatistics* stats, const SalesStatsChoice& choice,
                         std::vector<const SaleRecord*>& listed);

// The label tables' lookups the pages make: the first entry of that label.
const SalesCodeEntry* FindEntryByLabel(const std::vector<SalesCodeEntry>& table, const std::string& label);
