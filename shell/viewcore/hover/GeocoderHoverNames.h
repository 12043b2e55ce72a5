#pragma once
// The hover bubble's road and town names from the address database: the
// geocoder's name calls, for the program once it holds the geocoder.
#include "shell/viewcore/hover/HoverNames.h"

class CGeocoder;

class CGeocoderHoverNames : public IHoverNames {
public:
    explicit CGeocoderHoverNames(CGeocoder& geocoder) : m_geocoder(geocoder) {}

    void GetSegmentName(const RoadSegment& segment, CMapCountry* country, SegmentNames& out) override;
    bool GetTownName(CMapCountry* country, int32_t unitId, std::string& name) override;
    bool GetUniquePostCode(CMapCountry* country, int32_t unitId, std::string& code) override;

private:
    CGeocoder& m_geocoder;
};
