#include "sources/salesfolder/SalesFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

#include "mapengine/foundation/ApplyOrder.h"
#include "platform/memory/FreedMemory.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileMessages.h"
#include "sources/salesfolder/SalesFolderFiles.h"
#include "sources/salesfolder/SalesFolderReading.h"
#include "sources/salesfolder/SalesTableCodec.h"

using tvplatform::ReleaseWithPages;

namespace {

// Why a table's bytes are no table of its kind, empty when they are one.
std::string TableProblem(std::string_view bytes, SalesTable table)
{
    if (bytes.empty())
        return "il est vide";
    if (bytes.size() < static_cast<std::size_t>(kSalesTagSize))
        return "il s'arr\xEAte dans son en-t\xEAte (" + std::to_string(bytes.size()) + " octets sur " +
               std::to_string(kSalesTagSize) + ")";
    if (SalesTableVersion(bytes, table) == 0)
        return std::string("son en-t\xEAte n'est pas celui d'une table ") + SalesTableAt(table).fileName +
               " (\"" + SalesTableAt(table).tagStem + "1\" \xE0 \"" + SalesTableAt(table).tagStem + "4\")";
    return {};
}

// Sorts rows with a three-way comparator; equal rows keep their order.
template <class T, class Compare>
void SortRows(std::vector<T>& rows, Compare compare)
{
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return compare(rows[a], rows[b]) < 0; });
    ApplyOrder(rows, order);
}

bool EndsWithCsv(const std::string& path)
{
    return path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".csv");
}

// What one record of each table is, singular and plural, in table order.
const char* const kRecordNouns[kSalesTableCount][2] = {
    {"type de client", "types de client"}, {"client", "clients"}, {"commercial", "commerciaux"},
    {"vente", "ventes"}, {"type d'action", "types d'action"}, {"action", "actions"},
};

// What a table file cut inside a record says: its name and the records read.
std::string CutTableMessage(SalesTable table, std::size_t count)
{
    const char* const* nouns = kRecordNouns[static_cast<int>(table)];
    return std::string("Le fichier ") + SalesTableAt(table).fileName +
           " est incomplet : il s'arr\xEAte au milieu d'une fiche. Seules les fiches compl\xE8tes ont \xE9t\xE9 "
           "lues : " + std::to_string(count) + " " + nouns[count > 1 ? 1 : 0] + ".";
}

} // namespace

void SortLabelRows(std::vector<SalesCodeEntry>& rows)
{
    SortRows(rows, CompareLabels);
}

