#pragma once
// The sales folder of the fixtures written as tables and opened located on
// the geocoder's small map (Dijon, Chenove, Bruxelles; Réunion overseas,
// Berlin off the map), in Paris time. Skips when the map cannot be written.
#include <gtest/gtest.h>

#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace statstest {

class LocatedSalesFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (tvtest::GeoTestMapFolder().empty())
            GTEST_SKIP() << "the geocoder's small map could not be written";
        (void)salestest::kParisTime;
        ASSERT_TRUE(WriteSalesTables(dir.file("t"), salestest::MakeFolderData(), 4));
        SalesFolderServices s;
        s.geocoder = &geocoder.database.Geocoder();
        s.cache = &cache;
        s.locator = &geocoder;
        s.ui = &ui;
        folder.SetServices(s);
        bool aborted = false;
        ASSERT_TRUE(folder.Open(dir.file("t").c_str(), "Essai", aborted));
    }
    SalesClientRecord* Client(const char* code) { return folder.FindClientByCode(salestest::Code(code)); }

    tvtest::TempDir dir;
    tvtest::CountingGeocoder geocoder{tvtest::GeoTestMapFolder()};
    CClientGeocodeCache cache{dir.path()};
    tvtest::RecordingLocatingUi ui;
    CSalesFolder folder;
};

} // namespace statstest
