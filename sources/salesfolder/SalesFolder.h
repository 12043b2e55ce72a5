#pragma once
// The open sales folder of the document: the title, the classification,
// client, salesperson, sale, action-type and action tables read from the six
// binary exchange tables or from a CSV set, the clients' code index, and per
// client its located position, precision level, administrative areas,
// town look-up status and map country.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/geocache/AddressLocator.h"
#include "sources/geocache/LocatingUi.h"
#include "sources/geocache/SourceGeneration.h"
#include "sources/salesfolder/SalesCsvText.h"
#include "sources/salesfolder/SalesRecords.h"
#include "sources/salesfolder/SalesTableCodec.h"

class CGeocoder;
class CMapCountry;
class CClientGeocodeCache;
class CSalesReading;

// What the locating pass works with. Without a geocoder no country is
// known (every client counts as of an unknown country); without a cache or
// a locator there is no street pass.
struct SalesFolderServices {
    CGeocoder* geocoder = nullptr;
    CClientGeocodeCache* cache = nullptr;
    IAddressLocator* locator = nullptr;
    ILocatingUi* ui = nullptr;  // null: NullLocatingUi()
    std::string productKey;     // whose last-folder settings a cancelled pass empties
    // The tables are read on the calling thread, not on a thread of their
    // own while the calling one dispatches the window messages: for a batch
    // run, which has no window to keep answering.
    bool readOnCallingThread = false;
};

// The deepest administrative level the clients are placed in (town).
constexpr int kSalesDeepestLevel = 4;
// Room of one extra-column name and value, and the most extra columns kept.
constexpr int kExtraNameSize = 128;
constexpr int kExtraValueSize = 32;
constexpr int kMaxExtraColumns = 1024;

class CSalesFolder {
public:
    CSalesFolder() = default;
    explicit CSalesFolder(SalesFolderServices services) : m_services(std::move(services)) {}
    ~CSalesFolder() { Close(); }
    CSalesFolder(const CSalesFolder&) = delete;
    CSalesFolder& operator=(const CSalesFolder&) = delete;

    void SetServices(SalesFolderServices services) { m_services = std::move(services); }

    // With a title: the six tables of the folder at path. With an empty
    // title: the CSV set of which path (ending with ".csv") names a file.
    // The files are read on a thread of their own while this one shows the
    // progress and dispatches the window messages (unless the services say
    // otherwise), then the clients are located. aborted is set when the user
    // cancelled the reading or the locating pass.
    bool Open(const char* path, const char* title, bool& aborted);
    void Close();
    bool IsOpen() const { return m_open; }
    // An open CSV set whose "Vente.csv" or "Action.csv" could not be read
    // whole: the folder stays open with what was read, the messages said why.
    bool IsIncomplete() const { return m_incomplete; }
    // Why the last Open of the tables failed: the table named with the
    // reason (Windows-1252), empty when it opened or a reader said it.
    const std::string& FailureText() const { return m_failure; }
    // Changes whenever the clients, their positions or the actions change.
    uint64_t GetGeneration() const { return m_generation; }

    // The locating pass: -1 when cancelled, else the town look-up status of
    // the last client handled (0 without clients).
    int LocateClients(int deepestLevel, bool streetPass);

    // Binary tables of folder (each frees its own table first). The client
    // readers sort and index the clients; Open locates them.
    bool ReadClassifications(const std::string& folder);
    bool ReadClients(const std::string& folder);
    bool ReadSalesReps(const std::string& folder);
    bool ReadSales(const std::string& folder);
    bool ReadActionCodes(const std::string& folder);
    bool ReadActions(const std::string& folder);

    // CSV set files; their messages go to the locating seam's sink.
    bool ReadTitleCsv(const std::string& path, std::string& title);
    bool ReadClientCsv(const std::string& path);
    bool ReadSaleCsv(const std::string& path);
    bool ReadActionCsv(const std::string& path);

    // Queries.
    SalesClientRecord* FindClientByCode(const SalesCode& code);
    SalesClientRecord* FindClient(const SalesCode& code, int& row);
    const SalesCodeEntry* FindSalesRep(const SalesCode& code) const;
    const SalesCodeEntry* FindActionCode(const SalesCode& code) const;
    const SalesCodeEntry* FindClassification(const SalesCode& code) const;
    int GetClientLocation(int row, int& status, float& x, float& y) const;
    int GetClientLocationOf(const SalesClientRecord* client, int& status, float& x, float& y) const;
    bool GetClientAreas(int row, CMapCountry*& country, int32_t (&ids)[3]) const;
    bool GetClientAreasOf(const SalesClientRecord* client, CMapCountry*& country, int32_t (&ids)[3]) const;
    bool GetClientAreasByCode(const SalesCode& code, CMapCountry*& country, int32_t (&ids)[3],
                              SalesClientRecord*& client);
    // The row of a client of this folder, -1 for any other pointer.
    int RowOf(const SalesClientRecord* client) const;
    // The row of the client of sale i (FindClient of its code), -1 when no
    // client has that code: worked out once when the files are read, as
    // the statistics ask it of millions of sales.
    int ClientRowOfSale(std::size_t i);

