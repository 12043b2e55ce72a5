// The Repérage search with its grid indexes against the full scan, on the
// same criteria; each fixture first checks that both give the same entries.
// Arg: radius in metres. Companies: 1,000,000 spread over France's box,
// centre in Paris. Clients: 10,000 located in the dense town of the
// geocoder's measurements, 100,000 actions, task filter "Toutes" over a
// year around a client.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "panels/reperage/ReperageSearch.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/locating/GeocoderLocator.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/SalesFolderWriter.h"

namespace {

// Entries are compared position by position, so the two searches must agree on order as well as
// content. Distances must match exactly.
bool SameEntries(const ReperageResultSet& a, const ReperageResultSet& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (a.GetAt(i)->company != b.GetAt(i)->company || a.GetAt(i)->client != b.GetAt(i)->client ||
            a.GetAt(i)->distance != b.GetAt(i)->distance)
            return false;
    return true;
}

// Checks the two searches agree, then times the first.
void TimeSearch(benchmark::State& state, CReperageSearch& search, CReperageSearch& reference,
                const ReperageCriteria& c)
{
    // The timed search has already been calculated by the caller, so its results can be compared
    // before the loop. Only the timed search runs again inside it.
    reference.Calculate(c);
    if (!SameEntries(search.Results(), reference.Results())) {
        state.SkipWithError("indexed and full scan differ");
        return;
    }
    for (auto _ : state)
        search.Calculate(c);
    // The count reported is that of the last timed run.
    state.counters["found"] = search.Results().GetCount();
}

// ---- 1,000,000 companies

struct Companies {
    // dir is declared first, so it exists when base is built from its path.
    tvtest::TempDir dir;
    CContactBase base{dir.path()};
    Companies()
    {
        std::mt19937 rng(20);
        // Points fall evenly over x from -4.8 to 8.2 and y from 42.3 to 51.1, and all share level
        // 5.
        std::uniform_real_distribution<float> x(-4.8f, 8.2f), y(42.3f, 51.1f);
        std::vector<ContactBaseRecord> records(1000000);
        for (ContactBaseRecord& r : records) {
            r.x = x(rng);
            r.y = y(rng);
            r.level = 5;
        }
        base.AdoptRecords(std::move(records));
    }
};

Companies& CompanyData()
{
    // Built on first use and shared by both company benchmarks and every radius.
    static Companies data;
    return data;
}

ReperageCriteria Paris(int source, double radius)
{
    ReperageCriteria c;
    c.source = source;
    c.centreDefined = c.pointCentre = true;
    c.centreX = 2.3522f;
    c.centreY = 48.8566f;
    // The radius is given in metres and written as kilometres text: 1500 gives "1.500000".
    c.radiusText = std::to_string(radius / 1000);
    return c;
}

void CompanySearch(benchmark::State& state, bool indexed)
{
    CReperageSearch search, reference;
    search.SetContactBase(&CompanyData().base);
    search.SetUseIndex(indexed);
    reference.SetContactBase(&CompanyData().base);
    // The two searches use opposite settings. The indexed run is checked against a full scan, and
    // the full-scan run against the index.
    reference.SetUseIndex(!indexed);
    const ReperageCriteria c = Paris(kReperageCompanies, static_cast<double>(state.range(0)));
    search.Calculate(c); // builds the index once, as the first search of a base does
    TimeSearch(state, search, reference, c);
}

void BM_CompaniesIndexed(benchmark::State& state) { CompanySearch(state, true); }
void BM_CompaniesFullScan(benchmark::State& state) { CompanySearch(state, false); }
BENCHMARK(BM_CompaniesIndexed)->Arg(1500)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompaniesFullScan)->Arg(1500)->Arg(50000)->Unit(benchmark::kMicrosecond);

// ---- 10,000 clients, 100,000 actions

constexpr int kClients = 10000, kActions = 100000;
// The same sizes go to the map writer and to the addresses, so each client lies on a street of the
// generated map. Client 2 is on street 838 (15838 % 1000), and client 2500 has number 3 (1 + 2 %
// 400).
constexpr int kDenseStreets = 1000, kDensePieces = 20;

