#pragma once
// The small demo map (Paris, the Hauts-de-Seine, Monaco) built from
// ../shared/data and the registry cache, and a fixture that opens its France;
// skipped without the shared data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "mapengine/mapdb/MapCountry.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/FranceMap.h"

namespace francemap_test {

using francemap::BuildFranceMap;
using francemap::BuildOptions;
using francemap::BuildReport;

// The map's folder; str() as the tests' temporary folders give it.
struct SmallMapDir : std::filesystem::path {
    using std::filesystem::path::path;
    std::string str() const { return string(); }
};

struct SmallMap {
    SmallMapDir dir;
    bool ok = false;
    std::string error;
    std::string str() const { return dir.string(); }
};

// The registry cache of scripts/fetch-demo-data.sh, found as the scripts find it.
inline std::string RegistryCache()
{
    if (const char* cache = std::getenv("TV_DATA_CACHE"))
        return cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"))
        return std::string(xdg) + "/trevolunde";
    const char* home = std::getenv("HOME");
    return home ? std::string(home) + "/.cache/trevolunde" : std::string();
}

// The small map for the tests of this program. CTest builds it once for a
// whole run (build_small_map.sh, named by TV_SMALL_DEMO_MAP), since every
// test runs in a process of its own and a build takes a minute; a program
// started by hand builds its own into a temporary folder.
inline SmallMap& Built()
{
    static SmallMap map;
    static tvtest::TempDir own;
    static bool done = false;
    if (done)
        return map;
    done = true;
    if (const char* given = std::getenv("TV_SMALL_DEMO_MAP")) {
        map.dir = given;
        map.ok = std::filesystem::is_directory(map.dir / "Pays" / "France");
        if (!map.ok)
            map.error = "the small demo map of this run is missing: " + map.dir.string();
        return map;
    }
    BuildOptions options;
    options.output = own.str();
    options.sharedData = tvtest::SharedDataDir().string();
    options.cache = RegistryCache();
    options.small = true;
    BuildReport report;
    map.dir = own.str();
    map.ok = BuildFranceMap(options, report, &map.error);
    return map;
}

// The small map built once, its France opened; skipped without the data.
class FranceMapSmall : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (tvtest::SharedDataDir().empty())
            GTEST_SKIP() << "../shared/data absent: the small demo map is not built";
        map = &Built();
        ASSERT_TRUE(map->ok) << map->error;
        france.Open((map->str() + "/Pays/France/").c_str(), 0);
    }

    SmallMap* map = nullptr;
    CMapCountry france;
};

} // namespace francemap_test
