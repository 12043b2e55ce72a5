/*
 * Builds and writes a demonstration sales folder. BuildDemoSalesData makes fixed classifications,
 * sales reps and action codes. It then spreads clients evenly over the given addresses, and gives
 * each one extra values, sales and actions drawn from a single sequence that starts from a fixed
 * state. WriteDemoSalesFolder reads the address file and builds that data. It then writes a
 * description file, the sales tables and the CSV files as one set, after checking that none of
 * them would overwrite the address file.
 */
#include "tools/salesfolder/DemoSalesFolder.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/settings/FileMessages.h"
#include "platform/settings/FolderPaths.h"
#include "sources/salesfolder/SalesCsvText.h"
#include "tools/geoimport/TextEncoding.h"

// The name of the company subfolder under the demo folder.
const char* const kDemoCompanyFolder = "Societe Exemple";

namespace {

// The label goes into its text slot and the code is built from text, each with the length of its
// string.
SalesCodeEntry Entry(const char* label, const char* code)
{
    SalesCodeEntry e;
    SetSlotText(e.label, label, std::char_traits<char>::length(label));
    e.code = SalesCode::FromText(code, std::char_traits<char>::length(code));
    return e;
}

int32_t NoonOf(int year, int month, int day)
{
    // Narrows SalesNoonOf's value to the int32_t the record date fields hold.
    return static_cast<int32_t>(SalesNoonOf(year, month, day));
}

// A small deterministic sequence, so the demo is the same on every machine.
struct Sequence {
    uint32_t state = 12345;
    uint32_t Next(uint32_t bound)
    {
        // The multiply-add wraps modulo 2^32 on uint32_t. Next drops the low 8 bits and takes the
        // remainder, which gives a value from 0 to bound - 1. Every call here passes a nonzero
        // constant between 2 and 9900.
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    }
};

} // namespace

SalesFolderData BuildDemoSalesData(const std::vector<francemap::AddressPoint>& addresses,
                                   const DemoSalesOptions& options)
{
    SalesFolderData data;
    data.title = "Soci\xE9t\xE9 exemple (d\xE9monstration)";
    data.classifications = {Entry("Client exemple : commerce", "COM"), Entry("Client exemple : industrie", "IND"),
                            Entry("Client exemple : services", "SER")};
    data.salesReps = {Entry("Commercial exemple A", "CA"), Entry("Commercial exemple B", "CB")};
    data.actionCodes = {Entry("Appel t\xE9l\xE9phonique", "APP"), Entry("Rendez-vous", "RDV"), Entry("Devis", "DEV")};
    data.extraColumns = {"CA 2008", "Effectif"};
    // count is the smaller of the requested clients and the addresses available; when it is 0 the
    // loop does not run, so the division below never sees a zero count.
    const int count = std::min<int>(options.clients, static_cast<int>(addresses.size()));
    Sequence seq;
    for (int i = 0; i < count; ++i) {
        // Index i * size / count spreads the clients evenly: with 10 addresses and 4 clients it
        // picks addresses 0, 2, 5 and 7.
        const francemap::AddressPoint& a = addresses[static_cast<std::size_t>(i) * addresses.size() /
                                                     static_cast<std::size_t>(count)];
        SalesClientRecord c;
        char code[16];
        // Client codes run CLI00001, CLI00002 and so on, with five zero-padded digits.
        std::snprintf(code, sizeof code, "CLI%05d", i + 1);
        c.clientCode = SalesCode::FromText(code, std::char_traits<char>::length(code));
        c.classificationCode = data.classifications[static_cast<std::size_t>(i) % 3].code;
        SetSlotText(c.name, "Client exemple " + std::to_string(i + 1));
        // Number 12, suffix "bis" and street "Rue Haute" give "12 bis Rue Haute"; without a
        // suffix, no extra space is added.
        std::string street = std::to_string(a.number) + (a.suffix.empty() ? "" : " " + a.suffix) + " " + a.street;
        SetSlotText(c.address, geoimport::Utf8ToCp1252(street));
        SetSlotText(c.postCode, a.postCode);
        SetSlotText(c.town, geoimport::Utf8ToCp1252(a.town));
        SetSlotText(c.country, "FRANCE", 6);
        SetSlotText(c.email, std::string(code) + "@exemple.invalid");
        data.clients.push_back(c);
        // Values follow the order of extraColumns: a multiple of 1000 from 1000 to 90000, then a
        // whole number from 1 to 200.
        data.extraValues.push_back({std::to_string(1000 * (1 + seq.Next(90))), std::to_string(1 + seq.Next(200))});
        for (int s = 0; s < options.salesPerClient; ++s) {
            SaleRecord sale;
            // Days stop at 28, so every month/day pair is a real date.
            sale.date = NoonOf(2008 + static_cast<int>(seq.Next(2)), 1 + static_cast<int>(seq.Next(12)),
                               1 + static_cast<int>(seq.Next(28)));
            sale.clientCode = c.clientCode;
            sale.salesRepCode = data.salesReps[seq.Next(2)].code;
            SetSlotText(sale.currency, "EUR", 3);
            // Amounts are whole numbers from 100 to 9999.
            sale.amount = static_cast<float>(100 + seq.Next(9900));
            sale.exchangeRate = 1.f;
            data.sales.push_back(sale);
        }
        for (int k = 0; k < options.actionsPerClient; ++k) {
            ActionRecord action;
            action.date = NoonOf(2009, 1 + static_cast<int>(seq.Next(12)), 1 + static_cast<int>(seq.Next(28)));
            action.clientCode = c.clientCode;
            action.actionCode = data.actionCodes[seq.Next(3)].code;
            data.actions.push_back(action);
        }
    }
    return data;
}

