// The hover bubble's names served by the geocoder.
#include "shell/viewcore/hover/GeocoderHoverNames.h"

#include <gtest/gtest.h>

#include "mapengine/mapdb/RoadSegment.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"

namespace {

// A geocoder opened on a generated test map answers the hover bubble's three questions: the name
// parts of a road segment, a town's name, and a town's post code when it has only one.
TEST(GeocoderHoverNames, StreetTownAndPostCodeFromTheGeocoder)
{
    tvtest::TempDir dir;
    ASSERT_TRUE(geotest::WriteGeoTestMap(dir.str()));
    CAddressDatabase db;
    ASSERT_TRUE(db.Open(dir.str()));
    CGeocoder& geo = db.Geocoder();
    CMapCountry* france = geo.FindCountry("France");
    // The country is handed to each call rather than read from the segment, matching how the map's
    // own segments arrive.
    CGeocoderHoverNames names(geo);

    // Each case is a point, the layer searched there and the five expected name parts; the road
    // number "A 38" also fills the name, and the exit's name fills both the name and exitName.
    struct Case {
        float x, y;
        int layerIndex;
        SegmentNames expected;
    } cases[] = {
        {geotest::kCarnot.x0, 47.315f, 2, {"Boulevard ", "Carnot", "", "", ""}},
        {geotest::kA38.x0, geotest::kA38.y0, 0, {"", "A 38", "", "A 38", ""}},
        {geotest::kA38Exit.x1, geotest::kA38Exit.y1, 0, {"Sortie ", "Dijon-Centre", "", "", "Dijon-Centre"}},
    };
    for (const Case& c : cases) {
        std::vector<RoadSegment> found;
        // A box of 0.0001 on each side must catch exactly one segment, so the case cannot read a
        // neighbouring road by mistake.
        ASSERT_EQ(geo.FindRoadSegmentsNear(c.x, c.y, 0.0001f, 0.0001f, c.layerIndex, found, 0, 0), 1);
        found[0].SetCountry(nullptr); // as the map's segments come: the country is given apart
        SegmentNames out;
        names.GetSegmentName(found[0], france, out);
        EXPECT_EQ(out.typeBefore, c.expected.typeBefore);
        EXPECT_EQ(out.name, c.expected.name);
        EXPECT_EQ(out.typeAfter, c.expected.typeAfter);
        EXPECT_EQ(out.roadNumber, c.expected.roadNumber);
        EXPECT_EQ(out.exitName, c.expected.exitName);
    }
    std::string town, code;
    EXPECT_TRUE(names.GetTownName(france, geotest::kDijon, town));
    EXPECT_EQ(town, "Dijon");
    // Dijon has the single code 21000; the kCoteDOr id must give false.
    EXPECT_TRUE(names.GetUniquePostCode(france, geotest::kDijon, code));
    EXPECT_EQ(code, "21000");
    EXPECT_FALSE(names.GetUniquePostCode(france, geotest::kCoteDOr, code));
    // An id the test map does not hold gives false rather than an empty name.
    EXPECT_FALSE(names.GetTownName(france, 4242, town));
}

} // namespace
