#pragma once
// The geocoder's small map opened once per test program, through the same
// headless address database the tools use.
#include <gtest/gtest.h>

#include <memory>

#include "mapengine/mapdb/MapCountry.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"

class GeoMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<tvtest::TempDir>();
        ASSERT_TRUE(geotest::WriteGeoTestMap(s_dir->str()));
        s_db = std::make_unique<CAddressDatabase>();
        ASSERT_TRUE(s_db->Open(s_dir->str()));
    }
    static void TearDownTestSuite()
    {
        s_db.reset();
        s_dir.reset();
    }

    CGeocoder& Geo() { return s_db->Geocoder(); }
    CMapCountry* France() { return Geo().FindCountry("France"); }
    CMapCountry* Belgium() { return Geo().FindCountry("Belgique"); }

    static inline std::unique_ptr<tvtest::TempDir> s_dir;
    static inline std::unique_ptr<CAddressDatabase> s_db;
};
