// The three geocoding caches: their files, look-ups and saves, with the real
// geocoder on the geocoder's small map locating the misses.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "sources/geocache/BaseGeocodeCache.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/geocache/ContactGeocodeCache.h"
#include "platform/settings/AtomicFile.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

ContactBaseRecord Company(const char* address, const char* postCode, const char* town, const char* country = "")
{
    return contacttest::MakeRecord({"Soci\xE9t\xE9", address, postCode, town, country});
}

uint32_t Word(const std::string& bytes, std::size_t offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return v;
}

uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

class GeocodeCacheTest : public ::testing::Test {
protected:
    tvtest::TempDir data;
    tvtest::CountingGeocoder geocoder{tvtest::GeoTestMapFolder()};
};

TEST_F(GeocodeCacheTest, MissIsGeocodedAppendedAndFoundAfterTheSave)
{
    CBaseGeocodeCache cache(data.path());
    cache.Load();
    ContactBaseRecord a = Company("12 rue de la Libert\xE9", "21000", "Dijon");
    int level = -1;
    EXPECT_FALSE(cache.Locate(a, level, true, geocoder));
    EXPECT_EQ(level, 6);
    EXPECT_EQ(a.level, 6);
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(cache.IsDirty());
    EXPECT_EQ(cache.GetSortedCount(), 0);
    EXPECT_EQ(cache.GetCapacity(), 512);
    EXPECT_EQ(std::string(cache.GetRecord(0)->country), "FRANCE"); // an empty country is stored as FRANCE

    // Appended records are not searched until the next save: the same new
    // address is geocoded and stored twice.
    ContactBaseRecord twice = a;
    EXPECT_FALSE(cache.Locate(twice, level, true, geocoder));
    EXPECT_EQ(geocoder.Calls(), 2);
    EXPECT_EQ(cache.GetCount(), 2);

    ASSERT_TRUE(cache.Save());
    EXPECT_FALSE(cache.IsDirty());
    EXPECT_EQ(cache.GetSortedCount(), 2);
    EXPECT_FALSE(cache.Save()); // nothing left to write

    ContactBaseRecord b = Company("12 rue de la Libert\xE9", "21000", "Dijon", "FRANCE");
    EXPECT_TRUE(cache.Locate(b, level, true, geocoder));
    EXPECT_EQ(geocoder.Calls(), 2);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.level, 6);
}

// Misses appended one by one: the array grows in whole steps of 512 records
// but by half its size at least, so that a first pass over a large base
// copies it a few times, not once every 512 records.
TEST_F(GeocodeCacheTest, CapacityGrowsInStepsOf512ByHalfItsSizeAtLeast)
{
    CBaseGeocodeCache cache(data.path());
    std::vector<int> capacities;
    for (int i = 0; i < 10000; ++i) {
        ContactBaseRecord r = Company("rue Inconnue", "21000", "Dijon");
        int level = -1;
        cache.Locate(r, level, true, geocoder);
        ASSERT_GE(cache.GetCapacity(), cache.GetCount());
        ASSERT_EQ(cache.GetCapacity() % 512, 0);
        if (capacities.empty() || capacities.back() != cache.GetCapacity())
            capacities.push_back(cache.GetCapacity());
    }
    EXPECT_EQ(capacities.front(), 512);
    for (size_t i = 1; i < capacities.size(); ++i)
        EXPECT_GE(capacities[i], capacities[i - 1] + std::max(512, capacities[i - 1] / 2)) << i;
    EXPECT_LE(capacities.size(), 10u); // 20 with steps of 512

    // Room asked for known misses: one step to the next multiple of 512.
    ASSERT_EQ(cache.GetCapacity(), 13824);
    cache.ReserveForMisses(5000);
    EXPECT_EQ(cache.GetCapacity(), 15360); // 10000 + 5000, rounded up
    cache.ReserveForMisses(100);           // room enough already
    EXPECT_EQ(cache.GetCapacity(), 15360);
}

