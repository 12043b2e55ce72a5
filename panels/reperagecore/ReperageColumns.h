#pragma once
// The columns of the Repérage lists: the criteria page's client list and
// the results list per source, their headings, widths and cell texts, and
// the moves of a column one place left or right.
#include <string>
#include <vector>

struct ReperageResult;
struct SalesClientRecord;
class CSalesFolder;

struct ReperageColumnDef {
    const char* heading;
    int width;
};

// The fixed columns of a results list of the source (9 clients, 10
// contacts, 14 companies); empty for any other source.
const std::vector<ReperageColumnDef>& ResultColumns(int source);
int FixedResultColumnCount(int source);

// The text of column id of an entry of the source; statistic columns of a
// client set are asked by StatisticColumnText.
std::string ResultColumnText(const ReperageResult& entry, int source, int id);
std::string StatisticColumnText(const ReperageResult& entry, const CSalesFolder* folder, int column);

// The eight fixed columns of the criteria page's client list.
const std::vector<ReperageColumnDef>& ClientListColumns();
std::string ClientListText(const SalesClientRecord& client, int field);

// Swaps the id at position with its neighbour (delta -1 left, +1 right);
// false and nothing changed when either position is outside the order.
bool MoveColumn(std::vector<int>& order, int position, int delta);

// The list's image of an entry: its level (a level of 3 or below with
// status 0 counts as town level 4) plus 0 for a client, 8 for a contact and
// 16 for a company; the centre client's row shows 7.
int ResultImageIndex(int source, int level, int status, bool centreClientRow);
