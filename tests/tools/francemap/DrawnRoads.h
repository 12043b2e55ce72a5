#pragma once
// The road segments a map draws at one scale over a box, as the engine
// loads them, and the ends of those segments: the tests of the demo map's
// roads look for the ends that meet no other drawn road.
#include <memory>
#include <vector>

#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/RoadSegment.h"

namespace francemap_test {

class DrawnRoads {
public:
    struct Drawn {
        int layer;
        const RoadSegment* segment;
    };

    // The segments of the layers' blocks that suit the scale, in the cells
    // over the box (degrees); a layer the country lacks is skipped.
    DrawnRoads(CMapCountry& country, const std::vector<int>& layers, float scale, float x0, float y0, float x1,
               float y1)
    {
        for (int id : layers) {
            auto layer = std::make_unique<CMapLayer>(id);
            if (!layer->OpenForCountry(&country))
                continue;
            CLayerFile* file = layer->FindFile(&country);
            file->LoadWindow(scale, x0, y0, x1, y1, country.GetCoordinateMode(), country.GetDatum());
            for (int b = 0; b < file->GetBlockCount(); ++b) {
                const CLayerBlock* block = file->GetBlock(b);
                if (!block->Suits(scale, country.GetCoordinateMode(), country.GetDatum()))
                    continue;
                for (int c = 0; c < block->GetCellCount(); ++c) {
                    const CLayerCell* cell = block->GetCell(c);
                    const CCellColumn* column = cell ? cell->GetColumnPtr(0) : nullptr;
                    for (int row = 0; column && row < column->Data().Count(); ++row)
                        if (const RoadSegment* s = column->Data().Road(row); s && s->pointCount >= 2)
                            m_drawn.push_back({id, s});
                }
            }
            m_layers.push_back(std::move(layer));
        }
    }

    const std::vector<Drawn>& All() const { return m_drawn; }

    std::vector<const RoadSegment*> Segments() const
    {
        std::vector<const RoadSegment*> out;
        for (const Drawn& d : m_drawn)
            out.push_back(d.segment);
        return out;
    }

    // Calls f(segment's index in All(), segment, point index) at both ends
    // of every segment.
    template <class F>
    void ForEachEnd(F&& f) const
    {
        for (size_t i = 0; i < m_drawn.size(); ++i)
            for (int end : {0, m_drawn[i].segment->pointCount - 1})
                f(i, *m_drawn[i].segment, end);
    }

private:
    std::vector<std::unique_ptr<CMapLayer>> m_layers; // own the loaded cells
    std::vector<Drawn> m_drawn;
};

} // namespace francemap_test
