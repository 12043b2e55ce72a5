#pragma once
// A small sales folder of real-looking clients on the geocoder's test map
// (Dijon and its neighbours, Bruxelles), one overseas, one in a country the
// map lacks, with sales and actions; the codes hold four characters so that
// every table version keeps them whole, one of them with bytes above 127
// (a negative word in the code order).
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include "sources/salesfolder/SalesCsvText.h"
#include "tests/support/SpreadsheetCsv.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/SalesFolderWriter.h"

namespace salestest {

// Dates are local: the tests run in Paris time.
inline const bool kParisTime = [] {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    return true;
}();

inline SalesCodeEntry Entry(const char* label, const char* code)
{
    SalesCodeEntry e;
    SetSlotText(e.label, label, std::char_traits<char>::length(label));
    e.code = SalesCode::FromText(code, std::char_traits<char>::length(code));
    return e;
}

inline int32_t Noon(int year, int month, int day)
{
    return static_cast<int32_t>(SalesNoonOf(year, month, day));
}

struct ClientSpec {
    const char* code;
    const char* name;
    const char* address;
    const char* postCode;
    const char* town;
    const char* country;
    const char* type;
};

// "\xC9" and "\xE9" make the high byte of the first word of the last code
// negative: it comes first in the code order.
inline const ClientSpec kClients[] = {
    {"C001", "Librairie Libert\xE9", "12 rue de la Libert\xE9", "21000", "Dijon", "", "COM"},
    {"C002", "Garage Carnot", "40 boulevard Carnot", "21000", "Dijon", "FRANCE", "SER"},
    {"B7", "Atelier de la Gare", "5 rue de la Gare", "21300", "Chenove", "France", "IND"},
    {"R974", "R\xE9union Export", "3 rue du Port", "97400", "Saint-Denis", "FRANCE", "COM"},
    {"BX01", "Brasserie Neuve", "10 rue Neuve", "1000", "Bruxelles", "Belgique", "COM"},
    {"DE01", "Kontor Berlin", "1 Unter den Linden", "10117", "Berlin", "Allemagne", "SER"},
    {"Z\xC9Z\xE9", "\xC9picerie Darcy", "Place Darcy", "21000", "Dijon", "FRANCE", "COM"},
};

inline SalesClientRecord ClientRecord(const ClientSpec& s)
{
    SalesClientRecord c;
    c.clientCode = SalesCode::FromText(s.code, std::char_traits<char>::length(s.code));
    c.classificationCode = SalesCode::FromText(s.type, std::char_traits<char>::length(s.type));
    SetSlotText(c.name, std::string(s.name));
    SetSlotText(c.address, std::string(s.address));
    SetSlotText(c.postCode, std::string(s.postCode));
    SetSlotText(c.town, std::string(s.town));
    SetSlotText(c.country, std::string(s.country));
    return c;
}

inline SalesFolderData MakeFolderData()
{
    SalesFolderData d;
    d.title = "Soci\xE9t\xE9 d'essai";
    d.classifications = {Entry("Services", "SER"), Entry("Commerce", "COM"), Entry("Industrie", "IND")};
    d.salesReps = {Entry("Zo\xE9 Martin", "ZM"), Entry("Alain Petit", "AP")};
    d.actionCodes = {Entry("Rendez-vous", "RDV"), Entry("Appel", "APP")};
    for (const ClientSpec& s : kClients) {
        SalesClientRecord c = ClientRecord(s);
        SetSlotText(c.fixedPhone, std::string("03 80 00 00 0") + std::to_string(d.clients.size()));
        SetSlotText(c.mobilePhone, std::string("06 00 00 00 0") + std::to_string(d.clients.size()));
        SetSlotText(c.email, std::string(s.code) + "@exemple.invalid");
        d.clients.push_back(c);
    }
    auto sale = [&](int32_t date, const char* client, const char* rep, float amount) {
        SaleRecord r;
        r.date = date;
        r.clientCode = SalesCode::FromText(client, std::char_traits<char>::length(client));
        r.salesRepCode = SalesCode::FromText(rep, std::char_traits<char>::length(rep));
        SetSlotText(r.currency, "EUR", 3);
        r.amount = amount;
        r.exchangeRate = 1.f;
        d.sales.push_back(r);
    };
    sale(Noon(2009, 3, 5), "C002", "AP", 1234.5f);
    sale(Noon(2007, 3, 5), "C001", "ZM", 99.f);
    sale(Noon(2008, 12, 31), "Z\xC9Z\xE9", "ZM", 10.f);
    auto action = [&](int32_t date, const char* client, const char* code) {
        ActionRecord a;
        a.date = date;
        a.clientCode = SalesCode::FromText(client, std::char_traits<char>::length(client));
        a.actionCode = SalesCode::FromText(code, std::char_traits<char>::length(code));
        d.actions.push_back(a);
    };
    action(Noon(2009, 6, 1), "B7", "RDV");
    action(Noon(2008, 1, 2), "C001", "APP");
    return d;
}

inline SalesCode Code(const char* text)
{
    return SalesCode::FromText(text, std::char_traits<char>::length(text));
}

// A set kept in a spreadsheet: values that hold ";", quotes or a line
// break, accents, titles with blanks around them and in another case.
namespace sheet {
using Rows = std::vector<std::vector<std::string>>;
const Rows kTitle = {{" TITRE "}, {"Soci\xE9t\xE9 Essai; Paris"}};
const Rows kClients = {
    {"Codeclient ", "NOMCLIENT", " VILLE", "PAYS", "CODEPOSTE", "ADRESSE", "TELFIXE"},
    {"A1", "Caf\xE9; Bar du Coin", "Paris", "FRANCE", "75013", "31 Rue Vandrezanne", "01 45 80 00 00"},
    {"B2", "Atelier \"Le Grand\" Bleu", "Paris", "FRANCE", "75009", "12 rue de l'\xC9glise", ""},
    {"C3", "Soci\xE9t\xE9 G\xE9n\xE9rale", "Paris", "FRANCE", "75009", "B\xE2timent A\n29 boulevard Haussmann", ""},
};
const Rows kSales = {{"DATE", "MONTANT", "CODECLIENT", "CODECOMMERCIAL"},
                     {"05/03/2009", "1234,50", "A1", "Zo\xE9 Martin; Paris"}};
const Rows kActions = {{"DATE", "CODECLIENT", "CODEACTION"}, {"07/03/2009", "C3", "Appel \"urgent\""}};

// The four files saved in that form into folder (made when missing).
inline void WriteSet(const std::string& folder, tvtest::SpreadsheetForm form)
{
    std::filesystem::create_directories(folder);
    tvtest::WriteFileBytes(folder + "/Titre.csv", tvtest::SaveAs(form, kTitle));
    tvtest::WriteFileBytes(folder + "/Client.csv", tvtest::SaveAs(form, kClients));
    tvtest::WriteFileBytes(folder + "/Vente.csv", tvtest::SaveAs(form, kSales));
    tvtest::WriteFileBytes(folder + "/Action.csv", tvtest::SaveAs(form, kActions));
}
} // namespace sheet


} // namespace salestest
