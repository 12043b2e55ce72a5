#pragma once
// The sales folder of the side panel's program tests on the demo map of
// France: three clients in the Côte-d'Or, one in the Rhône, and three sales.
#include <string>

#include "tests/sources/salesfolder/SalesFixtures.h"

namespace democlients {

inline const salestest::ClientSpec kClients[] = {
    {"D001", "Boulangerie Darcy", "1 place Darcy", "21000", "Dijon", "France", "COM"},
    {"D002", "Garage Carnot", "40 boulevard Carnot", "21000", "Dijon", "France", "COM"},
    {"D003", "Cave de Beaune", "2 rue Monge", "21200", "Beaune", "France", "COM"},
    {"L001", "Soierie Croix-Rousse", "3 rue d'Austerlitz", "69004", "Lyon", "France", "COM"},
};

inline SalesFolderData FolderData()
{
    SalesFolderData d = salestest::MakeFolderData();
    d.clients.clear();
    for (const salestest::ClientSpec& c : kClients) {
        d.clients.push_back(salestest::ClientRecord(c));
        SetSlotText(d.clients.back().email, std::string(c.code) + "@exemple.invalid");
    }
    d.sales.clear();
    auto sale = [&](int32_t date, const char* client, float amount, float rate) {
        SaleRecord s;
        s.date = date;
        s.clientCode = salestest::Code(client);
        s.salesRepCode = salestest::Code("AP");
        SetSlotText(s.currency, "EUR", 3);
        s.amount = amount;
        s.exchangeRate = rate;
        d.sales.push_back(s);
    };
    sale(salestest::Noon(2020, 3, 5), "D001", 1000.f, 1.f);
    sale(salestest::Noon(2020, 6, 1), "L001", 3000.f, 1.f);
    sale(salestest::Noon(2021, 1, 10), "D002", 500.f, 2.f); // 250 euros
    d.actions.clear();
    return d;
}

} // namespace democlients