SalesFolderData ClientData()
{
    SalesFolderData d;
    // The title matches the "Mesures" passed to folder.Open.
    d.title = "Mesures";
    SalesCodeEntry type;
    SetSlotText(type.label, std::string("Visite"));
    type.code = SalesCode::FromText(std::string("VIS"));
    d.actionCodes = {type};
    for (int i = 0; i < kClients; ++i) {
        SalesClientRecord c;
        c.clientCode = SalesCode::FromText("K" + std::to_string(i));
        SetSlotText(c.name, "Client " + std::to_string(i));
        const int street = (i * 7919) % kDenseStreets, number = 1 + (i / kDenseStreets) % (20 * kDensePieces);
        SetSlotText(c.address, std::to_string(number) + " Rue " + geotest::DenseStreetName(street));
        SetSlotText(c.postCode, "21990", 5);
        SetSlotText(c.town, "Densiville", 10);
        SetSlotText(c.country, "FRANCE", 6);
        d.clients.push_back(c);
    }
    std::mt19937 rng(3);
    for (int i = 0; i < kActions; ++i) {
        ActionRecord a;
        a.date = 1230000000 + static_cast<int32_t>(rng() % 63000000); // 2008 to 2010
        // Each action goes to a random client, about ten per client.
        a.clientCode = d.clients[rng() % kClients].clientCode;
        a.actionCode = type.code;
        d.actions.push_back(a);
    }
    return d;
}

struct Clients {
    tvtest::TempDir dir;
    CAddressDatabase database;
    std::unique_ptr<CGeocoderLocator> locator;
    CClientGeocodeCache cache{dir.path()};
    CSalesFolder folder;
    // Stays false unless the map, the tables and the database are all written and opened, and the
    // folder opens holding every action.
    bool ok = false;
    Clients()
    {
        const std::string map = dir.file("map"), tables = dir.file("tables");
        if (!geotest::WriteDenseTownMap(map, kDenseStreets, kDensePieces) ||
            !WriteSalesTables(tables, ClientData(), 4) || !database.Open(map))
            return;
        locator = std::make_unique<CGeocoderLocator>(database.Geocoder());
        folder.SetServices({&database.Geocoder(), &cache, locator.get(), nullptr, ""});
        bool aborted = false;
        ok = folder.Open(tables.c_str(), "Mesures", aborted) && folder.GetActionCount() == kActions;
    }
};

Clients& ClientFixture()
{
    // Built once, the first time a client benchmark runs, then shared.
    static Clients data;
    return data;
}

void ClientSearch(benchmark::State& state, bool indexed)
{
    Clients& f = ClientFixture();
    if (!f.ok) {
        state.SkipWithError("sales folder not opened");
        return;
    }
    CReperageSearch search, reference;
    for (CReperageSearch* s : {&search, &reference}) {
        s->SetSalesFolder(&f.folder);
        s->SetGeocoder(&f.database.Geocoder());
    }
    search.SetUseIndex(indexed);
    reference.SetUseIndex(!indexed);
    ReperageCriteria c;
    c.source = kReperageClients;
    c.centreDefined = true;
    // The centre is the first client, so the search depends on that client being located.
    c.centreClient = f.folder.GetClient(0);
    c.radiusText = std::to_string(static_cast<double>(state.range(0)) / 1000);
    c.taskTypeIndex = 1;
    c.periodStart = {1, 1, 2009};
    // Only the year 2009 is kept, out of the actions' wider date span.
    c.periodEnd = {31, 12, 2009};
    // This first calculation both checks the centre and gives the results that TimeSearch
    // compares. On failure, the first client's level and status are reported to show why.
    if (search.Calculate(c) != CReperageSearch::kDone) {
        int status = 0;
        float x = 0, y = 0;
        const int level = f.folder.GetClientLocation(0, status, x, y);
        state.SkipWithError(("no search around the first client: level " + std::to_string(level) + ", status " +
                             std::to_string(status)).c_str());
        return;
    }
    TimeSearch(state, search, reference, c);
}

void BM_ClientsTasksIndexed(benchmark::State& state) { ClientSearch(state, true); }
void BM_ClientsTasksFullScan(benchmark::State& state) { ClientSearch(state, false); }
BENCHMARK(BM_ClientsTasksIndexed)->Arg(1500)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientsTasksFullScan)->Arg(1500)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
