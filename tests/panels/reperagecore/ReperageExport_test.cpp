// The export of checked results, written to a file and read back.
#include "panels/reperagecore/ReperageExport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/settings/FileMessages.h"
#include "sources/contactbase/CsvContactImport.h"
#include "tests/panels/reperagecore/ReperageSetFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/HostileCells.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestSupport.h"

namespace {

// Only checked entries are written, in set order, each field followed by ';' and each line ending
// in CRLF. Distances use two decimals: 1234.5 gives 1.23. The unchecked Petit is left out.
TEST(ReperageExport, CheckedContactsInDistanceOrderWithCrLf)
{
    ReperageSetFixture f;
    f.Contacts({{"Martin", "m@example.fr", true, 6, 1234.5f},
                {"Petit", "p@example.fr", false, 6, 1500},
                {"B\xE9rard", "b@example.fr", true, 5, 2000}});
    tvtest::TempDir dir;
    const std::string path = dir.file("export.csv");
    // With no sink passed, success is read from the return value alone.
    ASSERT_TRUE(ExportReperageToFile(f.set, nullptr, path, nullptr));
    EXPECT_EQ(tvtest::ReadFileBytes(path),
              "KM;NOM;SOCIETE;TELEPHONE;FAX;MOBILE;MESSAGERIE;ADRESSE;CP;VILLE;PAYS;\r\n"
              "1.23;Martin;;;;;m@example.fr;1 rue Haute;21000;Dijon;FRANCE;\r\n"
              "2.00;B\xE9rard;;;;;b@example.fr;1 rue Haute;21000;Dijon;FRANCE;\r\n");
}

// A field containing ';' or '"' is quoted with its inner quotes doubled. A field starting with '='
// or '-' gets a leading apostrophe, so "-Dijon" becomes "'-Dijon" without quotes.
TEST(ReperageExport, HostileFieldsAreQuotedAndFormulasNeutralised)
{
    ReperageSetFixture f;
    f.Companies({{"=HYPERLINK(\"x\")", "a;b@example.fr", true, 6, 500, "3 rue \"Neuve\"", "21000", "-Dijon"}});
    const std::string bytes = FormatReperageExport(f.set, nullptr);
    EXPECT_EQ(bytes,
              "KM;SOCIETE;GERANT;TELEPHONE;FAX;MOBILE;MESSAGERIE;NAF;COMPL.ADRES.;ADRESSE;BP;CP;VILLE;PAYS;\r\n"
              "0.50;\"'=HYPERLINK(\"\"x\"\")\";;;;;\"a;b@example.fr\";;;\"3 rue \"\"Neuve\"\"\";;21000;'-Dijon;FRANCE;\r\n");
}

// The export of companies or clients is a file the CSV import reads: every
// hostile text comes back from it as it was.
TEST(ReperageExport, HostileTextsComeBackThroughTheImport)
{
    // Each hostile cell is used as name, street and town of one checked company or client row.
    std::vector<ResultRow> rows;
    for (const tvtest::HostileCell& c : tvtest::HostileCells())
        rows.push_back({c.text, "", true, 6, 1000, c.text, "21000", c.text});
    for (const bool clients : {false, true}) {
        ReperageSetFixture f;
        if (clients)
            f.Clients(rows);
        else
            f.Companies(rows);
        std::vector<ContactBaseRecord> back;
        tvtest::RecordingSink sink;
        ASSERT_TRUE(ImportContactCsv(FormatReperageExport(f.set, nullptr), back, &sink)) << clients;
        // The columns a contact base has no room for are named.
        EXPECT_EQ(sink.messages, std::vector<std::string>{clients ? "Colonnes non reconnues, laiss\xE9" "es de c\xF4t\xE9 : "
                                                                    "\xAB KM \xBB, \xAB CODECLIENT \xBB, \xAB TYPECLIENT "
                                                                    "\xBB et \xAB STAT \xBB."
                                                                  : "Colonne non reconnue, laiss\xE9" "e de c\xF4t\xE9 : "
                                                                    "\xAB KM \xBB."});
        // Rows come back in order with name, street and town unchanged and the post code 21000.
        ASSERT_EQ(back.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const char* name = tvtest::HostileCells()[i].name;
            EXPECT_EQ(back[i].name, rows[i].name) << name;
            EXPECT_EQ(back[i].address, rows[i].street) << name;
            EXPECT_EQ(back[i].town, rows[i].town) << name;
            EXPECT_STREQ(back[i].postCode, "21000") << name;
        }
    }
}

// The name typed in the save dialog, completed by the filter chosen there.
TEST(ReperageExport, ANameWithoutExtensionTakesTheChosenFilters)
{
    // A '.csv' or '.txt' suffix is added by filter (0 or 1), with any unknown filter giving
    // '.csv'. An extension on the last path part is kept in any case, while a dot in a folder name
    // does not count.
    const struct {
        const char* name;
        const char* chosen;
        int filter;
        const char* written;
    } cases[] = {
        {"bare name, csv filter", "/d/liste", 0, "/d/liste.csv"},
        {"bare name, text filter", "/d/liste", 1, "/d/liste.txt"},
        {"a filter the dialog does not have", "/d/liste", 5, "/d/liste.csv"},
        {"dot in a folder only", "/d/mes.listes/liste", 1, "/d/mes.listes/liste.txt"},
        {"own extension kept", "/d/liste.CSV", 1, "/d/liste.CSV"},
        {"other extension kept", "/d/liste.dat", 0, "/d/liste.dat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReperageExportPath(c.chosen, c.filter), c.written) << c.name;
}

// Without a folder a client row still gets its code, name, STAT 0 and address. The unchecked Hotel
// is left out.
TEST(ReperageExport, ClientsWithoutFolderAndNoCheckedEntry)
{
    ReperageSetFixture f;
    f.Clients({{"Garage", "g@example.fr"}, {"Hotel", "", false}});
    EXPECT_EQ(FormatReperageExport(f.set, nullptr),
              "KM;CODECLIENT;NOMCLIENT;TYPECLIENT;STAT;TELEPHONE;MOBILE;MESSAGERIE;ADRESSE;CP;VILLE;PAYS;\r\n"
              "1.00;CGarage;Garage;;0;;;g@example.fr;1 rue Haute;21000;Dijon;FRANCE;\r\n");
    f.set.GetAt(0)->checked = 0;
    // With no checked entry the export is the header and its CRLF alone.
    EXPECT_EQ(FormatReperageExport(f.set, nullptr), ReperageExportHeader(kReperageClients, nullptr) + "\r\n");
}

TEST(ReperageExport, UnwritablePathIsReported)
{
    ReperageSetFixture f;
    f.CheckedContacts(1);
    tvtest::TempDir dir;
    tvtest::RecordingSink sink;
    // The missing directory makes the open fail, and exactly one message reports it.
    EXPECT_FALSE(ExportReperageToFile(f.set, nullptr, dir.file("absent/export.csv"), &sink));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Echec ouverture fichier cible.");
}

// On a full disk neither a new export nor an old one is left cut short:
// the user is told, and what was there stays byte for byte.
TEST(ReperageExport, AFullDiskKeepsTheOldFileAndSaysSo)
{
    ReperageSetFixture f;
    // Two hundred contacts make the export larger than the 4096 bytes the full disk accepts, so
    // the write fails partway.
    f.CheckedContacts(200);
    ASSERT_GT(FormatReperageExport(f.set, nullptr).size(), 4096u);
    const std::string old = "KM;NOM;\r\n1.00;Ancien;\r\n";
    tvtest::TempDir dir;
    const std::string replaced = dir.file("export.csv"), created = dir.file("nouveau.csv");
    tvtest::WriteFileBytes(replaced, old);
    tvtest::RecordingSink sink;
    {
        // The disk limit holds only inside this block.
        tvtest::FullDisk full(4096);
        EXPECT_FALSE(ExportReperageToFile(f.set, nullptr, replaced, &sink));
        EXPECT_FALSE(ExportReperageToFile(f.set, nullptr, created, &sink));
    }
    EXPECT_EQ(tvtest::ReadFileBytes(replaced), old);
    // A failed new export leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(created));
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0], "Le fichier " + replaced + " n'a pas pu \xEAtre \xE9" "crit : le disque est plein.");
    // The replaced file gets a disk-full message, while the new file gets the general
    // write-failure text for ENOSPC.
    EXPECT_EQ(sink.messages[1], FileWriteFailedText(created, ENOSPC));
}

} // namespace
