// salesfoldertool: conversions between the CSV set and every table version,
// its bad arguments, and the demo folder built from real Paris addresses,
// found by the open-folder dialog's browse default and opened.
#include "tools/salesfolder/SalesFolderTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "mapengine/foundation/CsvCells.h"
#include "sources/contactbase/CsvRows.h"
#include "sources/salesfolder/OpenSalesFolderModel.h"
#include "sources/salesfolder/SalesTableCodec.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/FileFaults.h"
#include "tests/support/HostileCells.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/DemoSalesFolder.h"

namespace {

// Runs the tool on in-memory streams and hands back its exit code; when output is wanted, the
// standard output comes first and the error output is appended to it. A caller searching for a
// message therefore finds it whichever stream the tool used.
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
    // Starts from the shared fixture and only fills the country slots that are empty, so countries
    // already set are kept. The 6 passed with "FRANCE" is that word's length.
    SalesFolderData data = salestest::MakeFolderData();
    for (SalesClientRecord& c : data.clients)
        if (!c.country[0])
            SetSlotText(c.country, "FRANCE", 6);
    return data;
}

// Each of the four table versions takes the same path: the CSV set goes to tables with "ech", the
// tables are counted with "info", and they go back to a CSV set with "csv".
TEST(SalesFolderTool, CsvSetThroughEveryTableVersionAndBack)
{
    tvtest::TempDir work;
    SalesFolderData data = FolderDataWithCountries();
    ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), data));
    const std::string original = tvtest::ReadFileBytes(work.file("set/Vente.csv"));
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        const std::string tables = work.file("v" + std::to_string(version));
        // "ech" takes the version, the set's Titre.csv and the output folder, and every version
        // writes to a folder of its own ("v1" to "v4").
        ASSERT_EQ(RunTool({"ech", std::to_string(version), work.file("set/Titre.csv"), tables}), 0);
        std::string info;
        ASSERT_EQ(RunTool({"info", tables}, &info), 0);
        // The fixture holds 7 clients and 3 sales, and "info" must report exactly those counts for
        // every version.
        EXPECT_NE(info.find("clients: 7\n"), std::string::npos) << info;
        EXPECT_NE(info.find("ventes: 3\n"), std::string::npos) << info;
        // Every version writes into the same "back" folder, so the checks that follow read what
        // this version's conversion wrote over the previous one.
        ASSERT_EQ(RunTool({"csv", tables, work.file("back")}), 0);
        // The CSV codes of labels become the tables' codes and back to the same labels.
        const std::string back = tvtest::ReadFileBytes(work.file("back/Vente.csv"));
        EXPECT_NE(back.find("05/03/2009;1234,50;C002;Alain Petit;EUR;1,00"), std::string::npos) << back;
        // The same row must also be in the original Vente.csv. This shows the converted set
        // repeats the written row as it was, instead of spelling the sale some other way.
        EXPECT_NE(original.find("05/03/2009;1234,50;C002;Alain Petit;EUR;1,00"), std::string::npos);
        const std::string clients = tvtest::ReadFileBytes(work.file("back/Client.csv"));
        // The accented letters are expected as single bytes (\xE9) in the written Client.csv.
        EXPECT_NE(clients.find("C001;Librairie Libert\xE9;Commerce;12 rue de la Libert\xE9;21000;Dijon;FRANCE"),
                  std::string::npos);
    }
}

TEST(SalesFolderTool, ASetWhoseSalesCannotBeReadIsNeitherConvertedNorCounted)
{
    tvtest::TempDir work;
    ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), FolderDataWithCountries()));
    std::filesystem::remove(work.file("set/Vente.csv"));
    // A named pipe stands where Vente.csv was. Opening it for reading would wait for a writer, so
    // the tool has to refuse it as a file of the wrong kind.
    ASSERT_EQ(::mkfifo(work.file("set/Vente.csv").c_str(), 0600), 0);
    // Both the conversion and the count must fail on the same set, and each must name the pipe.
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
    // The failed conversion must not create its output folder.
    EXPECT_FALSE(std::filesystem::exists(work.file("out")));
}

