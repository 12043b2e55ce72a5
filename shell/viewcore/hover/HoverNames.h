#pragma once
// Where the hover bubble takes the names of a road and of the towns on its
// sides: the address database answers these once it is part of the program;
// until then the map database's own tables do (CMapDbHoverNames).
#include <cstdint>
#include <string>

#include "shell/viewcore/HoverLines.h"

class CMapCountry;
class RoadSegment;

class IHoverNames {
public:
    virtual ~IHoverNames() = default;
    // The street type before the name, the name, the type after it, the road
    // number and the exit name of a segment of that country.
    virtual void GetSegmentName(const RoadSegment& segment, CMapCountry* country,
                                SegmentNames& out) = 0;
    // False when the unit is unknown.
    virtual bool GetTownName(CMapCountry* country, int32_t unitId, std::string& name) = 0;
    // True only when exactly one post code maps to the unit.
    virtual bool GetUniquePostCode(CMapCountry* country, int32_t unitId, std::string& code) = 0;
};
