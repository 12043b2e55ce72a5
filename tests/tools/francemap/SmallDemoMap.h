#pragma once
// The small demo map (Paris, the Hauts-de-Seine, Monaco) built once per test
// program from ../shared/data and the registry cache, and a fixture that
// opens its France; skipped without the shared data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mapengine/mapdb/MapCountry.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/FranceMap.h"

namespace francemap_test {

using francemap::BuildFranceMap;
using francemap::BuildOptions;
using francemap::BuildReport;

struct SmallMap {
    tvtest::TempDir dir;
    BuildReport report;
    bool ok = false;
    std::string error;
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

// One build for the tests below.
inline SmallMap& Built()
{
    static SmallMap map;
    static bool done = false;
    if (!done) {
        done = true;
        BuildOptions options;
        options.output = map.dir.str();
        options.sharedData = tvtest::SharedDataDir().string();
        options.cache = RegistryCache();
        options.small = true;
        map.ok = BuildFranceMap(options, map.report, &map.error);
    }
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
        france.Open((map->dir.str() + "/Pays/France/").c_str(), 0);
    }

    SmallMap* map = nullptr;
    CMapCountry france;
};

} // namespace francemap_test
