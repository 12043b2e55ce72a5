#pragma once
// A partner tree of sales folders written by the tests, and the services a
// folder opens with: the real geocoder on the small test map (counting its
// calls), a clients' cache of its own and a recording locating window.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "mapengine/foundation/RegistrySettings.h"
#include "platform/settings/SettingsStore.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace salestest {

inline const char* const kKey = "Trevolunde";

// A partner tree: root/<company>/<a .egc file> and its product-key folder
// ("TREVOLUNDE": Windows names match in any case) holding the tables.
struct PartnerTree {
    tvtest::TempDir root;
    std::shared_ptr<tvsettings::MemorySettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();

    PartnerTree()
    {
        store->SetValue(tvsettings::Root::LocalMachine, "SOFTWARE\\Brumoz\\Common\\Settings", "FoldersBase",
                        tvsettings::Value::String(root.str()));
        CRegistrySettings::SetDefaultStore(store);
    }
    std::string AddCompany(const std::string& name, int version, const SalesFolderData& data = MakeFolderData())
    {
        const std::filesystem::path company = root.path() / name;
        std::filesystem::create_directories(company);
        tvtest::WriteFileBytes((company / "dossier.EGC").string(), "x");
        EXPECT_TRUE(WriteSalesTables((company / "TREVOLUNDE").string(), data, version));
        return (company / "TREVOLUNDE").string();
    }
};

struct Services {
    tvtest::TempDir data;
    tvtest::CountingGeocoder geocoder{tvtest::GeoTestMapFolder()};
    CClientGeocodeCache cache{data.path()};
    tvtest::RecordingLocatingUi ui;

    SalesFolderServices Get()
    {
        SalesFolderServices s;
        s.geocoder = &geocoder.database.Geocoder();
        s.cache = &cache;
        s.locator = &geocoder;
        s.ui = &ui;
        s.productKey = kKey;
        return s;
    }
};

} // namespace salestest
