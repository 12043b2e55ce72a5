// Countries and packages: round trips through the builder, and damaged files.
#include "mapengine/mapdb/GrpPackage.h"
#include "mapengine/mapdb/MapCountry.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/PackageWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

using namespace mapbuilder;

namespace {

// Tests for the map package reader, the country description reader and the builder's writers.
// Packages are built from member lists by `EncodePackage` or `WriteCountry` and written to
// temporary folders. They are then read back through `CGrpPackage` and `CMapCountry`. The tests
// cover directory order and lookup in any letter case, reads, seeks and mappings that stay inside
// one member, damaged headers and directories, and short or odd description files. They also check
// that failed writes leave the earlier files in place with no temporary file beside them.
std::vector<PackageMember> SampleMembers()
{
    // Given out of order: the writer sorts the directory.
    return {{"00201.mln", "road bytes"}, {"00005.mln", "ABCDEFGH"}, {"Zeta.DAT", "z"}, {"alpha.txt", ""}};
}

// Lists a folder's file names in sorted order so a test can compare the exact contents of the
// folder, for example to prove that no temporary file is left.
std::vector<std::string> FileNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a fresh temporary folder whose `Info.fcp` holds the four sample members.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("Info.fcp");
        tvtest::WriteFileBytes(path, EncodePackage(SampleMembers()));
    }
    tvtest::TempDir dir;
    std::string path;
};

TEST_F(PackageTest, DirectoryIsSortedByLowerCaseFoldAndFoundInAnyCase)
{
    CGrpPackage p;
    ASSERT_TRUE(p.Open(path.c_str()));
    ASSERT_EQ(p.GetEntryCount(), 4);
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i)
        names.push_back(p.GetEntry(i)->name);
    // Folding to lower case puts "alpha.txt" before "Zeta.DAT", although plain byte order would
    // put 'Z' (0x5A) before 'a' (0x61).
    EXPECT_EQ(names, (std::vector<std::string>{"00005.mln", "00201.mln", "alpha.txt", "Zeta.DAT"}));
    // Each directory entry takes 108 bytes, so four entries give 432.
    EXPECT_EQ(p.GetDirectorySize(), 4 * 108);

    for (const char* name : {"00201.MLN", "00201.mln", "zeta.dat", "ALPHA.TXT"})
        EXPECT_NE(p.FindEntry(name), nullptr) << name;
    EXPECT_EQ(p.FindEntry("00202.mln"), nullptr);
    // "road bytes" is 10 characters; an unknown name gives size 0 rather than an error.
    EXPECT_EQ(p.GetEntrySize("00201.Mln"), 10);
    EXPECT_EQ(p.GetEntrySize("missing"), 0);
}

TEST_F(PackageTest, ReadAndSeekStayInsideTheSelectedMember)
{
    CGrpPackage p;
    ASSERT_TRUE(p.Open(path.c_str()));
    ASSERT_NE(p.SelectEntry("00005.mln"), nullptr);
    char buf[16] = {};
    EXPECT_EQ(p.Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "ABC");
    // Origin 2 counts from the member's end: 8 - 4 puts the position at offset 4.
    p.Seek(4, 2); // the last four bytes
    EXPECT_EQ(p.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "EFGH");
    // Origin 0 sets position 1, then origin 1 adds 2, so reading starts at offset 3 and only 5 of
    // the 8 bytes remain.
    p.Seek(1, 0);
    p.Seek(2, 1);
    EXPECT_EQ(p.Read(buf, 16), 5); // stops at the member's end
    EXPECT_EQ(std::string(buf, 5), "DEFGH");
    EXPECT_EQ(p.Read(buf, 1), 0);

    // `ReadAt` is all or nothing: bytes 6 and 7 are the member's last two, while 6 + 3 = 9 would
    // pass its end of 8.
    EXPECT_TRUE(p.ReadAt(6, buf, 2));
    EXPECT_EQ(std::string(buf, 2), "GH");
    EXPECT_FALSE(p.ReadAt(6, buf, 3));
    EXPECT_FALSE(p.ReadAt(-1, buf, 1));

    // The mapping gives the same bytes under the same bounds.
    const uint8_t* mapped = p.MappedAt(2, 6);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped), 6), "CDEFGH");
    EXPECT_EQ(p.MappedAt(6, 3), nullptr);
    EXPECT_EQ(p.MappedAt(-1, 1), nullptr);
    EXPECT_EQ(p.MappedAt(0, -1), nullptr);
    // After selecting another member, offsets count from that member's own start.
    ASSERT_NE(p.SelectEntry("00201.mln"), nullptr);
    mapped = p.MappedAt(0, 10);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped), 10), "road bytes");

    // An absent member leaves no current member: reads give nothing.
    EXPECT_EQ(p.SelectEntry("absent.mln"), nullptr);
    EXPECT_EQ(p.Read(buf, 4), 0);
    EXPECT_FALSE(p.ReadAt(0, buf, 1));
    EXPECT_EQ(p.MappedAt(0, 1), nullptr);

    // Closing drops the directory, so the package behaves as if no member were selected.
    p.Close();
    EXPECT_EQ(p.SelectEntry("00005.mln"), nullptr);
    EXPECT_EQ(p.Read(buf, 1), 0);
    EXPECT_EQ(p.MappedAt(0, 1), nullptr);
}

