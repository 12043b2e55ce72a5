// salesfoldertool: conversions between the CSV set and every table version,
// its bad arguments, and the demo folder built from real Paris addresses,
// found by the open-folder dialog's browse default and opened.
#include "tools/salesfolder/SalesFolderTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "sources/salesfolder/OpenSalesFolderModel.h"
#include "sources/salesfolder/SalesTableCodec.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/FileFaults.h"
#include "tests/support/HostileCells.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/DemoSalesFolder.h"

namespace {

int RunTool(const std::vector<std::string>& args, std::string* output = nullptr)
{
    std::ostringstream out, err;
    const int rc = RunSalesFolderTool(args, out, err);
    if (output)
        *output = out.str() + err.str();
    return rc;
}

// The fixture's folder with a country for every client, as the CSV reader
// requires.
SalesFolderData FolderDataWithCountries()
{
    SalesFolderData data = salestest::MakeFolderData();
    for (SalesClientRecord& c : data.clients)
        if (!c.country[0])
            SetSlotText(c.country, "FRANCE", 6);
    return data;
}

TEST(SalesFolderTool, CsvSetThroughEveryTableVersionAndBack)
{
    tvtest::TempDir work;
    SalesFolderData data = FolderDataWithCountries();
    ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), data));
    const std::string original = tvtest::ReadFileBytes(work.file("set/Vente.csv"));
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        const std::string tables = work.file("v" + std::to_string(version));
        ASSERT_EQ(RunTool({"ech", std::to_string(version), work.file("set/Titre.csv"), tables}), 0);
        std::string info;
        ASSERT_EQ(RunTool({"info", tables}, &info), 0);
        EXPECT_NE(info.find("clients: 7\n"), std::string::npos) << info;
        EXPECT_NE(info.find("ventes: 3\n"), std::string::npos) << info;
        ASSERT_EQ(RunTool({"csv", tables, work.file("back")}), 0);
        // The CSV codes of labels become the tables' codes and back to the same labels.
        const std::string back = tvtest::ReadFileBytes(work.file("back/Vente.csv"));
        EXPECT_NE(back.find("05/03/2009;1234,50;C002;Alain Petit;EUR;1,00"), std::string::npos) << back;
        EXPECT_NE(original.find("05/03/2009;1234,50;C002;Alain Petit;EUR;1,00"), std::string::npos);
        const std::string clients = tvtest::ReadFileBytes(work.file("back/Client.csv"));
        EXPECT_NE(clients.find("C001;Librairie Libert\xE9;Commerce;12 rue de la Libert\xE9;21000;Dijon;FRANCE"),
                  std::string::npos);
    }
}

TEST(SalesFolderTool, ASetWhoseSalesCannotBeReadIsNeitherConvertedNorCounted)
{
    tvtest::TempDir work;
    ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), FolderDataWithCountries()));
    std::filesystem::remove(work.file("set/Vente.csv"));
    ASSERT_EQ(::mkfifo(work.file("set/Vente.csv").c_str(), 0600), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ech", "4", work.file("set/Titre.csv"), work.file("out")},
          std::vector<std::string>{"info", work.file("set/Titre.csv")}}) {
        SCOPED_TRACE(args[0]);
        std::string said;
        EXPECT_NE(RunTool(args, &said), 0);
        // The file and the reason (the rest of the text may come in either encoding).
        EXPECT_NE(said.find(work.file("set/Vente.csv")), std::string::npos) << said;
        EXPECT_NE(said.find("ce n'est pas un fichier ordinaire."), std::string::npos) << said;
    }
    EXPECT_FALSE(std::filesystem::exists(work.file("out")));
}

