// Address locating over any street line, post code, town and country: the
// input's first four lines (the last may run to the end), against the small
// test map written once per process. The first byte also picks a loose,
// interactive street search with a user interface that always chooses.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sources/geocoder/AddressDatabase.h"
#include "sources/geocoder/AddressGeocoding.h"
#include "sources/geocoder/GeocodeUi.h"
#include "tests/support/GeoTestMap.h"

namespace {

struct ChoosingUi : IGeocodeUi {
    int ChooseTown(CMapCountry*, const std::vector<int32_t>& candidates) override
    {
        return static_cast<int>(candidates.size()) - 1;
    }
};

struct Map {
    std::filesystem::path dir;
    CAddressDatabase db;

    Map()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "geofuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        if (!geotest::WriteGeoTestMap(dir.string()) || !db.Open(dir.string()))
            std::abort();
    }
    ~Map()
    {
        db.Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Map& TheMap()
{
    static Map map;
    return map;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string fields[4];
    size_t at = 0;
    for (int i = 0; i < 4 && at <= input.size(); ++i) {
        const size_t end = i < 3 ? input.find('\n', at) : std::string::npos;
        fields[i] = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? input.size() + 1 : end + 1;
    }
    Map& map = TheMap();
    CAddressGeocoding geocoding(map.db.Geocoder());
    AddressLocation out;
    geocoding.Geocode({fields[0], fields[1], fields[2], fields[3]}, out);
    if (out.level < 0 || out.level > 6 || out.status < 0 || out.status > 4)
        std::abort();

    if (size > 0 && (data[0] & 1)) {
        ChoosingUi ui;
        AddressSearch search;
        search.streetText = fields[0];
        search.hasStreet = !fields[0].empty();
        search.postCode = fields[1];
        search.townName = fields[2];
        search.countryText = fields[3];
        search.loose = true;
        search.interactive = true;
        search.ui = &ui;
        search.wantName = search.wantDepartement = true;
        std::vector<RoadSegment> found;
        map.db.Geocoder().FindAddress(search, found);
    }
    return 0;
}
