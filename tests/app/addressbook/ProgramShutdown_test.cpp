// The program as built, over a vCard folder: the contacts read at start-up
// reach the flag file when the program ends, and a later run that finds no
// new contact leaves the file as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sources/addressbook/ContactFlagStore.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Single quotes keep each temporary path one word for the shell that std::system runs.
std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}

TEST(ProgramShutdown, TheContactsReachTheFlagFileWhenTheProgramEnds)
{
    tvtest::TempDir dir;
    const std::string map = dir.file("carto");
    ASSERT_TRUE(geotest::WriteGeoTestMap(map));
    const std::string cards = dir.file("contacts");
    fs::create_directories(cards);
    // One card whose address is a town only and one card with no address, so the flag file should
    // hold both contacts.
    tvtest::WriteFileBytes(cards + "/a.vcf", "BEGIN:VCARD\nVERSION:3.0\nUID:a\nFN:Mairie\n"
                                             "ADR;TYPE=WORK:;;;Dijon;;21000;France\nEND:VCARD\n");
    tvtest::WriteFileBytes(cards + "/b.vcf", "BEGIN:VCARD\nVERSION:4.0\nUID:b\nFN:Sans Adresse\nEND:VCARD\n");
    tvtest::WriteMapFolderSetting(dir.str(), map);
    // The settings file points the program at the card folder through its DossierContacts value.
    tvtest::WriteFileBytes(dir.file("user.reg"),
                           "[Software\\Dravelin\\Trevolunde\\Settings]\n\"DossierContacts\"=\"" + cards + "\"\n");
    const std::string data = dir.file("donnees");
    const std::string exe = std::string(TV_BINARY_DIR) + "/shell/trevolunde";
    // The settings and data folders reach the program through its environment; timeout ends a run
    // that hangs, and the run then fails the exit-status check.
    const std::string command = "TV_SETTINGS_DIR=" + Quoted(dir.str()) + " TV_DATA_DIR=" + Quoted(data) +
                                " timeout 60 " + Quoted(exe) + " -Embedding --screenshot " +
                                Quoted(dir.file("window.png"));
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    CContactFlagStore stored(data);
    ASSERT_TRUE(stored.Load());
    // Both cards are counted, including the one with no address.
    EXPECT_EQ(stored.GetCount(), 2);
    EXPECT_TRUE(fs::is_regular_file(fs::path(data) / "SavePoint.dat")) << "the located town is cached";

    const std::string first = tvtest::ReadFileBytes(stored.FilePath().string());
    // The write time and bytes of the first run are kept so the second run can be compared with
    // them.
    const auto written = fs::last_write_time(stored.FilePath());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The second run finds the same two contacts, so an equal write time shows the file was left
    // alone.
    EXPECT_EQ(fs::last_write_time(stored.FilePath()), written) << "nothing changed: not written again";
    EXPECT_EQ(tvtest::ReadFileBytes(stored.FilePath().string()), first);
}

} // namespace