namespace {

// By date, equal dates in their order. Each row's key is its date (in the
// order of signed values) above its row number: plain integers sorted, not
// rows of 48 bytes compared two by two, which took most of a second for two
// million sales, with the same result as a stable sort.
template <class T>
void SortRowsByDate(std::vector<T>& rows)
{
    std::vector<uint64_t> keys(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        keys[i] = static_cast<uint64_t>(static_cast<uint32_t>(rows[i].date) ^ 0x80000000u) << 32 | i;
    std::sort(keys.begin(), keys.end());
    std::vector<uint32_t> order(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        order[i] = static_cast<uint32_t>(keys[i]);
    // The keys and the order (tens of megabytes) go back to the system
    // whole as they are freed.
    ReleaseWithPages(keys);
    ApplyOrder(rows, order);
    ReleaseWithPages(order);
}

} // namespace

void SortByDate(std::vector<SaleRecord>& rows)
{
    SortRowsByDate(rows);
}

void SortByDate(std::vector<ActionRecord>& rows)
{
    SortRowsByDate(rows);
}

ILocatingUi& CSalesFolder::Ui() const
{
    return m_services.ui ? *m_services.ui : NullLocatingUi();
}

void CSalesFolder::Say(const std::string& text) const
{
    if (CMessageSink* sink = Messages())
        sink->ShowMessage(text);
}

bool CSalesFolder::Open(const char* path, const char* title, bool& aborted)
{
    Close();
    m_failure.clear();
    aborted = false;
    const std::string where = path ? path : "";
    const std::string name = title ? title : "";
    // Never the current folder by default; a set is named by one of its files.
    if (where.empty() || (name.empty() && !EndsWithCsv(where)))
        return false;
    CSalesReading reading;
    bool opened = false;
    {
        // One progress window for the reading and the locating pass.
        CLocatingPassLock pass(Ui(), LocatingMode::Clients);
        m_reading = &reading;
        bool read = false;
        try {
            read = m_services.readOnCallingThread
                       ? ReadFolder(where, name)
                       : ReadWhilePumping(Ui(), reading, [&] { return ReadFolder(where, name); });
        } catch (...) {
            m_reading = nullptr;
            throw;
        }
        m_reading = nullptr;
        opened = LocateAfterReading(read, reading, aborted);
    }
    // What the files after the clients said, once the pass is over.
    if (!aborted)
        for (const std::string& text : reading.TakeAfterClients())
            Say(text);
    if (!opened) {
        Close();
        return false;
    }
    m_open = true;
    return true;
}

bool CSalesFolder::LocateAfterReading(bool read, CSalesReading& reading, bool& aborted)
{
    for (const std::string& text : reading.TakeBeforeClients())
        Say(text);
    if (reading.IsCancelled() || Ui().IsCancelled()) {
        // As a cancelled pass: the folder is not opened at the next start.
        aborted = true;
        ClearLastFolderSettings();
        return false;
    }
    // A folder whose later tables failed is not opened: its clients are
    // not worth a pass.
    if (!read)
        return false;
    if (!m_clientsRead) // a set without clients
        return true;
    m_inPass = true;
    const int status = LocateClients(kSalesDeepestLevel, true);
    m_inPass = false;
    if (status == -1) {
        aborted = true;
        return false;
    }
    return true;
}

bool CSalesFolder::ReadFolder(const std::string& path, const std::string& title)
{
    m_clientsRead = false;
    bool read = false;
    if (title.empty()) {
        read = ReadCsvSet(path);
    } else {
        m_title = title;
        read = ReadTables(path);
    }
    if (read && !ReadingStopped())
        IndexSaleClients();
    return read;
}

void CSalesFolder::IndexSaleClients()
{
    // Two million look-ups take most of a second: "Annuler" is heard
    // between every 65,536 of them (the open then fails, rows unused).
    constexpr std::size_t kStoppableEvery = 65536;
    m_saleClientRows.resize(m_sales.size());
    for (std::size_t i = 0; i < m_sales.size(); ++i) {
        if (i % kStoppableEvery == 0 && ReadingStopped())
            return;
        int row = -1;
        m_saleClientRows[i] = FindClient(m_sales[i].clientCode, row) ? row : -1;
    }
}

int CSalesFolder::ClientRowOfSale(std::size_t i)
{
    if (i >= m_sales.size())
        return -1;
    if (m_saleClientRows.size() == m_sales.size())
        return m_saleClientRows[i];
    int row = -1;
    return FindClient(m_sales[i].clientCode, row) ? row : -1;
}

bool CSalesFolder::ReadTables(const std::string& folder)
{
    constexpr int kSteps = kSalesTableCount;
    bool (CSalesFolder::*const readers[kSteps])(const std::string&) = {
        &CSalesFolder::ReadClassifications, &CSalesFolder::ReadClients,     &CSalesFolder::ReadSalesReps,
        &CSalesFolder::ReadSales,           &CSalesFolder::ReadActionCodes, &CSalesFolder::ReadActions};
    for (int step = 0; step < kSteps; ++step) {
        ReadingStep(step, kSteps);
        if (ReadingStopped() || !(this->*readers[step])(folder))
            return false;
    }
    return true;
}

bool CSalesFolder::ReadingStopped() const
{
    return m_reading && m_reading->IsCancelled();
}

void CSalesFolder::ReadingStep(int step, int steps) const
{
    if (m_reading)
        m_reading->SetStep(step, steps);
}

void CSalesFolder::ReadingWithin(std::size_t done, std::size_t total) const
{
    if (m_reading)
        m_reading->SetWithin(done, total);
}

std::function<bool(std::size_t, std::size_t)> CSalesFolder::FirstPass() const
{
    return [this](std::size_t done, std::size_t total) {
        ReadingWithin(done, 2 * total);
        return !ReadingStopped();
    };
}

std::function<bool(std::size_t, std::size_t)> CSalesFolder::SecondPass() const
{
    return [this](std::size_t done, std::size_t total) {
        ReadingWithin(total + done, 2 * total);
        return !ReadingStopped();
    };
}

CMessageSink* CSalesFolder::Messages() const
{
    return m_reading ? m_reading : Ui().Messages();
}

// The tables are emptied with their room, whose pages go back to the system:
// clear() keeps the room (two million sales are a hundred megabytes), and so
// does assigning {}; a table freed inside the heap kept its pages.
void CSalesFolder::Close()
{
    Touch();
    m_open = false;
    m_incomplete = false;
    m_title.clear();
    FreeClients();
    ReleaseWithPages(m_classifications);
    ReleaseWithPages(m_salesReps);
    ReleaseWithPages(m_sales);
    ReleaseWithPages(m_actionCodes);
    ReleaseWithPages(m_actions);
    std::fill(std::begin(m_counts), std::end(m_counts), 0);
}

void CSalesFolder::FreeClients()
{
    Touch();
    ReleaseWithPages(m_saleClientRows);
    ReleaseWithPages(m_clients);
    ReleaseWithPages(m_codeIndex);
    m_extraCount = 0;
    m_extraWidth = 0;
    ReleaseWithPages(m_extraNames);
    ReleaseWithPages(m_extraValues);
    ReleaseWithPages(m_x);
    ReleaseWithPages(m_y);
    ReleaseWithPages(m_precision);
    ReleaseWithPages(m_regionIds);
    ReleaseWithPages(m_departementIds);
    ReleaseWithPages(m_townIds);
    ReleaseWithPages(m_statuses);
    ReleaseWithPages(m_countries);
}

// A table file read whole and decoded; one cut short keeps its whole records
// and the user is told how many were read, as the rest is lost.
template <class Record, class Decode>
bool CSalesFolder::ReadTable(const std::string& folder, SalesTable table, std::vector<Record>& rows, Decode decode)
{
    rows.clear();
    const std::string path = FindEntryNoCase(folder, SalesTableAt(table).fileName);
    std::string bytes;
    if (!tvsettings::ReadRegularFile(path, bytes)) {
        m_failure = FileReadFailedText(path, errno);
        return false;
    }
    if (const std::string problem = TableProblem(bytes, table); !problem.empty()) {
        m_failure = FileReadFailedText(path, problem);
        return false;
    }
    // "Annuler" is heard between the steps of a large table.
    const bool decoded = !ReadingStopped() && decode(bytes, rows) && !ReadingStopped();
    if (decoded && SalesTableIsCut(bytes, table))
        Say(CutTableMessage(table, rows.size()));
    // The file's copy goes back to the system whole, not kept as free room.
    ReleaseWithPages(bytes);
    return decoded;
}

bool CSalesFolder::ReadLabelTable(const std::string& folder, SalesTable table, std::vector<SalesCodeEntry>& rows)
{
    const auto decode = [table](std::string_view bytes, std::vector<SalesCodeEntry>& out) {
        return DecodeCodeEntries(bytes, table, out);
    };
    if (!ReadTable(folder, table, rows, decode))
        return false;
    SortLabelRows(rows);
    return true;
}

bool CSalesFolder::ReadClassifications(const std::string& folder)
{
    return ReadLabelTable(folder, SalesTable::Classifications, m_classifications);
}

bool CSalesFolder::ReadSalesReps(const std::string& folder)
{
    return ReadLabelTable(folder, SalesTable::SalesReps, m_salesReps);
}

bool CSalesFolder::ReadActionCodes(const std::string& folder)
{
    return ReadLabelTable(folder, SalesTable::ActionCodes, m_actionCodes);
}

bool CSalesFolder::ReadSales(const std::string& folder)
{
    m_saleClientRows.clear();
    if (!ReadTable(folder, SalesTable::Sales, m_sales, DecodeSales))
        return false;
    SortByDate(m_sales);
    return true;
}

bool CSalesFolder::ReadActions(const std::string& folder)
{
    Touch();
    if (!ReadTable(folder, SalesTable::Actions, m_actions, DecodeActions))
        return false;
    SortByDate(m_actions);
    return true;
}

// A code given to several clients fails the table, as it fails a
// "Client.csv": sales go to a client by its code.
bool CSalesFolder::ReadClients(const std::string& folder)
{
    FreeClients();
    if (!ReadTable(folder, SalesTable::Clients, m_clients, DecodeClients))
        return false;
    if (const RepeatedClientCode repeated = FindRepeatedClientCode(m_clients); repeated.count) {
        std::vector<std::size_t> records;
        for (std::size_t row : repeated.rows)
            records.push_back(row + 1);
        std::string reason = "le code client " + repeated.code + " y est donn\xE9 \xE0 plusieurs clients (fiches " +
                             NumberList(records) + ")";
        if (repeated.count > 1)
            reason += ", et " + std::to_string(repeated.count - 1) +
                      (repeated.count == 2 ? " autre code aussi" : " autres codes aussi");
        m_failure = FileReadFailedText(FindEntryNoCase(folder, SalesTableAt(SalesTable::Clients).fileName),
                                       reason + " ; chaque client doit avoir un code qui soit le sien");
        m_clients.clear();
        return false;
    }
    IndexClients();
    return true;
}

void CSalesFolder::IndexClients()
{
    const std::size_t n = m_clients.size();
    m_x.assign(n, 0.f);
    m_y.assign(n, 0.f);
    m_precision.assign(n, 0);
    m_regionIds.assign(n, -1);
    m_departementIds.assign(n, -1);
    m_townIds.assign(n, -1);
    m_statuses.assign(n, 0);
    m_countries.assign(n, nullptr);
    SortAndIndexClients();
    m_clientsRead = true;
    if (m_reading)
        m_reading->MarkClientsRead();
}

void CSalesFolder::SortAndIndexClients()
{
    Touch();
    SortRows(m_clients, [](const SalesClientRecord& a, const SalesClientRecord& b) {
        return CompareSalesCodes(a.clientCode, b.clientCode);
    });
    for (std::size_t i = 0; i < m_clients.size(); ++i)
        m_clients[i].workIndex = static_cast<int32_t>(i);
    SortRows(m_clients, CompareClientNames);
    m_codeIndex.assign(m_clients.size(), 0);
    for (std::size_t row = 0; row < m_clients.size(); ++row)
        m_codeIndex[static_cast<std::size_t>(m_clients[row].workIndex)] = static_cast<int32_t>(row);
}

SalesClientRecord* CSalesFolder::GetClient(int row)
{
    return row >= 0 && row < GetClientCount() ? &m_clients[static_cast<std::size_t>(row)] : nullptr;
}

int CSalesFolder::RowOf(const SalesClientRecord* client) const
{
    if (!client || m_clients.empty() || client < m_clients.data() || client >= m_clients.data() + m_clients.size())
        return -1;
    return static_cast<int>(client - m_clients.data());
}

const char* CSalesFolder::GetExtraColumnName(int i) const
{
    return i >= 0 && i < m_extraCount ? &m_extraNames[static_cast<std::size_t>(i) * kExtraNameSize] : nullptr;
}

const char* CSalesFolder::GetExtraValue(const SalesClientRecord& client, int i) const
{
    if (!client.statisticRow || i < 0 || i >= m_extraCount)
        return nullptr;
    if (i >= m_extraWidth)
        return ""; // past the last column any line of the file reached
    return client.statisticRow + static_cast<std::size_t>(i) * kExtraValueSize;
}

int CSalesFolder::GetPrecisionLevel(int row) const
{
    return row >= 0 && row < GetClientCount() ? m_precision[static_cast<std::size_t>(row)] : 0;
}

int CSalesFolder::GetStatus(int row) const
{
    return row >= 0 && row < GetClientCount() ? m_statuses[static_cast<std::size_t>(row)] : 0;
}
