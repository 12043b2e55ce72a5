// The names of road segments: street names, type words and their order.
#include "sources/geocoder/Geocoder.h"

#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "sources/geocoder/CountryTables.h"

namespace {

constexpr uint16_t kTypeBefore = 1; // the type word goes before the name
constexpr uint16_t kTypeJoined = 2; // no blank between word and name

// Flags at or above 0xE000 make the reference ordinary whatever IsRoadNumber and IsExitName say;
// otherwise it must be neither.
bool IsOrdinaryName(const RoadNameRef& ref)
{
    return ref.flags >= 0xE000 || (!ref.IsRoadNumber() && !ref.IsExitName());
}

bool IsBlankName(std::string_view text)
{
    // The byte is read unsigned, so an accented first letter (0x80 and above) counts as text,
    // while a leading control character or blank makes the whole name blank.
    return text.empty() || static_cast<unsigned char>(text[0]) <= ' ';
}

// The type word of a reference on its side of the name, with its blank
// unless joined; empty (false) on the other side or for an empty word.
bool TypeWordText(const ColumnData* types, const RoadNameRef& ref, bool prefix, std::string& text)
{
    // Cleared first, so a false return always leaves text empty.
    text.clear();
    if (((ref.flags & kTypeBefore) != 0) != prefix)
        return false;
    const std::string_view word = ColumnText(types, ref.typeIndex);
    if (word.empty())
        return false;
    // Example: word "Rue" with flags 1 gives "Rue " as prefix; flags 0 gives " Rue" as suffix;
    // flags 3 gives "Rue" with no blank.
    const bool blank = (ref.flags & kTypeJoined) == 0;
    if (!prefix && blank)
        text += ' ';
    text += word;
    if (prefix && blank)
        text += ' ';
    return true;
}

const ColumnData* WordTable(const CGeocoder& geocoder, int layerId, CMapCountry* country)
{
    const CMapLayer* layer = layerId ? geocoder.FindLayer(layerId) : nullptr;
    // Column 0 of the country's file in that layer; a layer id of 0, an unknown layer or a null
    // country passes a null file on.
    return TableColumn(layer && country ? layer->FindFile(country) : nullptr, 0, 0);
}

} // namespace

bool CGeocoder::GetStreetName(CMapCountry* country, const RoadNameRef& ref, std::string& text)
{
    text.assign(ColumnText(WordTable(*this, m_streetNameLayer, country), ref.nameId));
    return !text.empty();
}

bool CGeocoder::TypeWord(int typeLayer, CMapCountry* country, const RoadNameRef& ref, bool prefix,
                         std::string& text)
{
    return TypeWordText(WordTable(*this, typeLayer, country), ref, prefix, text);
}

bool CGeocoder::GetStreetTypePrefix(CMapCountry* country, const RoadNameRef& ref, std::string& text)
{
    return TypeWord(m_streetTypeLayer, country, ref, true, text);
}

bool CGeocoder::GetStreetTypeSuffix(CMapCountry* country, const RoadNameRef& ref, std::string& text)
{
    return TypeWord(m_streetTypeLayer, country, ref, false, text);
}

bool CGeocoder::GetRouteStreetTypePrefix(CMapCountry* country, const RoadNameRef& ref, std::string& text)
{
    return TypeWord(m_routeStreetTypeLayer, country, ref, true, text);
}

bool CGeocoder::GetRouteStreetTypeSuffix(CMapCountry* country, const RoadNameRef& ref, std::string& text)
{
    return TypeWord(m_routeStreetTypeLayer, country, ref, false, text);
}