// The real geocoder, except that one street gets an answer no cache file
// gives back (a position that is not a number): a faulty locator.
class UnreadableAnswerFor : public IAddressLocator {
public:
    UnreadableAnswerFor(IAddressLocator& real, std::string street) : m_real(real), m_street(std::move(street)) {}
    void GeocodeAddress(const std::string& street, const std::string& postCode, const std::string& town,
                        const std::string& country, GeocodedPlace& place) override
    {
        m_real.GeocodeAddress(street, postCode, town, country, place);
        if (street == m_street)
            place.x = std::nanf("");
    }

private:
    IAddressLocator& m_real;
    std::string m_street;
};

// What a contact-base load keeps in memory after its save is what reading
// the file back would give: a sorted part read from a file, misses appended
// behind it (one twice, one cut to its slot, one with an answer the reader
// leaves out), all sorted together.
TEST_F(GeocodeCacheTest, SaveAndReloadHoldsWhatItsFileGivesBack)
{
    {
        CBaseGeocodeCache first(data.path());
        ContactBaseRecord r = Company("5 rue de la Gare", "21300", "Chenove");
        int level = 0;
        first.Locate(r, level, true, geocoder);
    }
    CBaseGeocodeCache cache(data.path());
    cache.Load();
    ASSERT_EQ(cache.GetCount(), 1);
    UnreadableAnswerFor locator(geocoder, "Place Darcy");
    const std::string longStreet = "12 rue de la Libert\xE9 " + std::string(200, 'x');
    ContactBaseRecord records[] = {Company("Boulevard Carnot", "21000", "Dijon"),
                                   Company("Place Darcy", "21000", "Dijon"),
                                   Company(longStreet.c_str(), "21000", "Dijon"),
                                   Company("Boulevard Carnot", "21000", "Dijon"),
                                   Company("3 rue Neuve", "1000", "Bruxelles", "Belgique"),
                                   Company("", "21850", "Saint-Apollinaire")};
    for (ContactBaseRecord& r : records) {
        int level = 0;
        cache.Locate(r, level, true, locator);
    }
    ASSERT_EQ(cache.GetCount(), 7);
    ASSERT_TRUE(cache.SaveAndReload());
    EXPECT_EQ(cache.GetCount(), 6); // the record with no readable position is left out, as the reader does
    EXPECT_EQ(cache.GetSortedCount(), 6);

    CBaseGeocodeCache read(data.path());
    read.Load();
    tvtest::ExpectSameCacheContent(cache, read);
    EXPECT_FALSE(cache.SaveAndReload()); // nothing to write: nothing changes
    tvtest::ExpectSameCacheContent(cache, read);

    // A failed write leaves the cache as Save does: dirty, its records kept.
    CBaseGeocodeCache blocked(data.path() / "SaveBase.dat" / "not-a-folder");
    ContactBaseRecord r = Company("Boulevard Carnot", "21000", "Dijon");
    int level = 0;
    blocked.Locate(r, level, true, geocoder);
    EXPECT_FALSE(blocked.SaveAndReload());
    EXPECT_TRUE(blocked.IsDirty());
    EXPECT_EQ(blocked.GetCount(), 1);
}

TEST_F(GeocodeCacheTest, FileHoldsRecordsInDescendingKeyOrderWithMaskedCoordinates)
{
    {
        CBaseGeocodeCache cache(data.path());
        int level = 0;
        ContactBaseRecord records[] = {Company("Boulevard Carnot", "21000", "Dijon"),
                                       Company("5 rue de la Gare", "21300", "Chenove"),
                                       Company("", "21850", "Saint-Apollinaire"),
                                       Company("3 rue Neuve", "1000", "Bruxelles", "Belgique")};
        for (ContactBaseRecord& r : records)
            cache.Locate(r, level, true, geocoder);
    } // the destructor writes the changed cache
    const std::string bytes = tvtest::ReadFileBytes((data.path() / "SaveBase.dat").string());
    ASSERT_EQ(bytes.size(), 8u + 4 * 344);
    EXPECT_EQ(Word(bytes, 0), 2007u);
    EXPECT_EQ(Word(bytes, 4), 4u);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < 4; ++i)
        keys.push_back(std::string(bytes.c_str() + 8 + i * 344 + 256) + "|" + (bytes.c_str() + 8 + i * 344 + 192));
    EXPECT_EQ(keys, (std::vector<std::string>{"FRANCE|Saint-Apollinaire", "FRANCE|Dijon", "FRANCE|Chenove",
                                              "Belgique|Bruxelles"}));

    CBaseGeocodeCache read(data.path());
    read.Load();
    ASSERT_EQ(read.GetCount(), 4);
    EXPECT_EQ(read.GetSortedCount(), 4);
    EXPECT_FALSE(read.IsDirty());
    for (int i = 0; i < 4; ++i) {
        const GeocodeCacheRecord* r = read.GetRecord(i);
        const std::size_t at = 8 + static_cast<std::size_t>(i) * 344;
        EXPECT_NE(Word(bytes, at + 320), Bits(r->x)) << i; // masked on disk
        EXPECT_EQ(static_cast<int>(Word(bytes, at + 328)), r->level) << i;
        EXPECT_GT(r->level, 3) << i;
        EXPECT_GT(r->x, 4.0f) << i;
        EXPECT_LT(r->x, 5.5f) << i;
    }
}