// Names, addresses and extra values a spreadsheet would run as formulas are
// written guarded, a text that holds a ";" or a quote is written quoted, and
// the folder's CSV reader gives them back whole, as a spreadsheet reads
// them: each client on its row.
TEST(SalesFolderTool, HostileTextsComeBackFromTheCsvSet)
{
    tvtest::TempDir work;
    SalesFolderData data = salestest::MakeFolderData();
    // Only the hostile clients are left, so row i of Client.csv matches cell i.
    data.clients.clear();
    data.sales.clear();
    data.actions.clear();
    // The extra column's heading also starts with "=", so the header row has to be guarded as
    // well.
    data.extraColumns = {"=CA 2009"};
    std::vector<tvtest::HostileCell> cells = tvtest::HostileCells();
    cells.push_back({"a quote that opens and never closes", "\"Lyon SA"});
    cells.push_back({"a lone quote", "\""});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        salestest::ClientSpec spec{"", "", "", "21000", "Dijon", "FRANCE", "COM"};
        SalesClientRecord c = salestest::ClientRecord(spec);
        // The codes H100, H101, … are unique, which lets each client be found again by code,
        // whatever its name has become.
        const std::string code = "H" + std::to_string(100 + i);
        c.clientCode = salestest::Code(code.c_str());
        SetSlotText(c.name, cells[i].text);
        SetSlotText(c.address, cells[i].text);
        data.clients.push_back(c);
        // Each client has a single extra value, the same hostile text that is in its name and
        // address.
        data.extraValues.push_back({cells[i].text});
    }
    ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), data));
    const std::string clientCsv = tvtest::ReadFileBytes(work.file("set/Client.csv"));
    // A text starting with "=" is written behind an apostrophe, so "=1+2" is written as '=1+2.
    EXPECT_NE(clientCsv.find(";'=1+2;"), std::string::npos) << clientCsv;
    // Leading spaces before the "=" do not get a text past the guard.
    EXPECT_NE(clientCsv.find(";'  =x;"), std::string::npos) << clientCsv;
    // A negative number with a decimal comma is left as it is, with no apostrophe.
    EXPECT_NE(clientCsv.find(";-12,5;"), std::string::npos) << "a number stays a number";
    // A text holding quotes is put inside quotes, with each inner quote doubled: "Lyon" SA is
    // written as """Lyon"" SA".
    EXPECT_NE(clientCsv.find(";\"\"\"Lyon\"\" SA\";"), std::string::npos) << clientCsv;

    // The scanner is given the file only after it has gone through CsvTextToCp1252, so the fields
    // are compared in that form.
    const std::string clientText = CsvTextToCp1252(clientCsv);
    CCsvRowScanner rows(clientText);
    std::vector<std::string> fields;
    // The first row read is the header.
    ASSERT_TRUE(rows.Next(fields));
    std::size_t row = 0;
    for (; rows.Next(fields); ++row) {
        // Stops the loop as soon as there are more data rows than clients, before cells would be
        // indexed out of range.
        ASSERT_LT(row, cells.size());
        // Field 1 holds the name, and the extra column is the last field, at index 10.
        ASSERT_GE(fields.size(), 11u) << cells[row].name;
        const std::string& expected = cells[row].text;
        // WithoutFormulaGuard takes off the apostrophe added on writing, so the field must equal
        // the raw hostile text.
        EXPECT_EQ(WithoutFormulaGuard(fields[1]), expected) << cells[row].name;
        EXPECT_EQ(WithoutFormulaGuard(fields[10]), expected) << cells[row].name << ": the extra column, last";
    }
    // Exactly one row per client is required, and no rows may be set aside. A lone quote or a
    // quote that never closes must not swallow the next row or split the current one.
    EXPECT_EQ(row, cells.size());
    EXPECT_EQ(rows.SetAsideCount(), 0u);

    // Opens a set through its Client.csv with an empty title and finds every client by its code.
    // Extra values are only checked when the set still carries the extra column.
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
            const std::string& expected = cells[i].text;
            EXPECT_EQ(c->name, expected) << set << ": " << cells[i].name;
            EXPECT_EQ(c->address, expected) << set << ": " << cells[i].name;
            if (extras)
                EXPECT_EQ(std::string(folder.GetExtraValue(*c, 0)), expected) << cells[i].name;
        }
    };
    expectSame(work.file("set"), true);
    // Through the tables (which keep no extra column) and back.
    ASSERT_EQ(RunTool({"ech", "4", work.file("set/Titre.csv"), work.file("tables")}), 0);
    ASSERT_EQ(RunTool({"csv", work.file("tables"), work.file("back")}), 0);
    expectSame(work.file("back"), false);
}

