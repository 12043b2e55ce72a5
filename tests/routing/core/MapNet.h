#pragma once
// A map folder written from named roads and opened as the address database;
// its segments (copies carrying their country) found by id.
#include <map>
#include <string>
#include <vector>

#include "routing/core/RouteResult.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/RouteTestMap.h"
#include "tests/support/TestSupport.h"

namespace routetest {

class MapNet {
public:
    explicit MapNet(const std::vector<Road>& roads)
    {
        ok = WriteRouteTestMap(dir.str(), roads) && database.Open(dir.str());
        for (int level = 0; ok && level < 5; ++level) {
            std::vector<RoadSegment> found;
            database.Geocoder().FindRoadSegmentsNear(2.5f, 46.5f, 7.5f, 5.5f, level, found, 0, 0);
            for (RoadSegment& s : found)
                byId.emplace(s.id, std::move(s));
        }
    }
    CGeocoder& Geocoder() { return database.Geocoder(); }
    const RoadSegment* Segment(int id) const
    {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : &it->second;
    }
    // The road-book lines of a route over the signed ids, with the default
    // options.
    void Drive(CRouteResult& result, const std::vector<int>& ids, float start, float end)
    {
        result.SetDatabase(&Geocoder());
        result.SetOptions(RouteOptions{});
        result.SetEnds(false, false, false, start, end);
        result.AllocateSegments(static_cast<int>(ids.size()));
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            result.PushSegment(Segment(*it < 0 ? -*it : *it), *it < 0 ? 1 : 0);
        result.BuildInstructions();
    }

    bool ok = false;

private:
    tvtest::TempDir dir;
    CAddressDatabase database;
    std::map<int, RoadSegment> byId;
};

} // namespace routetest
