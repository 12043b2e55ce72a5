// salesfoldertool: conversions between the CSV set and every table version,
// its bad arguments, and the demo folder built from real Paris addresses,
// found by the open-folder dialog's browse default and opened.
#include "tools/salesfolder/SalesFolderTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "sources/salesfolder/OpenSalesFolderModel.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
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

TEST(SalesFolderTool, CsvSetThroughEveryTableVersionAndBack)
{
    tvtest::TempDir work;
    SalesFolderData data = salestest::MakeFolderData();
    for (SalesClientRecord& c : data.clients)
        if (!c.country[0])
            SetSlotText(c.country, "FRANCE", 6);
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