bool WriteDemoSalesFolder(const std::string& banFile, const std::string& programFolder,
                          const std::string& productKey, const DemoSalesOptions& options, std::string& error)
{
    std::vector<francemap::AddressPoint> addresses;
    francemap::AddressReadStats stats;
    // On failure, error is left as ReadBanAddresses sets it.
    if (!francemap::ReadBanAddresses(banFile, addresses, stats, &error))
        return false;
    // A file with no addresses is refused, since it would give a folder without clients.
    if (addresses.empty()) {
        error = "Le fichier d'adresses " + banFile + " ne contient aucune adresse.";
        return false;
    }
    const SalesFolderData data = BuildDemoSalesData(addresses, options);
    // The layout is programFolder/Exemples/Demo/productKey; the tables go under company/productKey
    // and the CSV files under demo/CSV.
    const std::filesystem::path demo = std::filesystem::path(programFolder) / "Exemples" / "Demo" / productKey;
    const std::filesystem::path company = demo / kDemoCompanyFolder;
    std::vector<tvsettings::FileToWrite> files = {
        {company / "Societe Exemple.egc",
         "Dossier de d\xE9monstration : noms d'exemple, adresses r\xE9" "elles (Base Adresse Nationale).\r\n"}};
    // One set: a full disk leaves no half-written demo folder.
    for (const std::vector<tvsettings::FileToWrite>& set :
         {SalesTableFiles((company / productKey).string(), data, 4), SalesCsvFiles((demo / "CSV").string(), data)})
        files.insert(files.end(), set.begin(), set.end());
    // Checked before anything is written, so no file of the set can replace the address file; the
    // message is converted to UTF-8.
    if (const std::string in = InputOverwrittenBy(files, {banFile}); !in.empty()) {
        error = tvc::Cp1252ToUtf8(OutputIsInputText(in));
        return false;
    }
    FileSetFailure failure;
    if (!WriteSalesFiles(files, &failure)) {
        // failure.file names the file of the set whose write failed.
        error = tvc::Cp1252ToUtf8(FileWriteFailedText(failure.file.string(), failure.failure));
        return false;
    }
    return true;
}