// The same spreadsheet files as the program opens (SalesCsv_test): counted
// by "info", converted by "csv" into a set that gives every value back
// (its own reader and the program's), and through the tables and back.
TEST(SalesFolderTool, EverySpreadsheetFormIsReadAndWrittenBackWhole)
{
    // Each form gets a working folder of its own, so nothing from one form's output can reach the
    // next.
    for (const tvtest::SpreadsheetFormCase& form : tvtest::SpreadsheetForms()) {
        SCOPED_TRACE(form.name);
        tvtest::TempDir work;
        salestest::sheet::WriteSet(work.file("set"), form.form);
        std::string info;
        ASSERT_EQ(RunTool({"info", work.file("set/Client.csv")}, &info), 0) << info;
        // "info" prints text in UTF-8 (é as \xC3\xA9), while the folder's own strings hold é as
        // the single byte \xE9.
        EXPECT_NE(info.find("titre: Soci\xC3\xA9t\xC3\xA9 Essai; Paris\n"), std::string::npos) << info;
        EXPECT_NE(info.find("clients: 3\n"), std::string::npos) << info;
        EXPECT_NE(info.find("ventes: 1\n"), std::string::npos) << info;
        // The chain is form → "back" (csv) → "tables" (ech 4) → "again" (csv). Each step reads
        // only what the step before it wrote.
        ASSERT_EQ(RunTool({"csv", work.file("set/Client.csv"), work.file("back")}), 0);
        ASSERT_EQ(RunTool({"ech", "4", work.file("back/Titre.csv"), work.file("tables")}), 0);
        ASSERT_EQ(RunTool({"csv", work.file("tables"), work.file("again")}), 0);
        for (const char* set : {"back", "again"}) {
            SCOPED_TRACE(set);
            CSalesFolder folder;
            bool aborted = false;
            ASSERT_TRUE(folder.Open(work.file(std::string(set) + "/Client.csv").c_str(), "", aborted));
            // The tables take the title of their folder.
            EXPECT_EQ(folder.GetTitle(), std::string(set) == "back" ? "Soci\xE9t\xE9 Essai; Paris" : "tables");
            ASSERT_EQ(folder.GetClientCount(), 3);
            // A ";" inside a name and quotes inside a name or a label have to survive both the CSV
            // writer and the tables.
            EXPECT_STREQ(folder.FindClientByCode(salestest::Code("A1"))->name, "Caf\xE9; Bar du Coin");
            EXPECT_STREQ(folder.FindClientByCode(salestest::Code("A1"))->postCode, "75013");
            EXPECT_STREQ(folder.FindClientByCode(salestest::Code("B2"))->name, "Atelier \"Le Grand\" Bleu");
            EXPECT_STREQ(folder.FindClientByCode(salestest::Code("C3"))->address,
                         "B\xE2timent A 29 boulevard Haussmann");
            ASSERT_EQ(folder.GetSalesRepCount(), 1);
            EXPECT_STREQ(folder.SalesReps()[0].label, "Zo\xE9 Martin; Paris");
            ASSERT_EQ(folder.GetActionCodeCount(), 1);
            EXPECT_STREQ(folder.ActionCodes()[0].label, "Appel \"urgent\"");
        }
    }
}

// A code given to several clients of the exchange tables is refused as in
// "Client.csv": the conversion would give a set its own reader refuses.
TEST(SalesFolderTool, ARepeatedClientCodeOfTheTablesIsNamed)
{
    tvtest::TempDir work;
    SalesFolderData data = FolderDataWithCountries();
    // Client 1's code is also given to clients 3 and 5, and client 0's code C001 is also given to
    // client 6. In the expected message, C001 is named with records 1 and 7 (counted from one),
    // and client 1's repeated code is only counted as "1 autre code".
    data.clients[3].clientCode = data.clients[1].clientCode;
    data.clients[5].clientCode = data.clients[1].clientCode;
    data.clients[6].clientCode = data.clients[0].clientCode;
    ASSERT_TRUE(WriteSalesTables(work.file("tables"), data, 4));
    const std::string said = "Le fichier " + work.file("tables/clients.ech") +
                             " n'a pas pu \xC3\xAAtre lu : le code client C001 y est donn\xC3\xA9 \xC3\xA0 plusieurs "
                             "clients (fiches 1 et 7), et 1 autre code aussi ; chaque client doit avoir un code qui "
                             "soit le sien.\n";
    for (const char* command : {"info", "csv"}) {
        SCOPED_TRACE(command);
        std::string output;
        std::vector<std::string> args = {command, work.file("tables")};
        if (std::string(command) == "csv")
            args.push_back(work.file("out"));
        // Both commands fail with code 1, and the message must be the whole output, with nothing
        // written before it.
        EXPECT_EQ(RunTool(args, &output), 1);
        EXPECT_EQ(output, said);
    }
    // The refused "csv" must not create its output folder.
    EXPECT_FALSE(std::filesystem::exists(work.file("out")));
}