    // The tables.
    const std::string& GetTitle() const { return m_title; }
    int GetClassificationCount() const { return static_cast<int>(m_classifications.size()); }
    const std::vector<SalesCodeEntry>& Classifications() const { return m_classifications; }
    int GetClientCount() const { return static_cast<int>(m_clients.size()); }
    const std::vector<SalesClientRecord>& Clients() const { return m_clients; }
    SalesClientRecord* GetClient(int row);
    int GetSalesRepCount() const { return static_cast<int>(m_salesReps.size()); }
    const std::vector<SalesCodeEntry>& SalesReps() const { return m_salesReps; }
    int GetSaleCount() const { return static_cast<int>(m_sales.size()); }
    const std::vector<SaleRecord>& Sales() const { return m_sales; }
    int GetActionCodeCount() const { return static_cast<int>(m_actionCodes.size()); }
    const std::vector<SalesCodeEntry>& ActionCodes() const { return m_actionCodes; }
    int GetActionCount() const { return static_cast<int>(m_actions.size()); }
    const std::vector<ActionRecord>& Actions() const { return m_actions; }
    int GetExtraColumnCount() const { return m_extraCount; }
    // Name of extra column i (at most 127 characters), null out of range.
    const char* GetExtraColumnName(int i) const;
    // Value of extra column i of a client (at most 31 characters), null when
    // the client has no statistic row or i is out of range.
    const char* GetExtraValue(const SalesClientRecord& client, int i) const;
    // The precision level of the street pass of a row (0 when it did not run).
    int GetPrecisionLevel(int row) const;
    int GetStatus(int row) const;

    // The counters of the last locating pass, per level.
    const int (&LastCounts() const)[kPrecisionLevelCount] { return m_counts; }

private:
    // Every table of the folder or the set, the clients not located yet.
    bool ReadFolder(const std::string& path, const std::string& title);
    bool ReadTables(const std::string& folder);
    void IndexSaleClients();
    // The reading's messages before the clients' locating, the pass, then
    // the messages after it: in the order a reading on this thread says them.
    bool LocateAfterReading(bool read, CSalesReading& reading, bool& aborted);
    // True once the user asked the reading to stop.
    bool ReadingStopped() const;
    void ReadingStep(int step, int steps) const;
    void ReadingWithin(std::size_t done, std::size_t total) const;
    // What a CSV reader's two walks over its rows report (offset in the text):
    // the first walk is the first half of its step. False: stop reading.
    std::function<bool(std::size_t, std::size_t)> FirstPass() const;
    std::function<bool(std::size_t, std::size_t)> SecondPass() const;
    template <class Record, class Decode>
    bool ReadTable(const std::string& folder, SalesTable table, std::vector<Record>& rows, Decode decode);
    bool ReadLabelTable(const std::string& folder, SalesTable table, std::vector<SalesCodeEntry>& rows);
    bool ReadCsvSet(const std::string& path);
    // Frees the clients, the code index, the per-client arrays and the
    // extra columns.
    void FreeClients();
    // Creates the per-client arrays, sorts and indexes the clients; the
    // locating pass may follow.
    void IndexClients();
    void SortAndIndexClients();
    void LocateOne(int row, bool streetPass, int deepestLevel);
    void CountLevel(int row, bool townFound);
    // The clients' cache written when the pass changed it.
    void SaveCache(ILocatingUi& ui);
    // 1 plus the area ids present: region, département, town, up to the first missing.
    int AreaLevel(std::size_t row) const;
    void ClearLastFolderSettings() const;
    bool LoadSetFile(const char* name, const std::string& path, CsvLines& csv);
    void CheckDateAndClient(const char* file, const char* what, std::size_t line,
                            const std::vector<std::string_view>& fields, int dateColumn, int clientColumn,
                            int32_t& date, SalesCode& client, std::vector<std::string>& said);
    ILocatingUi& Ui() const;
    // While the files are read, the reading keeps the messages.
    CMessageSink* Messages() const;
    void Say(const std::string& text) const;

    void Touch() { m_generation = NextSourceGeneration(); }

    SalesFolderServices m_services;
    CSalesReading* m_reading = nullptr; // while Open reads the files
    bool m_clientsRead = false;         // the reading reached the locating pass
    bool m_inPass = false;              // Open's pass is under way: LocateClients takes it
    uint64_t m_generation = NextSourceGeneration();
    bool m_open = false;
    bool m_incomplete = false;
    std::string m_failure;
    std::string m_title;
    std::vector<SalesCodeEntry> m_classifications;
    std::vector<SalesClientRecord> m_clients;
    int m_extraCount = 0;
    int m_extraWidth = 0; // columns held per client: up to the last one a line reaches
    std::vector<char> m_extraNames;  // m_extraCount slots of 128 bytes
    std::vector<char> m_extraValues; // per client m_extraWidth slots of 32 bytes
    std::vector<int32_t> m_codeIndex; // client rows in code order
    std::vector<SalesCodeEntry> m_salesReps;
    std::vector<SaleRecord> m_sales;
    std::vector<int32_t> m_saleClientRows; // per sale, when worked out
    std::vector<SalesCodeEntry> m_actionCodes;
    std::vector<ActionRecord> m_actions;
    // Per client row.
    std::vector<float> m_x, m_y;
    std::vector<uint8_t> m_precision;
    std::vector<int32_t> m_regionIds, m_departementIds, m_townIds;
    std::vector<uint8_t> m_statuses;
    std::vector<CMapCountry*> m_countries;
    int m_counts[kPrecisionLevelCount] = {};
    CNoonCache m_noons; // while a CSV file is read
};
