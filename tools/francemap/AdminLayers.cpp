/*
 * Turns administrative outlines into the geocoder's area tables, each a layer of one block.
 * Outlines are first merged by unit id, then each unit is simplified into shapes. TableLayer wraps
 * a set of columns in a single cell whose box and block cover all the shapes. BuildUnitAreaLayers
 * makes one layer per level from 1 to 5, with ids ascending. BuildBoundaryLayer makes one layer of
 * the units that have a name index, ordered by that index.
 */
#include "tools/francemap/AdminLayers.h"

#include <algorithm>

#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/ShapeLayer.h"
#include "tools/mapbuilder/ShapeWriter.h"

namespace francemap {

using mapbuilder::ShapeSpec;

namespace {

// Outlines of the same unit joined, by ascending id.
std::vector<UnitOutline> MergeById(std::vector<UnitOutline> outlines)
{
    // The sort is stable, so a unit's polygons keep their input order when they are joined.
    std::stable_sort(outlines.begin(), outlines.end(),
                     [](const UnitOutline& a, const UnitOutline& b) { return a.id < b.id; });
    std::vector<UnitOutline> merged;
    for (UnitOutline& o : outlines) {
        // Outlines without polygons are dropped, so a unit that has only such outlines gets no
        // row.
        if (o.polygons.empty())
            continue;
        // Equal ids sit next to each other after the sort, so joining onto the last entry gathers
        // all of a unit.
        if (!merged.empty() && merged.back().id == o.id)
            for (auto& p : o.polygons)
                merged.back().polygons.push_back(std::move(p));
        else
            merged.push_back(std::move(o));
    }
    return merged;
}

// The unit's shapes; never empty for a unit with an outline, since every
// row of these tables must give its unit an extent and an anchor.
std::vector<ShapeSpec> UnitShapes(const UnitOutline& unit, double tolerance, AdminLayerStats* stats,
                                  const UnitAnchors* anchors = nullptr)
{
    MapObject o;
    o.polygons = unit.polygons;
    std::vector<ShapeSpec> shapes = ObjectShapes(o, tolerance);
    // A unit whose shapes all vanish at the tolerance is built again unsimplified, which keeps it
    // in the table.
    if (shapes.empty())
        shapes = ObjectShapes(o, 0);
    // When the unit has an anchor, the first shape's point is moved to it; without anchors the
    // shapes keep their own points.
    if (auto anchor = anchors ? anchors->find(unit.id) : UnitAnchors::const_iterator();
        anchors && anchor != anchors->end() && !shapes.empty()) {
        shapes[0].x = static_cast<float>(anchor->second.x);
        shapes[0].y = static_cast<float>(anchor->second.y);
    }
    // Each unit is counted once and each shape vertex once.
    if (stats) {
        ++stats->units;
        for (const ShapeSpec& s : shapes)
            stats->vertices += s.xs.size();
    }
    return shapes;
}

// A load-all block of one cell over the shapes' extent.
mapbuilder::LayerSpec TableLayer(int32_t id, const std::string& name, mapbuilder::CellSpec cell,
                                 const std::vector<std::vector<ShapeSpec>>& sets)
{
    // The box starts inverted, with min at +1e30 and max at -1e30, so the first vertex sets it.
    float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    for (const auto& set : sets)
        for (const ShapeSpec& s : set)
            for (size_t i = 0; i < s.xs.size(); ++i) {
                box[0] = std::min(box[0], s.xs[i]);
                box[1] = std::min(box[1], s.ys[i]);
                box[2] = std::max(box[2], s.xs[i]);
                box[3] = std::max(box[3], s.ys[i]);
            }
    // With no vertex the box stays inverted, and the unit box from 0,0 to 1,1 is used instead.
    if (box[0] > box[2])
        box[0] = box[1] = 0, box[2] = box[3] = 1;
    // The cell box and the block bounds hold the same extent, so the one block covers everything.
    cell.box = {box[0], box[1], box[2], box[3]};
    mapbuilder::LayerSpec layer = OneCellLayer(id, name, std::move(cell));
    mapbuilder::BlockSpec& block = layer.blocks[0];
    block.xmin = box[0];
    block.ymin = box[1];
    block.xmax = box[2];
    block.ymax = box[3];
    return layer;
}

} // namespace

std::vector<mapbuilder::LayerSpec> BuildUnitAreaLayers(std::vector<UnitOutline> outlines, double tolerance,
                                                       AdminLayerStats* stats, const UnitAnchors& anchors)
{
    // Indexed by level - 1.
    static const char* const kNames[] = {"Pays (zones)", "R\xE9gions (zones)", "D\xE9partements (zones)",
                                         "Communes (zones)", "Agglom\xE9rations (zones)"};
    // Sorted by id here, so each level's ids come out ascending and each appears once.
    std::vector<UnitOutline> units = MergeById(std::move(outlines));
    std::vector<mapbuilder::LayerSpec> layers;
    for (uint8_t level = 1; level <= 5; ++level) {
        std::vector<int32_t> ids;
        std::vector<std::vector<ShapeSpec>> sets;
        for (const UnitOutline& u : units)
            if (u.level == level) {
                ids.push_back(u.id);
                sets.push_back(UnitShapes(u, tolerance, stats, &anchors));
            }
        // A level without outlines makes no layer, so the list may hold fewer than five layers.
        if (ids.empty())
            continue;
        mapbuilder::CellSpec cell;
        cell.objectCount = static_cast<int32_t>(ids.size());
        cell.columns = {mapbuilder::I32Column(ids), mapbuilder::ShapeColumn(sets)};
        cell.shapeColumn = kAreaObjectColumn;
        // The layer id is the level.
        layers.push_back(TableLayer(level, kNames[level - 1], std::move(cell), sets));
    }
    return layers;
}

mapbuilder::LayerSpec BuildBoundaryLayer(std::vector<UnitOutline> outlines,
                                         const std::map<int32_t, int32_t>& nameIndexes, double tolerance,
                                         AdminLayerStats* stats)
{
    // Points into units, which lives until the layer is built.
    struct Row {
        int32_t name;
        const UnitOutline* unit;
    };
    std::vector<UnitOutline> units = MergeById(std::move(outlines));
    std::vector<Row> rows;
    for (const UnitOutline& u : units)
        if (auto it = nameIndexes.find(u.id); it != nameIndexes.end())
            rows.push_back({it->second, &u});
    // The sort is stable over units already sorted by id, so rows come by name index, then by id.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    std::vector<int32_t> names, ids;
    std::vector<std::vector<ShapeSpec>> sets;
    for (const Row& r : rows) {
        names.push_back(r.name);
        ids.push_back(r.unit->id);
        sets.push_back(UnitShapes(*r.unit, tolerance, stats));
    }
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(rows.size());
    // The column order matches kBoundaryShapeColumn, kBoundaryNameColumn and kBoundaryUnitColumn.
    cell.columns = {mapbuilder::ShapeColumn(sets), mapbuilder::I32Column(names), mapbuilder::I32Column(ids)};
    cell.shapeColumn = kBoundaryShapeColumn;
    return TableLayer(kBoundaryLayer, "Limites des unit\xE9s administratives", std::move(cell), sets);
}

} // namespace francemap
