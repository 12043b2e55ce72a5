// The street list of a town on the demo map of France, where a street is
// cut into many segments that the scan meets apart: one row per street.
#include "panels/addresssearch/StreetSearch.h"

#include <gtest/gtest.h>

#include <map>

#include "sources/geocoder/AddressDatabase.h"
#include "sources/geocoder/Geocoder.h"
#include "tests/support/MapFolderView.h"

namespace {

struct NoQuestions : IStreetSearchQuestions {
    bool AskYesNo(const std::string&) override { return false; }
};

TEST(DemoStreetList, EveryStreetOfParisIsListedOnce)
{
    const std::string map = tvtest::DemoMapFolder();
    ASSERT_FALSE(map.empty()) << "the demo map is missing: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
    CAddressDatabase db;
    ASSERT_TRUE(db.Open(map));
    CStreetSearch search(db.Geocoder(), nullptr);
    search.SetAddress("France", "Paris", "75005", 0, "");
    NoQuestions none;
    const int count = search.RunClick(kExactSearch, none);
    ASSERT_GT(count, 1000) << "the streets of Paris";
    std::map<std::string, int> rows;
    for (int i = 0; i < count; ++i)
        ++rows[search.FullStreetName(i)];
    for (const char* street : {"Rue Mouffetard", "Rue Paul Bert", "Avenue de Saint-Cloud", "Rue des Acacias"})
        EXPECT_EQ(rows[street], 1) << street;
    for (int i = 1; i < count; ++i)
        ASSERT_NE(CGeocoder::CompareRoadSegments(search.Results()[i - 1], search.Results()[i]), 0)
            << "rows " << i - 1 << " and " << i << ": " << search.FullStreetName(i);
}

} // namespace
