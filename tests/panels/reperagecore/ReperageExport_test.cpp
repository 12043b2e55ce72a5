// The export of checked results, written to a file and read back.
#include "panels/reperagecore/ReperageExport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "shell/controls/core/FileMessages.h"
#include "tests/panels/reperagecore/ReperageSetFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ReperageExport, CheckedContactsInDistanceOrderWithCrLf)
{
    ReperageSetFixture f;
    f.Contacts({{"Martin", "m@example.fr", true, 6, 1234.5f},
                {"Petit", "p@example.fr", false, 6, 1500},
                {"B\xE9rard", "b@example.fr", true, 5, 2000}});
    tvtest::TempDir dir;
    const std::string path = dir.file("export.csv");
    ASSERT_TRUE(ExportReperageToFile(f.set, nullptr, path, nullptr));
    EXPECT_EQ(tvtest::ReadFileBytes(path),
              "KM;NOM;SOCIETE;TELEPHONE;FAX;MOBILE;MESSAGERIE;ADRESSE;CP;VILLE;PAYS;\r\n"
              "1.23;Martin;;;;;m@example.fr;1 rue Haute;21000;Dijon;FRANCE;\r\n"
              "2.00;B\xE9rard;;;;;b@example.fr;1 rue Haute;21000;Dijon;FRANCE;\r\n");
}

TEST(ReperageExport, HostileFieldsAreQuotedAndFormulasNeutralised)
{
    ReperageSetFixture f;
    f.Companies({{"=HYPERLINK(\"x\")", "a;b@example.fr", true, 6, 500, "3 rue \"Neuve\"", "21000", "-Dijon"}});
    const std::string bytes = FormatReperageExport(f.set, nullptr);
    EXPECT_EQ(bytes,
              "KM;SOCIETE;GERANT;TELEPHONE;FAX;MOBILE;MESSAGERIE;NAF;COMPL.ADRES.;ADRESSE;BP;CP;VILLE;PAYS;\r\n"
              "0.50;\"'=HYPERLINK(\"\"x\"\")\";;;;;\"a;b@example.fr\";;;\"3 rue \"\"Neuve\"\"\";;21000;'-Dijon;FRANCE;\r\n");
}

TEST(ReperageExport, ClientsWithoutFolderAndNoCheckedEntry)
{
    ReperageSetFixture f;
    f.Clients({{"Garage", "g@example.fr"}, {"Hotel", "", false}});
    EXPECT_EQ(FormatReperageExport(f.set, nullptr),
              "KM;CODECLIENT;NOMCLIENT;TYPECLIENT;STAT;TELEPHONE;MOBILE;MESSAGERIE;ADRESSE;CP;VILLE;PAYS;\r\n"
              "1.00;CGarage;Garage;;0;;;g@example.fr;1 rue Haute;21000;Dijon;FRANCE;\r\n");
    f.set.GetAt(0)->checked = 0;
    EXPECT_EQ(FormatReperageExport(f.set, nullptr), ReperageExportHeader(kReperageClients, nullptr) + "\r\n");
}

TEST(ReperageExport, UnwritablePathIsReported)
{
    ReperageSetFixture f;
    f.CheckedContacts(1);
    tvtest::TempDir dir;
    tvtest::RecordingSink sink;
    EXPECT_FALSE(ExportReperageToFile(f.set, nullptr, dir.file("absent/export.csv"), &sink));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Echec ouverture fichier cible.");
}

// On a full disk neither a new export nor an old one is left cut short:
// the user is told, and what was there stays byte for byte.
TEST(ReperageExport, AFullDiskKeepsTheOldFileAndSaysSo)
{
    ReperageSetFixture f;
    f.CheckedContacts(200);
    ASSERT_GT(FormatReperageExport(f.set, nullptr).size(), 4096u);
    const std::string old = "KM;NOM;\r\n1.00;Ancien;\r\n";
    tvtest::TempDir dir;
    const std::string replaced = dir.file("export.csv"), created = dir.file("nouveau.csv");
    tvtest::WriteFileBytes(replaced, old);
    tvtest::RecordingSink sink;
    {
        tvtest::FullDisk full(4096);
        EXPECT_FALSE(ExportReperageToFile(f.set, nullptr, replaced, &sink));
        EXPECT_FALSE(ExportReperageToFile(f.set, nullptr, created, &sink));
    }
    EXPECT_EQ(tvtest::ReadFileBytes(replaced), old);
    EXPECT_FALSE(std::filesystem::exists(created));
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0], "Le fichier " + replaced + " n'a pas pu \xEAtre \xE9" "crit : le disque est plein.");
    EXPECT_EQ(sink.messages[1], FileWriteFailedText(created, ENOSPC));
}

} // namespace