// The tables hold sums as 32-bit floats: a conversion that changes some
// says how many and the largest change, and one that changes none is silent.
TEST(SalesFolderTool, TablesThatRoundAmountsSaySoWithTheLargestChange)
{
    const std::string note = " (les tables n'en tiennent que 7 chiffres significatifs), \xC3\xA9" "cart le plus grand ";
    const struct {
        std::vector<const char*> amounts;
        std::string says; // the whole output
    } cases[] = {
        {{"1234,56", "0,10", "-99,99"}, ""},
        {{"99999999,99"}, "1 montant arrondi" + note + "0,01 \xE2\x82\xAC.\n"},
        {{"123456789012,34", "99999999,99", "5"}, "2 montants arrondis" + note + "1 515,66 \xE2\x82\xAC.\n"},
        {{"16777217"}, "1 montant arrondi" + note + "1,00 \xE2\x82\xAC.\n"},
        {{"0,123456789"}, "1 montant arrondi" + note + "inf\xC3\xA9rieur \xC3\xA0 0,01 \xE2\x82\xAC.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amounts[0]);
        tvtest::TempDir work;
        ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), FolderDataWithCountries()));
        std::string sales = "DATE;MONTANT;CODECLIENT\r\n";
        for (const char* amount : c.amounts)
            sales += std::string("01/02/2009;") + amount + ";C001\r\n";
        tvtest::WriteFileBytes(work.file("set/Vente.csv"), sales);
        std::string said;
        EXPECT_EQ(RunTool({"ech", "4", work.file("set/Titre.csv"), work.file("tables")}, &said), 0);
        // The conversion still succeeds; the note about rounding is the only output.
        EXPECT_EQ(said, c.says);
    }
}

// A CSV set written from a folder gives back its sums and rates whole: a
// rate of four decimals or a sum of three is not cut to two decimals.
TEST(SalesFolderTool, TheCsvSetKeepsEveryDecimalOfSumsAndRates)
{
    const struct {
        const char* amount;
        const char* rate;
        const char* written; // the amount and the rate as the set writes them
    } cases[] = {
        {"1234,5", "1", "1234,50;C001;;EUR;1,00"},
        {"0,125", "1,0850", "0,125;C001;;EUR;1,085"},
        {"-99,999", "0,6543", "-99,999;C001;;EUR;0,6543"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        tvtest::TempDir work;
        ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), FolderDataWithCountries()));
        tvtest::WriteFileBytes(work.file("set/Vente.csv"), std::string("DATE;MONTANT;CODECLIENT;CHANGE\r\n01/02/2009;") +
                                                                c.amount + ";C001;" + c.rate + "\r\n");
        // This converts CSV to CSV, with no tables in between, so the 32-bit rounding of the
        // tables plays no part here.
        ASSERT_EQ(RunTool({"csv", work.file("set/Titre.csv"), work.file("out")}), 0);
        const std::string sales = tvtest::ReadFileBytes(work.file("out/Vente.csv"));
        EXPECT_NE(sales.find(std::string("01/02/2009;") + c.written + "\r\n"), std::string::npos) << sales;
    }
}

