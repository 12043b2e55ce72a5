// The queries of an open folder: clients by code through the code index,
// label rows by code, and the located position and areas of a client.
#include <algorithm>

#include "sources/salesfolder/SalesFolder.h"

namespace {

// Scans rows in their stored order and returns the first whose code equals code, so with a
// repeated code the earlier row wins; nullptr when none matches or rows is empty.
const SalesCodeEntry* FindEntry(const std::vector<SalesCodeEntry>& rows, const SalesCode& code)
{
    for (const SalesCodeEntry& row : rows)
        if (row.code == code)
            return &row;
    return nullptr;
}

} // namespace

// A plain binary search of the code index: a code below the first entry or
// above the last finds nothing.
SalesClientRecord* CSalesFolder::FindClient(const SalesCode& code, int& row)
{
    // m_codeIndex holds row numbers of m_clients ordered by client code; lower_bound stops at the
    // first entry whose client's code is not below code.
    const auto it = std::lower_bound(m_codeIndex.begin(), m_codeIndex.end(), code, [&](int32_t r, const SalesCode& c) {
        return CompareSalesCodes(m_clients[static_cast<std::size_t>(r)].clientCode, c) < 0;
    });
    // lower_bound may stop on a larger code, so equality is checked. row is written only on
    // success and otherwise keeps the caller's value.
    if (it == m_codeIndex.end() || m_clients[static_cast<std::size_t>(*it)].clientCode != code)
        return nullptr;
    row = *it;
    return &m_clients[static_cast<std::size_t>(*it)];
}

SalesClientRecord* CSalesFolder::FindClientByCode(const SalesCode& code)
{
    int row = 0;
    return FindClient(code, row);
}

const SalesCodeEntry* CSalesFolder::FindSalesRep(const SalesCode& code) const
{
    return FindEntry(m_salesReps, code);
}

const SalesCodeEntry* CSalesFolder::FindActionCode(const SalesCode& code) const
{
    return FindEntry(m_actionCodes, code);
}

const SalesCodeEntry* CSalesFolder::FindClassification(const SalesCode& code) const
{
    return FindEntry(m_classifications, code);
}

int CSalesFolder::GetClientLocation(int row, int& status, float& x, float& y) const
{
    x = 0;
    y = 0;
    // x and y are zeroed before this check, but status keeps the caller's value when the row is
    // out of range.
    if (row < 0 || row >= GetClientCount())
        return 0;
    const std::size_t r = static_cast<std::size_t>(row);
    status = m_statuses[r];
    if (!m_countries[r])
        return 0;
    x = m_x[r];
    y = m_y[r];
    // A precision of 4 or more comes from locating the address and is returned as it is; below
    // that the result is how deep the known areas go.
    if (m_precision[r] >= 4)
        return m_precision[r];
    return AreaLevel(r);
}

int CSalesFolder::AreaLevel(std::size_t r) const
{
    // A level counts only when every level above it is known: region 7, departement -1 and town 12
    // give 2.
    if (m_regionIds[r] == -1)
        return 1;
    if (m_departementIds[r] == -1)
        return 2;
    return m_townIds[r] == -1 ? 3 : 4;
}

int CSalesFolder::GetClientLocationOf(const SalesClientRecord* client, int& status, float& x, float& y) const
{
    // A null client becomes row -1, which fails the range check, so the call returns 0.
    return GetClientLocation(client ? RowOf(client) : -1, status, x, y);
}

bool CSalesFolder::GetClientAreas(int row, CMapCountry*& country, int32_t (&ids)[3]) const
{
    if (row < 0 || row >= GetClientCount())
        return false;
    const std::size_t r = static_cast<std::size_t>(row);
    country = nullptr;
    ids[0] = ids[1] = ids[2] = -1;
    if (!m_countries[r])
        return true;
    country = m_countries[r];
    const int32_t found[3] = {m_regionIds[r], m_departementIds[r], m_townIds[r]};
    // Copying stops at the first unknown level, so a town under an unknown departement is not
    // reported, as in AreaLevel.
    for (int i = 0; i < 3 && found[i] != -1; ++i)
        ids[i] = found[i];
    return true;
}

bool CSalesFolder::GetClientAreasOf(const SalesClientRecord* client, CMapCountry*& country, int32_t (&ids)[3]) const
{
    return GetClientAreas(client ? RowOf(client) : -1, country, ids);
}

bool CSalesFolder::GetClientAreasByCode(const SalesCode& code, CMapCountry*& country, int32_t (&ids)[3],
                                        SalesClientRecord*& client)
{
    int row = -1;
    client = FindClient(code, row);
    // A code with no client still returns true, with client null and country and ids untouched, so
    // callers must test client.
    if (!client)
        return true;
    return GetClientAreas(row, country, ids);
}