void SegmentNamesFrom(const RoadSegment& segment, const ColumnData* names, const ColumnData* types,
                      SegmentNameParts& out)
{
    // Reset so that nothing from an earlier segment survives a call that finds no names.
    out = SegmentNameParts{};
    bool haveName = false, haveNumber = false, haveExit = false;
    for (int i = 0; segment.names && i < segment.nameCount; ++i) {
        const RoadNameRef& ref = segment.names[i];
        const std::string_view text = ColumnText(names, ref.nameId);
        // A blank name is skipped with all its flags, so it can fill no field.
        if (IsBlankName(text))
            continue;
        if (ref.IsRoadNumber() && !haveNumber) {
            out.roadNumber.assign(text);
            haveNumber = true;
        }
        if (ref.IsExitName() && !haveExit) {
            out.exitName.assign(text);
            haveExit = true;
        }
        // A reference can fill several fields at once: one with flags at or above 0xE000 and a
        // road-number mark is both number and name.
        if (!haveName && IsOrdinaryName(ref)) {
            // Both sides are tried; TypeWordText fills only the side that matches the flag and
            // leaves the other empty.
            TypeWordText(types, ref, true, out.typeBefore);
            TypeWordText(types, ref, false, out.typeAfter);
            out.name.assign(text);
            haveName = true;
        }
    }
    if (haveName)
        return;
    // Exit before road number: a segment with only the exit "12" gives typeBefore "Sortie " and
    // name "12".
    if (haveExit) {
        out.typeBefore = "Sortie ";
        out.name = out.exitName;
    } else if (haveNumber) {
        out.name = out.roadNumber;
    }
}

void CGeocoder::NamesWith(int typeLayer, const RoadSegment& segment, CMapCountry* country, SegmentNameParts& out)
{
    SegmentNamesFrom(segment, WordTable(*this, m_streetNameLayer, country), WordTable(*this, typeLayer, country),
                     out);
}

void CGeocoder::GetSegmentName(const RoadSegment& segment, SegmentNameParts& out)
{
    // The word tables take a non-const country.
    NamesWith(m_streetTypeLayer, segment, const_cast<CMapCountry*>(segment.Country()), out);
}

void CGeocoder::GetRouteSegmentName(const RoadSegment& segment, SegmentNameParts& out)
{
    NamesWith(m_routeStreetTypeLayer, segment, const_cast<CMapCountry*>(segment.Country()), out);
}

void CGeocoder::GetSegmentNameIds(const RoadSegment& segment, SegmentNameIds& out)
{
    out = SegmentNameIds{};
    bool haveName = false;
    for (int i = 0; segment.names && i < segment.nameCount; ++i) {
        const RoadNameRef& ref = segment.names[i];
        // Unlike SegmentNamesFrom, a reference is skipped for a negative id, not for a blank text.
        if (ref.nameId < 0)
            continue;
        if (ref.IsRoadNumber() && out.roadNumber < 0)
            out.roadNumber = ref.nameId;
        if (ref.IsExitName() && out.exit < 0)
            out.exit = ref.nameId;
        if (!haveName && IsOrdinaryName(ref)) {
            out.nameId = ref.nameId;
            (ref.flags & kTypeBefore ? out.typeBefore : out.typeAfter) = ref.typeIndex;
            haveName = true;
        }
    }
    if (!haveName)
        out.nameId = out.exit >= 0 ? out.exit : out.roadNumber;
}

SegmentNameIds CGeocoder::NameIdsOf(const RoadNameRef& ref)
{
    SegmentNameIds ids;
    ids.nameId = ref.nameId;
    (ref.flags & kTypeBefore ? ids.typeBefore : ids.typeAfter) = ref.typeIndex;
    return ids;
}

void CGeocoder::GetFurtherNames(const RoadSegment& segment, std::vector<const RoadNameRef*>& out)
{
    out.clear();
    bool first = true;
    // The pointers point into segment.names and live only as long as that array.
    for (int i = 0; segment.names && i < segment.nameCount; ++i) {
        const RoadNameRef& ref = segment.names[i];
        if (ref.nameId < 0 || !IsOrdinaryName(ref))
            continue;
        // The first ordinary name is left out, being the one GetSegmentNameIds takes as the main
        // name.
        if (!first)
            out.push_back(&ref);
        first = false;
    }
}

int CGeocoder::CompareRoadSegments(const RoadSegment& a, const RoadSegment& b)
{
    SegmentNameIds ia, ib;
    GetSegmentNameIds(a, ia);
    GetSegmentNameIds(b, ib);
    // Compared rather than subtracted: ids far apart must not overflow.
    auto order = [](int32_t x, int32_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
    // Ids are compared, not texts, so the order groups equal names rather than sorting them
    // alphabetically.
    if (int r = order(ia.nameId, ib.nameId))
        return r;
    if (int r = order(ia.typeBefore, ib.typeBefore))
        return r;
    return order(ia.typeAfter, ib.typeAfter);
}
