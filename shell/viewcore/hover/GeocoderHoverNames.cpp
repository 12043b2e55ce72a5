/*
 * Forwards the hover bubble's name queries to the geocoder it was built on; only a reference is
 * kept, so that geocoder must outlive it.
 */
#include "shell/viewcore/hover/GeocoderHoverNames.h"

#include "sources/geocoder/Geocoder.h"

void CGeocoderHoverNames::GetSegmentName(const RoadSegment& segment, CMapCountry* country, SegmentNames& out)
{
    SegmentNameParts parts;
    m_geocoder.GetSegmentName(segment, country, parts);
    // The five parts are copied in order.
    out = SegmentNames{parts.typeBefore, parts.name, parts.typeAfter, parts.roadNumber, parts.exitName};
}

bool CGeocoderHoverNames::GetTownName(CMapCountry* country, int32_t unitId, std::string& name)
{
    return m_geocoder.GetTownName(country, unitId, name);
}

bool CGeocoderHoverNames::GetUniquePostCode(CMapCountry* country, int32_t unitId, std::string& code)
{
    return m_geocoder.GetUniquePostCode(country, unitId, code);
}