TEST_F(GeocodeCacheTest, ClientAndContactCachesTakeTheCountryAsGivenInTheir348ByteLayout)
{
    {
        CClientGeocodeCache clients(data.path());
        float x = 0, y = 0;
        uint8_t level = 0, status = 0;
        EXPECT_FALSE(clients.Locate("Boulevard Carnot", "21000", "Dijon", "France", x, y, level, status, geocoder));
        EXPECT_EQ(level, 5);
        EXPECT_FALSE(clients.Locate("Boulevard Carnot", "21000", "Dijon", "", x, y, level, status, geocoder));
        EXPECT_EQ(geocoder.asked.at(1).country, ""); // no FRANCE default for clients
        EXPECT_EQ(level, 0);                         // no country of the map is named ""
        EXPECT_EQ(clients.GetCount(), 1);            // and that answer is not kept
        CContactGeocodeCache contacts(data.path());
        GeocodedPlace place;
        int contactLevel = 0;
        EXPECT_FALSE(contacts.Locate("", "21000", "Dijon", "France", place, contactLevel, geocoder));
        EXPECT_EQ(contactLevel, 4);
    }
    const std::string cli = tvtest::ReadFileBytes((data.path() / "SauveCli.dat").string());
    ASSERT_EQ(cli.size(), 8u + 348);
    EXPECT_EQ(cli.c_str() + 8 + 256, std::string("France")); // as given
    EXPECT_EQ(Word(cli, 8 + 320), 5u);                       // level at 320 in this layout
    const std::string point = tvtest::ReadFileBytes((data.path() / "SavePoint.dat").string());
    EXPECT_EQ(point.size(), 8u + 348);
    EXPECT_EQ(Word(point, 8 + 320), 4u);

    CClientGeocodeCache again(data.path());
    again.Load();
    float x = 0, y = 0;
    uint8_t level = 0, status = 0;
    geocoder.asked.clear();
    EXPECT_TRUE(again.Locate("Boulevard Carnot", "21000", "Dijon", "France", x, y, level, status, geocoder));
    EXPECT_EQ(geocoder.Calls(), 0);
    EXPECT_EQ(level, 5);
}