// Rebuilding a map replaces its package whole: a program that has the old
// one open (and mapped) keeps reading the old bytes.
TEST_F(PackageTest, RebuiltPackageLeavesAnOpenOneIntact)
{
    CGrpPackage p;
    ASSERT_TRUE(p.Open(path.c_str()));
    ASSERT_NE(p.SelectEntry("00005.mln"), nullptr);
    // The rebuild writes a one-byte `00005.mln` over the same folder while `p` still holds the old
    // package open and selected.
    ASSERT_TRUE(WriteCountry(dir.str(), CountryInfo{}, {{"00005.mln", "x"}}));
    const uint8_t* mapped = p.MappedAt(0, 8);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped), 8), "ABCDEFGH");

    CGrpPackage rebuilt;
    ASSERT_TRUE(rebuilt.Open(path.c_str()));
    EXPECT_EQ(rebuilt.GetEntrySize("00005.mln"), 1);
    EXPECT_EQ(FileNames(dir.str()), (std::vector<std::string>{"Info.fcp", "Info.mln"})) << "no temporary file left";
}

// Each case damages a copy of a good package. Open still succeeds on every existing file, and only
// the number of members it keeps is checked.
TEST(PackageDamage, BadOrTruncatedPackagesHaveNoMembers)
{
    tvtest::TempDir dir;
    std::string good = EncodePackage(SampleMembers());
    struct Case {
        const char* what;
        std::string bytes;
        int entries;
    };
    // Offsets used below: a 1040-byte header with the entry count at byte 4 and the directory size
    // at byte 8, then 108-byte entries whose name takes their first 24 bytes.
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string hugeCount = good;
    int32_t huge = 0x7fffffff;
    std::memcpy(&hugeCount[4], &huge, 4);
    std::string negative = good;
    int32_t minus = -3;
    std::memcpy(&negative[4], &minus, 4);
    std::string badSize = good; // the directory size field alone is wrong
    std::memcpy(&badSize[8], &minus, 4);
    // The second entry (00201.mln) points past the end of the file.
    std::string pastEnd = good;
    // The file's own length is written as the 4-byte field at byte 28 of the second entry; only
    // that entry is dropped, leaving 3.
    int32_t far = static_cast<int32_t>(good.size());
    std::memcpy(&pastEnd[1040 + 108 + 28], &far, 4);
    // The name field has no NUL.
    std::string longName = good;
    std::memset(&longName[1040 + 3 * 108], 'z', 24);

    // A directory cut partway through the second entry keeps no entries at all, but a wrong
    // directory size field alone keeps all four.
    const Case cases[] = {
        {"bad magic", badMagic, 0},
        {"header only", good.substr(0, 1040), 0},
        {"cut in the directory", good.substr(0, 1040 + 108 + 50), 0},
        {"short header", good.substr(0, 100), 0},
        {"empty file", "", 0},
        {"huge entry count", hugeCount, 0},
        {"negative entry count", negative, 0},
        {"directory size disagrees", badSize, 4},
        {"member past the end", pastEnd, 3},
        {"name without NUL", longName, 4},
    };
    for (const Case& c : cases) {
        std::string path = dir.file("p.fcp");
        tvtest::WriteFileBytes(path, c.bytes);
        CGrpPackage p;
        EXPECT_TRUE(p.Open(path.c_str())) << c.what;
        EXPECT_EQ(p.GetEntryCount(), c.entries) << c.what;
        // Even a name field filled with 24 'z' bytes must come back as a string shorter than its
        // field.
        for (int i = 0; i < p.GetEntryCount(); ++i)
            EXPECT_LT(std::strlen(p.GetEntry(i)->name), 24u) << c.what;
    }
    // Only a file that does not exist makes `Open` fail.
    CGrpPackage missing;
    EXPECT_FALSE(missing.Open(dir.file("none.fcp").c_str()));
    EXPECT_EQ(missing.FindEntry("00201.mln"), nullptr);
}