// An output over its own input is refused from the names alone: nothing of
// the input is read first, and no reader's message comes before the refusal.
TEST(SalesFolderTool, AnOutputOverItsInputIsRefusedBeforeTheInputIsRead)
{
    tvtest::TempDir work;
    ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), FolderDataWithCountries()));
    // The date 31/02/2009 makes this set fail to convert with code 1. Reading it would produce a
    // reader's message.
    tvtest::WriteFileBytes(work.file("set/Vente.csv"), "DATE;MONTANT;CODECLIENT\r\n31/02/2009;5;C001\r\n");
    ASSERT_EQ(RunTool({"ech", "4", work.file("set/Titre.csv"), work.file("tables")}), 1);
    ASSERT_TRUE(WriteSalesCsvSet(work.file("good"), FolderDataWithCountries()));
    ASSERT_EQ(RunTool({"ech", "4", work.file("good/Titre.csv"), work.file("tables")}), 0);
    // The sales table of good tables is overwritten with a bad tag, so reading these tables would
    // also fail.
    tvtest::WriteFileBytes(work.file("tables/") + SalesTableAt(SalesTable::Sales).fileName, "EVTE009");
    const std::string differ = "Le fichier de sortie doit diff\xC3\xA9rer du fichier d'entr\xC3\xA9" "e (";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input; // the file named
    } cases[] = {
        {"a set with a bad sale into its own folder", {"csv", work.file("set/Titre.csv"), work.file("set")},
         work.file("set/Titre.csv")},
        {"tables with a bad tag over themselves", {"ech", "2", work.file("tables"), work.file("tables")},
         work.file("tables/") + SalesTableAt(0).fileName},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        // Code 2 with only the refusal in the error output proves that neither the bad date nor
        // the bad tag was read before the names were compared.
        EXPECT_EQ(RunSalesFolderTool(c.args, out, err), 2) << c.name;
        EXPECT_EQ(err.str(), differ + c.input + ").\n") << c.name;
        EXPECT_TRUE(out.str().empty()) << c.name;
    }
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
    // Each old file holds a line of its own name, so any file that was overwritten, even by a
    // single byte, shows up.
    auto fillOld = [&](const std::string& folder, const std::vector<std::string>& names) {
        std::filesystem::create_directories(folder);
        for (const std::string& name : names)
            tvtest::WriteFileBytes(folder + "/" + name, "ancien " + name + "\r\n");
    };
    fillOld(work.file("oldcsv"), csvNames);
    fillOld(work.file("oldtables"), tableNames);
    fillOld(work.file("blocked"), {"Titre.csv", "Vente.csv", "Action.csv"});
    // A folder stands where Client.csv should go, so writing that file fails even though the disk
    // has room.
    std::filesystem::create_directory(work.file("blocked/Client.csv"));

    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string folder;
        std::vector<std::string> names;
        std::string says;
    } cases[] = {
        {"csv set onto a full disk", {"csv", work.file("tables"), work.file("oldcsv")}, work.file("oldcsv"), csvNames,
         " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : le disque est plein. Les fichiers d\xC3\xA9j\xC3\xA0 "
         "pr\xC3\xA9sents sont inchang\xC3\xA9s.\n"},
        {"tables onto a full disk", {"ech", "4", work.file("set/Titre.csv"), work.file("oldtables")},
         work.file("oldtables"), tableNames, " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : le disque est plein."},
        {"a folder in the place of Client.csv", {"csv", work.file("tables"), work.file("blocked")},
         work.file("blocked"), {"Titre.csv", "Vente.csv", "Action.csv"},
         "Le fichier " + work.file("blocked/Client.csv") + " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : c'est un dossier."},
    };
    for (const auto& c : cases) {
        std::string said;
        int rc = 0;
        {
            // The limit belongs to this block and is lifted when the tool returns, before the old
            // files are read back.
            tvtest::FullDisk full(3000); // room for Titre.csv and Client.csv, not for Vente.csv
            rc = RunTool(c.args, &said);
        }
        EXPECT_EQ(rc, 1) << c.name;
        // The message is searched for rather than compared, because it also contains the path of
        // the file that failed.
        EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
        std::set<std::string> left;
        // The folder is listed so that any leftover temporary or half-written file is caught,
        // besides the old files.
        for (const auto& entry : std::filesystem::directory_iterator(c.folder))
            left.insert(entry.path().filename().string());
        for (const std::string& name : c.names) {
            EXPECT_EQ(tvtest::ReadFileBytes(c.folder + "/" + name), "ancien " + name + "\r\n") << c.name;
            left.erase(name);
        }
        // Only the blocking folder is expected besides the old files.
        left.erase("Client.csv"); // the folder in the way
        // The message is only evaluated when the check fails, so the first name is never read from
        // an empty set.
        EXPECT_TRUE(left.empty()) << c.name << ": " << *left.begin() << " left";
    }
}