// Names, addresses and extra values a spreadsheet would run as formulas are
// written guarded, and the folder's CSV reader gives them back (a ";" as
// the "," the writer puts in its place).
TEST(SalesFolderTool, HostileTextsComeBackFromTheCsvSet)
{
    tvtest::TempDir work;
    SalesFolderData data = salestest::MakeFolderData();
    data.clients.clear();
    data.sales.clear();
    data.actions.clear();
    data.extraColumns = {"=CA 2009"};
    const auto& cells = tvtest::HostileCells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        salestest::ClientSpec spec{"", "", "", "21000", "Dijon", "FRANCE", "COM"};
        SalesClientRecord c = salestest::ClientRecord(spec);
        const std::string code = "H" + std::to_string(100 + i);
        c.clientCode = salestest::Code(code.c_str());
        SetSlotText(c.name, cells[i].text);
        SetSlotText(c.address, cells[i].text);
        data.clients.push_back(c);
        data.extraValues.push_back({cells[i].text});
    }
    ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), data));
    const std::string clientCsv = tvtest::ReadFileBytes(work.file("set/Client.csv"));
    EXPECT_NE(clientCsv.find(";'=1+2;"), std::string::npos) << clientCsv;
    EXPECT_NE(clientCsv.find(";'  =x;"), std::string::npos) << clientCsv;
    EXPECT_NE(clientCsv.find(";-12,5;"), std::string::npos) << "a number stays a number";

    auto expectSame = [&](const std::string& set, bool extras) {
        CSalesFolder folder;
        bool aborted = false;
        ASSERT_TRUE(folder.Open((set + "/Client.csv").c_str(), "", aborted)) << set;
        ASSERT_EQ(folder.GetClientCount(), static_cast<int>(cells.size()));
        if (extras)
            EXPECT_EQ(folder.GetExtraColumnName(0), std::string("=CA 2009"));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string code = "H" + std::to_string(100 + i);
            const SalesClientRecord* c = folder.FindClientByCode(salestest::Code(code.c_str()));
            ASSERT_NE(c, nullptr) << cells[i].name;
            const std::string expected = tvtest::WithSeparatorsAs(cells[i].text, ',');
            EXPECT_EQ(c->name, expected) << set << ": " << cells[i].name;
            EXPECT_EQ(c->address, expected) << set << ": " << cells[i].name;
            // The reader takes a quote off the end of every line, where
            // the extra column stands.
            if (extras && expected.back() != '"')
                EXPECT_EQ(std::string(folder.GetExtraValue(*c, 0)), expected) << cells[i].name;
        }
    };
    expectSame(work.file("set"), true);
    // Through the tables (which keep no extra column) and back.
    ASSERT_EQ(RunTool({"ech", "4", work.file("set/Titre.csv"), work.file("tables")}), 0);
    ASSERT_EQ(RunTool({"csv", work.file("tables"), work.file("back")}), 0);
    expectSame(work.file("back"), false);
}

// A set is written whole or not at all: on a full disk, or with a folder in
// the place of one of its files, every old file stays byte for byte and the
// tool says which file failed and why.
TEST(SalesFolderTool, ASetThatCannotBeWrittenLeavesTheOldFilesAndSaysWhy)
{
    tvtest::TempDir work;
    SalesFolderData data = FolderDataWithCountries();
    for (int i = 0; i < 200; ++i)
        data.sales.push_back(data.sales[0]);
    ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), data));
    ASSERT_EQ(RunTool({"ech", "4", work.file("set/Titre.csv"), work.file("tables")}), 0);

    const std::vector<std::string> csvNames = {"Titre.csv", "Client.csv", "Vente.csv", "Action.csv"};
    std::vector<std::string> tableNames;
    for (SalesTable t : {SalesTable::Classifications, SalesTable::Clients, SalesTable::SalesReps, SalesTable::Sales,
                         SalesTable::ActionCodes, SalesTable::Actions})
        tableNames.push_back(SalesTableAt(t).fileName);
    auto fillOld = [&](const std::string& folder, const std::vector<std::string>& names) {
        std::filesystem::create_directories(folder);
        for (const std::string& name : names)
            tvtest::WriteFileBytes(folder + "/" + name, "ancien " + name + "\r\n");
    };
    fillOld(work.file("oldcsv"), csvNames);
    fillOld(work.file("oldtables"), tableNames);
    fillOld(work.file("blocked"), {"Titre.csv", "Vente.csv", "Action.csv"});
    std::filesystem::create_directory(work.file("blocked/Client.csv"));

    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string folder;
        std::vector<std::string> names;
        std::string says;
    } cases[] = {
        {"csv set onto a full disk", {"csv", work.file("tables"), work.file("oldcsv")}, work.file("oldcsv"), csvNames,
         " n'a pas pu \xEAtre \xE9" "crit : le disque est plein. Les fichiers d\xE9j\xE0 pr\xE9sents sont inchang\xE9s.\n"},
        {"tables onto a full disk", {"ech", "4", work.file("set/Titre.csv"), work.file("oldtables")},
         work.file("oldtables"), tableNames, " n'a pas pu \xEAtre \xE9" "crit : le disque est plein."},
        {"a folder in the place of Client.csv", {"csv", work.file("tables"), work.file("blocked")},
         work.file("blocked"), {"Titre.csv", "Vente.csv", "Action.csv"},
         "Le fichier " + work.file("blocked/Client.csv") + " n'a pas pu \xEAtre \xE9" "crit : c'est un dossier."},
    };
    for (const auto& c : cases) {
        std::string said;
        int rc = 0;
        {
            tvtest::FullDisk full(3000); // room for Titre.csv and Client.csv, not for Vente.csv
            rc = RunTool(c.args, &said);
        }
        EXPECT_EQ(rc, 1) << c.name;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
        std::set<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(c.folder))
            left.insert(entry.path().filename().string());
        for (const std::string& name : c.names) {
            EXPECT_EQ(tvtest::ReadFileBytes(c.folder + "/" + name), "ancien " + name + "\r\n") << c.name;
            left.erase(name);
        }
        left.erase("Client.csv"); // the folder in the way
        EXPECT_TRUE(left.empty()) << c.name << ": " << *left.begin() << " left";
    }
}