TEST_F(GeocodeCacheTest, DamagedOrForeignFilesReadAsAnEmptyCache)
{
    CBaseGeocodeCache good(data.path());
    ContactBaseRecord r = Company("Boulevard Carnot", "21000", "Dijon");
    int level = 0;
    good.Locate(r, level, true, geocoder);
    ASSERT_TRUE(good.Save());
    const std::string path = (data.path() / "SaveBase.dat").string();
    const std::string bytes = tvtest::ReadFileBytes(path);
    auto withWord = [&](std::size_t offset, uint32_t v) {
        std::string b = bytes;
        for (int i = 0; i < 4; ++i)
            b[offset + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
        int count;
    } cases[] = {
        {"intact", bytes, 1},
        {"another version", withWord(0, 2006), 0},
        {"count above the records", withWord(4, 2), 0},
        {"huge count", withWord(4, 0x7FFFFFFF), 0},
        {"negative count", withWord(4, 0xFFFFFFFF), 0},
        {"count below the records", bytes + std::string(344, '\0'), 0},
        {"cut record", bytes.substr(0, bytes.size() - 1), 0},
        {"cut header", bytes.substr(0, 6), 0},
        {"level out of range", withWord(8 + 328, 77), 0},
        {"status out of range", withWord(8 + 332, 9), 0},
        {"not a number", withWord(8 + 320, 0x7FC00000u ^ 0x5A3C96E1u), 0},
    };
    for (const Case& c : cases) {
        tvtest::WriteFileBytes(path, c.bytes);
        CBaseGeocodeCache cache(data.path());
        cache.Load();
        EXPECT_EQ(cache.GetCount(), c.count) << c.name;
        EXPECT_FALSE(cache.IsDirty()) << c.name;
    }
    // Another version is overwritten by the next save.
    tvtest::WriteFileBytes(path, withWord(0, 2006));
    CBaseGeocodeCache cache(data.path());
    cache.Load();
    cache.Locate(r, level, true, geocoder);
    ASSERT_TRUE(cache.Save());
    EXPECT_EQ(Word(tvtest::ReadFileBytes(path), 0), 2007u);
}

// Without a map every address is answered "country not covered". None of
// the three caches keeps that answer, nor takes it from a file an earlier
// version wrote so: the map chosen later places the address.
TEST_F(GeocodeCacheTest, AnswersGivenWithoutAMapAreNotKept)
{
    tvtest::CountingGeocoder noMap(data.file("pas-de-carte"));
    struct Cache {
        const char* file;
        const GeocodeCacheLayout& layout;
        // Locates Boulevard Carnot through a cache of the folder read from
        // its file, which is written when the cache goes; gives the level.
        std::function<int(const std::filesystem::path&, IAddressLocator&)> locate;
    } caches[] = {
        {"SaveBase.dat", kBaseCacheLayout,
         [](const std::filesystem::path& folder, IAddressLocator& locator) {
             CBaseGeocodeCache cache(folder);
             cache.Load();
             ContactBaseRecord r = Company("Boulevard Carnot", "21000", "Dijon", "France");
             int level = -1;
             cache.Locate(r, level, true, locator);
             return level;
         }},
        {"SauveCli.dat", kClientCacheLayout,
         [](const std::filesystem::path& folder, IAddressLocator& locator) {
             CClientGeocodeCache cache(folder);
             cache.Load();
             float x = 0, y = 0;
             uint8_t level = 0, status = 0;
             cache.Locate("Boulevard Carnot", "21000", "Dijon", "France", x, y, level, status, locator);
             return static_cast<int>(level);
         }},
        {"SavePoint.dat", kClientCacheLayout,
         [](const std::filesystem::path& folder, IAddressLocator& locator) {
             CContactGeocodeCache cache(folder);
             cache.Load();
             GeocodedPlace place;
             int level = -1;
             cache.Locate("Boulevard Carnot", "21000", "Dijon", "France", place, level, locator);
             return level;
         }},
    };
    for (const Cache& c : caches) {
        SCOPED_TRACE(c.file);
        tvtest::TempDir folder;
        const std::string file = folder.file(c.file);
        EXPECT_EQ(c.locate(folder.path(), noMap), 0);
        EXPECT_FALSE(std::filesystem::exists(file)) << "an answer without a map was kept";

        // A file that an earlier version wrote without a map.
        GeocodeCacheRecord unplaced;
        SetGeocodeKey(unplaced, "Boulevard Carnot", "21000", "Dijon", "France");
        unplaced.status = kPlaceCountryNotCovered;
        tvtest::WriteFileBytes(file, EncodeGeocodeCache({unplaced}, c.layout));
        geocoder.asked.clear();
        EXPECT_EQ(c.locate(folder.path(), geocoder), 5);
        EXPECT_EQ(geocoder.Calls(), 1);
        // What the map says is kept, and answered from the file next time.
        EXPECT_EQ(c.locate(folder.path(), geocoder), 5);
        EXPECT_EQ(geocoder.Calls(), 1);
    }
    EXPECT_EQ(noMap.Calls(), 3);
}

TEST_F(GeocodeCacheTest, FailedWriteKeepsTheWorkForTheNextSave)
{
    // The folder's place is taken by a file: nothing can be written there.
    const std::filesystem::path blocked = data.path() / "occupied";
    tvtest::WriteFileBytes(blocked.string(), "x");
    CBaseGeocodeCache cache(blocked);
    ContactBaseRecord r = Company("Boulevard Carnot", "21000", "Dijon");
    int level = 0;
    cache.Locate(r, level, true, geocoder);
    EXPECT_FALSE(cache.Save());
    EXPECT_TRUE(cache.IsDirty());
    EXPECT_EQ(cache.GetCount(), 1);
    EXPECT_EQ(tvtest::ReadFileBytes(blocked.string()), "x");


    // Once the folder can be made, the same cache writes its work.
    std::filesystem::remove(blocked);
    EXPECT_TRUE(cache.Save());
    EXPECT_FALSE(cache.IsDirty());
    CBaseGeocodeCache read(blocked);
    read.Load();
    EXPECT_EQ(read.GetCount(), 1);
}

TEST_F(GeocodeCacheTest, UnchangedCacheIsNotWritten)
{
    {
        CBaseGeocodeCache cache(data.path());
        cache.Load();
        ContactBaseRecord r = Company("Boulevard Carnot", "21000", "Dijon");
        int level = 0;
        cache.Locate(r, level, false, geocoder); // town-only: the cache is neither searched nor changed
        EXPECT_EQ(level, 4);
        EXPECT_EQ(cache.GetCount(), 0);
        EXPECT_FALSE(cache.IsDirty());
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / "SaveBase.dat"));
    EXPECT_EQ(geocoder.asked.at(0).street, "");
}

