#pragma once
// The hover bubble's road and town names read from the map database: street
// names and type words from the engine's word tables (301, 304), towns from
// the town table (9) and its names (10), post codes from their table (16).
// The three town tables are opened and loaded whole the first time a country
// is asked about; a country without them has no town names.
#include <map>
#include <memory>
#include <set>

#include "shell/viewcore/hover/HoverNames.h"

class CMapEngine;
class CMapLayer;
class ColumnData;

class CMapDbHoverNames : public IHoverNames {
public:
    explicit CMapDbHoverNames(const CMapEngine& engine);
    ~CMapDbHoverNames() override;

    void GetSegmentName(const RoadSegment& segment, CMapCountry* country,
                        SegmentNames& out) override;
    bool GetTownName(CMapCountry* country, int32_t unitId, std::string& name) override;
    bool GetUniquePostCode(CMapCountry* country, int32_t unitId, std::string& code) override;

private:
    // Column 0 of cell 0 of a block of a layer's file for the country.
    const ColumnData* Column(const CMapLayer* layer, CMapCountry* country, int block,
                             int column) const;
    CMapLayer* OwnLayer(int id, CMapCountry* country);

    const CMapEngine& m_engine;
    std::map<int, std::unique_ptr<CMapLayer>> m_layers;
    std::set<std::pair<int, const CMapCountry*>> m_opened;
};