CountryInfo SampleInfo()
{
    CountryInfo info;
    info.name = "France";
    // Single non-ASCII bytes check that the reader returns text byte for byte.
    info.title = "France m\xE9tropolitaine";
    info.version = "2026.1";
    info.roadDataCheck = 12345;
    info.reserved = -7;
    info.homeX = 2.35f;
    info.homeY = 48.85f;
    info.homeScale = 1200.0f;
    // The literal is split because a hex escape takes every hex digit after it, so "\xC7AISE"
    // would read \xC7A as one escape.
    info.aliases = {"FRANCE", "FR", "R\xC9PUBLIQUE FRAN\xC7" "AISE"};
    return info;
}

TEST(MapCountry, ReadsDescriptionAndOpensPackage)
{
    tvtest::TempDir dir;
    ASSERT_TRUE(WriteCountry(dir.file("France"), SampleInfo(), SampleMembers()));
    CMapCountry c;
    // Before `Open` the country has index -1, is shown and is not current.
    EXPECT_EQ(c.GetIndex(), -1);
    EXPECT_TRUE(c.IsShown());
    EXPECT_FALSE(c.IsCurrent());
    c.Open(dir.file("France").c_str(), 3);
    // `Open` adds a trailing slash to the folder it was given.
    EXPECT_EQ(c.GetFolder(), dir.file("France") + "/");
    EXPECT_EQ(c.GetIndex(), 3);
    EXPECT_STREQ(c.GetName(), "France");
    EXPECT_STREQ(c.GetTitle(), "France m\xE9tropolitaine");
    EXPECT_STREQ(c.GetVersion(), "2026.1");
    EXPECT_EQ(c.GetRoadDataCheck(), 12345);
    EXPECT_EQ(c.GetReserved(), -7);
    EXPECT_FLOAT_EQ(c.GetHomeX(), 2.35f);
    EXPECT_FLOAT_EQ(c.GetHomeY(), 48.85f);
    EXPECT_FLOAT_EQ(c.GetHomeScale(), 1200.0f);
    // Coordinate mode and datum are not set in `CountryInfo`; they come back as 0 and "WGS84".
    EXPECT_EQ(c.GetCoordinateMode(), 0);
    EXPECT_STREQ(c.GetDatum(), "WGS84");
    ASSERT_EQ(c.GetAliasCount(), 3);
    EXPECT_STREQ(c.GetAlias(2), "R\xC9PUBLIQUE FRAN\xC7" "AISE");
    // An alias index past the count gives null.
    EXPECT_EQ(c.GetAlias(3), nullptr);
    EXPECT_TRUE(c.GetPackage().IsOpen());
    EXPECT_EQ(c.GetPackage().GetEntrySize("00201.mln"), 10);
}

TEST(MapCountry, MissingOrShortDescription)
{
    tvtest::TempDir dir;
    std::string folder = dir.file("X");
    ASSERT_TRUE(WriteCountry(folder, SampleInfo(), SampleMembers()));
    std::string full = tvtest::ReadFileBytes(folder + "/Info.mln");

    // No description: empty fields and no package, although Info.fcp exists.
    std::filesystem::remove(folder + "/Info.mln");
    CMapCountry none;
    none.Open(folder.c_str(), 0);
    EXPECT_STREQ(none.GetName(), "");
    EXPECT_EQ(none.GetAliasCount(), 0);
    EXPECT_FALSE(none.GetPackage().IsOpen());

    // Cut inside the second alias: only the whole alias is kept.
    tvtest::WriteFileBytes(folder + "/Info.mln", full.substr(0, 1452 + 64 + 10));
    CMapCountry cut;
    cut.Open(folder.c_str(), 0);
    EXPECT_STREQ(cut.GetName(), "France");
    EXPECT_EQ(cut.GetAliasCount(), 1);
    EXPECT_TRUE(cut.GetPackage().IsOpen());

    // Cut inside the home view: the fields before it are read, the rest stay zero.
    tvtest::WriteFileBytes(folder + "/Info.mln", full.substr(0, 398));
    CMapCountry shortFile;
    shortFile.Open(folder.c_str(), 0);
    EXPECT_EQ(shortFile.GetRoadDataCheck(), 12345);
    EXPECT_FLOAT_EQ(shortFile.GetHomeX(), 2.35f);
    EXPECT_FLOAT_EQ(shortFile.GetHomeY(), 0.0f);
    EXPECT_EQ(shortFile.GetAliasCount(), 0);

    // A huge alias count is not trusted beyond the bytes that exist.
    std::string huge = full;
    // The alias count at byte 1448 claims 0x40000000, but only the three records present are read.
    int32_t n = 0x40000000;
    std::memcpy(&huge[1448], &n, 4);
    tvtest::WriteFileBytes(folder + "/Info.mln", huge);
    CMapCountry hugeCount;
    hugeCount.Open(folder.c_str(), 0);
    EXPECT_EQ(hugeCount.GetAliasCount(), 3);

    // No aliases.
    CountryInfo noAlias = SampleInfo();
    noAlias.aliases.clear();
    tvtest::WriteFileBytes(folder + "/Info.mln", EncodeCountryInfo(noAlias));
    CMapCountry zero;
    // A folder already ending in a slash is not given a second one.
    zero.Open((folder + "/").c_str(), 0);
    EXPECT_EQ(zero.GetAliasCount(), 0);
    EXPECT_EQ(zero.GetFolder(), folder + "/");
}