// Every failure is told in French, in UTF-8 as the terminal reads it, with
// the file and the true reason; nothing is written.
TEST(SalesFolderTool, BadArgumentsAndFilesFailWithTheirReason)
{
    tvtest::TempDir work;
    ASSERT_TRUE(WriteSalesCsvSet(work.file("set"), FolderDataWithCountries()));
    ASSERT_EQ(RunTool({"ech", "4", work.file("set/Titre.csv"), work.file("tables")}), 0);
    std::filesystem::create_directories(work.file("nocol"));
    std::filesystem::create_directories(work.file("noclient"));
    // This Titre.csv has only a NOM column, which gives the "TITRE column missing" case.
    tvtest::WriteFileBytes(work.file("nocol/Titre.csv"), "NOM\r\n");
    std::filesystem::copy(work.file("set/Client.csv"), work.file("nocol/Client.csv"));
    std::filesystem::copy(work.file("set/Titre.csv"), work.file("noclient/Titre.csv"));
    std::filesystem::create_directories(work.file("ro"));
    tvtest::WriteFileBytes(work.file("file.txt"), "x");
    std::filesystem::create_directories(work.file("empty"));
    std::filesystem::copy(work.file("tables"), work.file("badtable"));
    // The copied tables keep every file except the sales table, which is made empty.
    tvtest::WriteFileBytes(work.file("badtable/") + SalesTableAt(SalesTable::Sales).fileName, "");
    const std::string salesTable = work.file("badtable/") + SalesTableAt(SalesTable::Sales).fileName;
    const std::string unchanged = " Les fichiers d\xC3\xA9j\xC3\xA0 pr\xC3\xA9sents sont inchang\xC3\xA9s.\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        int rc;
        std::string says; // the whole error output
    } cases[] = {
        {"a missing folder", {"info", work.file("nothing")}, 1,
         "Le dossier " + work.file("nothing") + " n'a pas pu \xC3\xAAtre lu : il n'existe pas.\n"},
        {"a file as folder", {"info", work.file("file.txt")}, 1,
         "Le dossier " + work.file("file.txt") + " n'a pas pu \xC3\xAAtre lu : ce n'est pas un dossier.\n"},
        {"a folder without tables", {"csv", work.file("empty"), work.file("o")}, 1,
         "Le fichier " + work.file("empty/") + SalesTableAt(0).fileName +
             " n'a pas pu \xC3\xAAtre lu : il n'existe pas.\n"},
        {"an empty table", {"info", work.file("badtable")}, 1,
         "Le fichier " + salesTable + " n'a pas pu \xC3\xAAtre lu : il est vide.\n"},
        {"no TITRE column", {"ech", "4", work.file("nocol/Titre.csv"), work.file("o")}, 1,
         "Fichier Titre.csv : la colonne intitul\xC3\xA9" "e \"TITRE\" est manquante.\n"},
        {"a set without Client.csv", {"info", work.file("noclient/Titre.csv")}, 1,
         "Le fichier " + work.file("noclient/Client.csv") + " n'a pas pu \xC3\xAAtre lu : il n'existe pas.\n"},
        {"tables over the set they are made from", {"ech", "4", work.file("tables"), work.file("tables")}, 2,
         "Le fichier de sortie doit diff\xC3\xA9rer du fichier d'entr\xC3\xA9" "e (" + work.file("tables/") +
             SalesTableAt(0).fileName + ").\n"},
        {"a file where the folder goes", {"csv", work.file("tables"), work.file("file.txt")}, 1,
         "Le fichier " + work.file("file.txt/Titre.csv") + " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : un "
         "\xC3\xA9l\xC3\xA9ment de son chemin n'est pas un dossier." + unchanged},
        {"a new folder in a read-only one", {"csv", work.file("tables"), work.file("ro/new")}, 1,
         "Le fichier " + work.file("ro/new/Titre.csv") + " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : l'\xC3\xA9" "criture "
         "n'est pas permise." + unchanged},
        {"a read-only folder", {"csv", work.file("tables"), work.file("ro")}, 1,
         "Le fichier " + work.file("ro/Titre.csv") + " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : l'\xC3\xA9" "criture "
         "n'est pas permise." + unchanged},
        {"addresses that are no file", {"demo", work.file("absent.csv"), work.str()}, 1,
         "Le fichier " + work.file("absent.csv") + " n'a pas pu \xC3\xAAtre lu : il n'existe pas.\n"},
        {"no command", {}, 2, ""},
        {"version 5", {"ech", "5", "a.csv", "out"}, 2, ""},
        {"no version", {"ech", "x", "a.csv", "out"}, 2, ""},
        {"unknown command", {"frobnicate"}, 2, ""},
    };
    // The folder becomes read-only only after all the set-up writes are done, and only for the
    // duration of the cases.
    const tvtest::ReadOnlyFolder readOnly(work.file("ro"));
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunSalesFolderTool(c.args, out, err), c.rc) << c.name << ": " << err.str();
        // Cases with no expected text are usage errors. For those, only the start of the usage
        // text is checked, along with code 2.
        if (c.says.empty())
            EXPECT_EQ(err.str().rfind("usage : salesfoldertool ", 0), 0u) << c.name << ": " << err.str();
        else
            EXPECT_EQ(err.str(), c.says) << c.name;
        EXPECT_TRUE(out.str().empty()) << c.name;
    }
    // No case may leave an output behind, and the failed demo must not create its Exemples folder.
    for (const char* name : {"o", "ro/new", "Exemples"})
        EXPECT_FALSE(std::filesystem::exists(work.file(name))) << name;
    // Nothing was written into the read-only folder, not even the new subfolder that was asked
    // for.
    EXPECT_TRUE(std::filesystem::is_empty(work.file("ro")));
}

