#pragma once
// Clients at real addresses of the test map's dense town (Densiville,
// 21990), for the panels' benchmarks: client i is "Client i", code "Ki".
#include <string>
#include <vector>

#include "sources/salesfolder/SalesRecords.h"
#include "tests/support/GeoTestMap.h"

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