// Named pipes in place of a country's files: the country opens as far as
// its real files allow, without waiting for a writer.
TEST(MapCountry, NamedPipesInPlaceOfItsFilesAreNotWaitedOn)
{
    tvtest::TempDir dir;
    const std::string folder = dir.str() + "/";
    tvtest::MakeFifo(dir.file("Info.mln"));
    CMapCountry described;
    // The helper checks that `Open` returns while nothing writes to the pipe; the description then
    // reads as empty.
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("Info.mln"), [&] { described.Open(folder.c_str(), 0); }));
    EXPECT_EQ(described.GetAliasCount(), 0);

    std::filesystem::remove(dir.file("Info.mln"));
    tvtest::WriteFileBytes(dir.file("Info.mln"), EncodeCountryInfo(SampleInfo()));
    tvtest::MakeFifo(dir.file("Info.fcp"));
    CMapCountry packaged;
    // A real description with a pipe as package gives three aliases and a package with no entries.
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("Info.fcp"), [&] { packaged.Open(folder.c_str(), 0); }));
    EXPECT_EQ(packaged.GetAliasCount(), 3);
    EXPECT_EQ(packaged.GetPackage().GetEntryCount(), 0);
}

// A package that fails to be written leaves the one it was to replace.
TEST(PackageFileWriter, RefusesMoreMembersThanReservedAndKeepsTheOldPackage)
{
    tvtest::TempDir dir;
    const std::string old = EncodePackage(SampleMembers());
    tvtest::WriteFileBytes(dir.file("p.fcp"), old);
    PackageFileWriter w;
    // Room is reserved for one member, so the second is refused and `Finish` fails without
    // touching `p.fcp`.
    ASSERT_TRUE(w.Create(dir.file("p.fcp"), 1));
    EXPECT_TRUE(w.AddMember("a", "1"));
    EXPECT_FALSE(w.AddMember("b", "2"));
    EXPECT_FALSE(w.Finish());
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("p.fcp")), old);
    EXPECT_EQ(FileNames(dir.str()), std::vector<std::string>{"p.fcp"}) << "no temporary file left";
}

// A build that fails (a full disk) leaves the old description and package as
// they were: neither takes its place before both are written whole, whether
// the room runs out in the description or in the package.
TEST(WriteCountry, AFailedBuildLeavesTheOldPair)
{
    tvtest::TempDir dir;
    ASSERT_TRUE(WriteCountry(dir.str(), SampleInfo(), SampleMembers()));
    const std::string info = tvtest::ReadFileBytes(dir.file("Info.mln"));
    const std::string package = tvtest::ReadFileBytes(dir.file("Info.fcp"));
    CountryInfo newer = SampleInfo();
    newer.version = "2027.1";
    const std::vector<PackageMember> members = {{"00201.mln", std::string(50000, 'r')}};
    // With 10 bytes of room the description itself cannot be written. With its size plus 100 the
    // description fits but the 50000-byte package does not.
    for (int64_t room : {int64_t{10}, static_cast<int64_t>(EncodeCountryInfo(newer).size()) + 100}) {
        SCOPED_TRACE(room);
        {
            // The disk limit holds only inside this block, so the checks after it and the final
            // build run without it.
            tvtest::FullDisk full(room);
            EXPECT_FALSE(WriteCountry(dir.str(), newer, members));
        }
        EXPECT_EQ(tvtest::ReadFileBytes(dir.file("Info.mln")), info);
        EXPECT_EQ(tvtest::ReadFileBytes(dir.file("Info.fcp")), package);
        EXPECT_EQ(FileNames(dir.str()), (std::vector<std::string>{"Info.fcp", "Info.mln"}));
    }
    // Once room is back, the same build succeeds and replaces the description.
    ASSERT_TRUE(WriteCountry(dir.str(), newer, members));
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("Info.mln")), EncodeCountryInfo(newer));
}

} // namespace
