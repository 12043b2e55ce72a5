#pragma once
// Clients at real addresses of the test map's dense town (Densiville,
// 21990), for the panels' benchmarks: client i is "Client i", code "Ki".
#include <string>
#include <vector>

#include <memory>

#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/locating/GeocoderLocator.h"
#include "sources/salesfolder/SalesFolder.h"
#include "sources/salesfolder/SalesRecords.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/SalesFolderWriter.h"

inline std::vector<SalesClientRecord> DenseTownClients(int count, int streets, int pieces)
{
    std::vector<SalesClientRecord> clients;
    for (int i = 0; i < count; ++i) {
        SalesClientRecord c;
        c.clientCode = SalesCode::FromText("K" + std::to_string(i));
        SetSlotText(c.name, "Client " + std::to_string(i));
        const int street = (i * 7919) % streets, number = 1 + (i / streets) % (20 * pieces);
        SetSlotText(c.address, std::to_string(number) + " Rue " + geotest::DenseStreetName(street));
        SetSlotText(c.postCode, "21990", 5);
        SetSlotText(c.town, "Densiville", 10);
        SetSlotText(c.country, "FRANCE", 6);
        clients.push_back(c);
    }
    return clients;
}

// A folder of such clients written as tables and opened located on a dense
// town map of its own.
struct DenseSalesFolder {
    tvtest::TempDir dir;
    CAddressDatabase database;
    std::unique_ptr<CGeocoderLocator> locator;
    CClientGeocodeCache cache{dir.path()};
    CSalesFolder folder;

    bool Open(const SalesFolderData& data, int streets, int pieces)
    {
        const std::string map = dir.file("map"), tables = dir.file("tables");
        if (!geotest::WriteDenseTownMap(map, streets, pieces) || !WriteSalesTables(tables, data, 4) ||
            !database.Open(map))
            return false;
        locator = std::make_unique<CGeocoderLocator>(database.Geocoder());
        folder.SetServices({&database.Geocoder(), &cache, locator.get(), nullptr, ""});
        bool aborted = false;
        return folder.Open(tables.c_str(), data.title.c_str(), aborted);
    }
};
