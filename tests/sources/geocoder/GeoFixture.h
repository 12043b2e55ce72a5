#pragma once
// The geocoder's small map opened once per test program, through the same
// headless address database the tools use.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mapengine/mapdb/MapCountry.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"

// The map comes from Write (root folder -> success).
template <bool (*Write)(const std::string&)>
class GeoMapTestOf : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<tvtest::TempDir>();
        ASSERT_TRUE(Write(s_dir->str()));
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

using GeoMapTest = GeoMapTestOf<geotest::WriteGeoTestMap>;

#include <atomic>
#include <string>
#include <vector>

#include "sources/geocoder/GeocodeUi.h"

// Records what the geocoder asks of the user interface; the town choice
// answers `choice`, and the abort flag is set at the abortAtPump-th key pump
// before a road layer (0: never).
class RecordingUi : public IGeocodeUi {
public:
    int ChooseTown(CMapCountry*, const std::vector<int32_t>& candidates) override
    {
        offered = candidates;
        ++choices;
        return choice;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void SetTargetMarker(float x, float y, int kind) override
    {
        markerX = x;
        markerY = y;
        markerKind = kind;
    }
    void CenterOn(float x, float y) override
    {
        centreX = x;
        centreY = y;
        ++centred;
    }
    void FillAddressPage(const std::string& country, const std::string& town, const std::string& postCode,
                         int houseNumber, const std::string& street) override
    {
        page = country + "|" + town + "|" + postCode + "|" + std::to_string(houseNumber) + "|" + street;
    }
    void PumpKeys(int ms) override
    {
        ++pumps;
        if (ms > 5 && ++layerPumps == abortAtPump)
            abort = true;
    }

    int choice = -1;
    int choices = 0;
    std::vector<int32_t> offered;
    std::vector<std::string> messages;
    float markerX = 0, markerY = 0, centreX = 0, centreY = 0;
    int markerKind = -1, centred = 0;
    std::string page;
    int pumps = 0, layerPumps = 0, abortAtPump = 0;
    std::atomic<bool> abort{false};
};