// A cache write killed between its write and its rename leaves a temporary
// file as large as the cache beside it: the next start (Load) or the next
// write of that cache removes it. A temporary file that a live writer holds
// (another copy of the program on the same folder) stays.
TEST_F(GeocodeCacheTest, LeftoversOfAKilledWriteGoAtTheNextStartOrWrite)
{
    namespace fs = std::filesystem;
    // A write of name killed before its rename, a minute ago.
    auto killedWrite = [this](const char* name) {
        const pid_t child = ::fork();
        if (child == 0) {
            tvsettings::AtomicFile write(data.path() / name);
            write.Write(std::string(4096, 'x'));
            ::_exit(write.Failed() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (const auto& entry : fs::directory_iterator(data.path()))
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    };
    auto temporaries = [this](const std::string& name) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(data.path()))
            if (entry.path().filename().string().rfind(name + ".", 0) == 0)
                found.push_back(entry.path().filename().string());
        return found;
    };
    ContactBaseRecord company = Company("Boulevard Carnot", "21000", "Dijon");
    const struct {
        const char* name;
        const char* file;
        std::function<void()> next; // the start or the write that follows
    } cases[] = {
        {"contact base cache, next start", "SaveBase.dat", [&] { CBaseGeocodeCache(data.path()).Load(); }},
        {"clients cache, next start", "SauveCli.dat", [&] { CClientGeocodeCache(data.path()).Load(); }},
        {"address book cache, next start", "SavePoint.dat", [&] { CContactGeocodeCache(data.path()).Load(); }},
        {"contact base cache, next write", "SaveBase.dat",
         [&] {
             CBaseGeocodeCache cache(data.path());
             int level = 0;
             cache.Locate(company, level, true, geocoder);
             ASSERT_TRUE(cache.Save());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        killedWrite(c.file);
        ASSERT_EQ(temporaries(c.file).size(), 1u);
        tvsettings::AtomicFile live(data.path() / c.file); // another program's write under way
        ASSERT_TRUE(live.Write("live"));
        const std::vector<std::string> withLive = temporaries(c.file);
        ASSERT_EQ(withLive.size(), 2u);
        for (const std::string& name : withLive)
            fs::last_write_time(data.path() / name, fs::file_time_type::clock::now() - std::chrono::minutes(1));
        c.next();
        EXPECT_EQ(temporaries(c.file).size(), 1u) << "the live writer's file only";
    }
}

} // namespace
