#pragma once
// The geocoder's small map written once per test program; its folder, or
// empty when it could not be written. Link tv_geo_test_map.
#include <string>

#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"

namespace tvtest {

inline const std::string& GeoTestMapFolder()
{
    static TempDir dir;
    static const std::string folder = geotest::WriteGeoTestMap(dir.str()) ? dir.str() : std::string();
    return folder;
}

} // namespace tvtest
