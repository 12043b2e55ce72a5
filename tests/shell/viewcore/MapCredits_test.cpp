/*
 * Checks the map credit line. MapCreditLine finds known sources by whole word in free text and
 * lists them after the credit sign in a fixed order, whatever their order in the text.
 * MapCreditLineForFolder does the same from a folder's SOURCES.txt. DataSourceLines gives the
 * About list, where each source appears with its licence.
 */
#include "shell/viewcore/MapCredits.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(MapCredits, TheLineCreditsTheSourcesTheMapNames)
{
    struct Case {
        const char* name;
        const char* sources;
        const char* credit;
    };
    // The last two cases give an empty line. SIGNALEMENT contains IGN and INSEEN contains INSEE,
    // yet neither is credited, and NaturalEarth without a space is not matched either.
    const Case cases[] = {
        {"all four", "OpenStreetMap ODbL; IGN, INSEE (Etalab); Natural Earth", "\xA9 contributeurs OpenStreetMap, IGN, INSEE, Natural Earth"},
        {"no streets", "Admin Express: \xC2\xA9 IGN, INSEE.\nNatural Earth", "\xA9 IGN, INSEE, Natural Earth"},
        {"streets only", "Rues : OpenStreetMap", "\xA9 contributeurs OpenStreetMap"},
        {"addresses and post codes", "Num\xC3\xA9ros : Base Adresse Nationale ; codes postaux (La Poste)",
         "\xA9 Base Adresse Nationale, La Poste"},
        {"words inside other words", "SIGNALEMENT, INSEEN, NaturalEarth", ""},
        {"nothing known", "Carte faite main", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapCreditLine(c.sources), c.credit) << c.name;
}

TEST(MapCredits, AFolderIsCreditedFromItsSourcesFile)
{
    tvtest::TempDir dir;
    EXPECT_EQ(MapCreditLineForFolder(dir.str()), "") << "no sources file, no credit";
    tvtest::WriteFileBytes(dir.file("SOURCES.txt"), "- Rivi\xC3\xA8res : Natural Earth\n- Rues : OpenStreetMap\n");
    // The file lists Natural Earth first, but OpenStreetMap still leads the credit.
    EXPECT_EQ(MapCreditLineForFolder(dir.str()), "\xA9 contributeurs OpenStreetMap, Natural Earth");

    // A named pipe in its place gives no credit, without waiting for a writer.
    std::filesystem::remove(dir.file("SOURCES.txt"));
    // A FIFO takes the file's place. ReturnsWithoutWriter checks that the call comes back though
    // no writer ever opens the pipe.
    tvtest::MakeFifo(dir.file("SOURCES.txt"));
    std::string credit = "x";
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("SOURCES.txt"), [&] { credit = MapCreditLineForFolder(dir.str()); }));
    EXPECT_EQ(credit, "");
}

TEST(MapCredits, TheAboutListGivesEachSourceItsLicence)
{
    std::string all;
    // The lines are joined so that each expected name may be found anywhere in the list.
    for (const std::string& line : DataSourceLines())
        all += line + "\n";
    for (const char* expected : {"OpenStreetMap", "ODbL", "IGN", "INSEE", "Etalab", "Natural Earth", "domaine public",
                                 "Base Adresse Nationale", "La Poste", "GeoNames"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected;
}

} // namespace