TEST(SalesFolderTool, BadArgumentsAndFoldersFail)
{
    tvtest::TempDir work;
    std::string said;
    EXPECT_EQ(RunTool({}), 2);
    EXPECT_EQ(RunTool({"ech", "5", "a.csv", "out"}), 2);
    EXPECT_EQ(RunTool({"ech", "x", "a.csv", "out"}), 2);
    EXPECT_EQ(RunTool({"frobnicate"}), 2);
    EXPECT_EQ(RunTool({"info", work.file("nothing")}, &said), 1);
    EXPECT_NE(said.find("ne s'ouvre pas"), std::string::npos);
    tvtest::WriteFileBytes(work.file("Titre.csv"), "NOM\r\n");
    EXPECT_EQ(RunTool({"ech", "4", work.file("Titre.csv"), work.file("out")}, &said), 1);
    EXPECT_NE(said.find("Fichier Titre.csv : la colonne intitul\xE9" "e \"TITRE\" est manquante."), std::string::npos);
    EXPECT_EQ(RunTool({"demo", work.file("absent.csv"), work.str()}, &said), 1);
}

TEST(SalesFolderTool, DemoFolderOfRealParisAddressesOpensFromTheBrowseDefault)
{
    const std::filesystem::path ban = tvtest::SharedDataDir() / "addresses" / "ban-75-paris.csv.gz";
    if (tvtest::SharedDataDir().empty() || !std::filesystem::exists(ban))
        GTEST_SKIP() << "Adresses r\xC3\xA9" "elles absentes (../shared/data/addresses) : dossier de d\xC3\xA9monstration non test\xC3\xA9.";
    tvtest::TempDir program;
    std::string said;
    ASSERT_EQ(RunTool({"demo", ban.string(), program.str(), "--clients", "40"}, &said), 0) << said;

    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    COpenSalesFolderModel dialog(store, "Trevolunde", program.str());
    dialog.Init();
    const std::string start = dialog.GetBrowseStartFolder();
    ASSERT_TRUE(std::filesystem::is_directory(start)) << start;
    dialog.OnBrowseAccepted(start + kDemoCompanyFolder + "/Trevolunde");
    EXPECT_EQ(dialog.GetFolderName(), kDemoCompanyFolder);

    CSalesFolder folder;
    bool aborted = false;
    ASSERT_TRUE(folder.Open(dialog.GetPathToOpen().c_str(), dialog.GetTitleToOpen().c_str(), aborted));
    ASSERT_EQ(folder.GetClientCount(), 40);
    EXPECT_EQ(folder.GetSaleCount(), 200);
    for (const SalesClientRecord& c : folder.Clients()) {
        EXPECT_EQ(std::string(c.name).rfind("Client exemple ", 0), 0u) << c.name;
        EXPECT_EQ(std::string(c.postCode).rfind("750", 0), 0u) << c.postCode;
        EXPECT_STREQ(c.town, "Paris");
        EXPECT_GT(std::string(c.address).size(), 5u);
    }
    CSalesFolder csv;
    ASSERT_TRUE(csv.Open((start + "CSV/Client.csv").c_str(), "", aborted));
    EXPECT_EQ(csv.GetTitle(), "Soci\xE9t\xE9 exemple (d\xE9monstration)");
    EXPECT_EQ(csv.GetClientCount(), 40);
    EXPECT_EQ(csv.GetExtraColumnCount(), 2);
}

} // namespace