TEST(SalesFolderTool, DemoFolderOfRealParisAddressesOpensFromTheBrowseDefault)
{
    const std::filesystem::path ban = tvtest::SharedDataDir() / "addresses" / "ban-75-paris.csv.gz";
    // The demo needs the Paris address file from the shared data, and the test is skipped when
    // that file is absent.
    if (tvtest::SharedDataDir().empty() || !std::filesystem::exists(ban))
        GTEST_SKIP() << "Adresses r\xC3\xA9" "elles absentes (../shared/data/addresses) : dossier de d\xC3\xA9monstration non test\xC3\xA9.";
    tvtest::TempDir program;
    std::string said;
    // Asks for a demo folder with 40 clients, built under a temporary program folder.
    ASSERT_EQ(RunTool({"demo", ban.string(), program.str(), "--clients", "40"}, &said), 0) << said;

    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    // The dialog is given a settings store of its own, so no earlier choice can change its browse
    // default.
    COpenSalesFolderModel dialog(store, "Trevolunde", program.str());
    dialog.Init();
    const std::string start = dialog.GetBrowseStartFolder();
    ASSERT_TRUE(std::filesystem::is_directory(start)) << start;
    // The start folder is joined directly to the company folder's name, so it is expected to end
    // with a separator. The folder accepted is the product-key folder inside the demo company.
    dialog.OnBrowseAccepted(start + kDemoCompanyFolder + "/Trevolunde");
    EXPECT_EQ(dialog.GetFolderName(), kDemoCompanyFolder);

    CSalesFolder folder;
    bool aborted = false;
    ASSERT_TRUE(folder.Open(dialog.GetPathToOpen().c_str(), dialog.GetTitleToOpen().c_str(), aborted));
    ASSERT_EQ(folder.GetClientCount(), 40);
    // The demo's 40 clients come with 200 sales in total.
    EXPECT_EQ(folder.GetSaleCount(), 200);
    for (const SalesClientRecord& c : folder.Clients()) {
        EXPECT_EQ(std::string(c.name).rfind("Client exemple ", 0), 0u) << c.name;
        EXPECT_EQ(std::string(c.postCode).rfind("750", 0), 0u) << c.postCode;
        EXPECT_STREQ(c.town, "Paris");
        EXPECT_GT(std::string(c.address).size(), 5u);
    }
    CSalesFolder csv;
    // The demo also writes a CSV set in a "CSV" folder beside the company folder. That set is
    // opened with an empty title, so its own Titre.csv supplies the title.
    ASSERT_TRUE(csv.Open((start + "CSV/Client.csv").c_str(), "", aborted));
    EXPECT_EQ(csv.GetTitle(), "Soci\xE9t\xE9 exemple (d\xE9monstration)");
    EXPECT_EQ(csv.GetClientCount(), 40);
    // Only the CSV set is checked for extra columns; it carries two of them.
    EXPECT_EQ(csv.GetExtraColumnCount(), 2);
}

} // namespace
