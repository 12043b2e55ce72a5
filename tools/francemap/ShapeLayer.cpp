/*
 * Turns map objects into the blocks of a layer. For each scale range, BuildBlock filters the
 * objects by class, simplifies them at the range's tolerance and turns each into a shape set
 * through ShapesOf, whose rings drop their closing point. A small block is loaded whole. A larger
 * one gets a grid whose cells are no smaller than nearly every object, and its long lines (and,
 * where the range asks, its large areas) are cut into one piece per cell. Each object or piece is
 * stored in the cell holding its anchor, and MakeCell writes that cell in either the plain layout
 * or the area layout, whose names go to an AreaNamePool.
 */
#include "tools/francemap/ShapeLayer.h"

#include <algorithm>
#include <cmath>

#include "tools/francemap/SeaTiles.h"
#include "tools/geoimport/Simplify.h"
#include "tools/mapbuilder/ShapeWriter.h"

namespace francemap {

using geoimport::Box;
using geoimport::Path;
using geoimport::Point;
using geoimport::Polygon;
using mapbuilder::ShapeSpec;

namespace {

// Cells of a block smaller than this many vertices in all are loaded whole.
constexpr size_t kLoadAllVertices = 40000;
// Cap on the shapes of one object: ShapesOf adds no ring, line or point once a set holds this
// many.
constexpr size_t kMaxShapes = 255;

// Writes a ring as a float polyline of the given part kind and type, with its extent taken from
// the vertices. A closed ring of 5 points (first equal to last) gives 4 vertices; an open ring, or
// one of a single point, keeps every point.
ShapeSpec RingShape(const Path& ring, uint8_t part, uint8_t type = ShapeType::OutlineExtent)
{
    std::vector<float> xs, ys;
    // The ring's closing point is implied by an area.
    size_t n = ring.size() > 1 && ring.front() == ring.back() ? ring.size() - 1 : ring.size();
    for (size_t i = 0; i < n; ++i) {
        xs.push_back(static_cast<float>(ring[i].x));
        ys.push_back(static_cast<float>(ring[i].y));
    }
    ShapeSpec s = ShapeSpec::Polyline(type, std::move(xs), std::move(ys), part);
    s.SetExtentFromVertices();
    return s;
}

// The line's anchor (s.x, s.y) is the vertex at size / 2: for 5 points and for 4 points alike it
// is the third. The line must hold at least one point, since that vertex is read.
ShapeSpec LineShape(const Path& line)
{
    std::vector<float> xs, ys;
    for (const Point& p : line) {
        xs.push_back(static_cast<float>(p.x));
        ys.push_back(static_cast<float>(p.y));
    }
    ShapeSpec s = ShapeSpec::Polyline(ShapeType::LineExtent, std::move(xs), std::move(ys));
    s.SetExtentFromVertices();
    // Lines are labelled at their middle vertex.
    const Point& mid = line[line.size() / 2];
    s.x = static_cast<float>(mid.x);
    s.y = static_cast<float>(mid.y);
    return s;
}

// The shape set of an object: the largest area first (its label point is the
// anchor), rings of several polygons grouped as one multi-ring area; with
// fillOnly the rings are filled without an outline (the lines after them are
// the outline).
std::vector<ShapeSpec> ShapesOf(const geoimport::Feature& f, Point& anchor, bool fillOnly = false)
{
    std::vector<ShapeSpec> shapes;
    std::vector<const Polygon*> polys;
    for (const Polygon& p : f.polygons)
        polys.push_back(&p);
    // Sorting by the absolute area of each polygon's outer ring puts the largest first, so its
    // ring is shapes[0] and its label point becomes the anchor.
    std::sort(polys.begin(), polys.end(), [](const Polygon* a, const Polygon* b) {
        return std::fabs(geoimport::SignedArea(a->rings[0])) > std::fabs(geoimport::SignedArea(b->rings[0]));
    });
    size_t rings = 0;
    for (const Polygon* p : polys)
        rings += p->rings.size();
    // A lone ring is written as Single. With two or more rings in all, each polygon's first ring
    // is Outer and its other rings are Hole, so every polygon joins one multi-ring area.
    bool multi = rings > 1;
    for (const Polygon* p : polys)
        for (size_t r = 0; r < p->rings.size() && shapes.size() < kMaxShapes; ++r)
            shapes.push_back(RingShape(p->rings[r],
                                       !multi ? ShapePart::Single : r == 0 ? ShapePart::Outer : ShapePart::Hole,
                                       fillOnly ? ShapeType::FillExtent : ShapeType::OutlineExtent));
    if (!polys.empty()) {
        anchor = geoimport::LabelPoint(*polys[0]);
        shapes[0].x = static_cast<float>(anchor.x);
        shapes[0].y = static_cast<float>(anchor.y);
    }
    for (const Path& l : f.lines)
        if (shapes.size() < kMaxShapes)
            shapes.push_back(LineShape(l));
    for (const Point& p : f.points)
        if (shapes.size() < kMaxShapes)
            shapes.push_back(ShapeSpec::Point(static_cast<float>(p.x), static_cast<float>(p.y)));
    // Without areas, the anchor is the first point, or else the middle vertex of the first line.
    // With none of these it keeps whatever value the caller passed in.
    if (polys.empty()) {
        if (!f.points.empty())
            anchor = f.points[0];
        else if (!f.lines.empty())
            anchor = f.lines[0][f.lines[0].size() / 2];
    }
    return shapes;
}

// An object, or a piece of one, ready for a cell. object points into the caller's objects, which
// must outlive it. vertices counts one extra per shape for the implied closing point. labelled is
// false for pieces that must not repeat the name.
struct Placed {
    std::vector<ShapeSpec> shapes;
    const MapObject* object;
    Point anchor;
    double width, height;
    size_t vertices;
    bool labelled = true;
};

// Rebuilds a closed path by appending the first vertex again, undoing RingShape's dropped closing
// point, so that ClipRing gets a closed ring.
Path RingPath(const ShapeSpec& ring)
{
    Path path;
    for (size_t i = 0; i < ring.xs.size(); ++i)
        path.push_back({ring.xs[i], ring.ys[i]});
    if (!path.empty())
        path.push_back(path.front());
    return path;
}

// The piece of an area object inside one cell: its rings clipped to the
// cell, empty when nothing of it is left there.
std::vector<ShapeSpec> AreaPiece(const std::vector<ShapeSpec>& rings, const Box& cell)
{
    std::vector<ShapeSpec> piece;
    for (const ShapeSpec& ring : rings) {
        const Path clipped = ClipRing(RingPath(ring), cell);
        // A kept ring needs at least 4 points (a triangle plus its closing point) and some area. A
        // ring that only runs along the cell's border collapses to near-zero area and is dropped.
        if (clipped.size() >= 4 && std::fabs(geoimport::SignedArea(clipped)) > 1e-14)
            piece.push_back(RingShape(clipped, ring.partKind));
    }
    // The part kinds are fixed once the piece is known. A lone ring becomes Single; with several
    // rings the first becomes Outer and the others keep the kind of the ring they were cut from.
    if (piece.size() == 1)
        piece[0].partKind = ShapePart::Single;
    else if (!piece.empty())
        piece[0].partKind = ShapePart::Outer;
    return piece;
}

// An area object larger than a cell cut at the cells' borders: the grid's
// origin and cell size given. The piece holding the label point keeps it
// (and the name); the others are anchored in the middle of their extent.
std::vector<Placed> CutAreaToCells(const Placed& p, const Point& origin, double cellWidth, double cellHeight)
{
    // Only pure area objects wider or taller than a cell are cut. Anything with lines or points,
    // and anything that fits a cell, comes back as its only element.
    const bool areasOnly = p.object->lines.empty() && p.object->points.empty();
    if (!areasOnly || (p.width <= cellWidth && p.height <= cellHeight))
        return {p};
    Box extent;
    for (const ShapeSpec& s : p.shapes)
        extent.Add(Box{s.extent[0], s.extent[1], s.extent[2], s.extent[3]});
    // Columns and rows are counted from the grid origin with floor, so the cells are half-open.
    // Example: with origin x 2.0 and cell width 0.5, x = 3.3 gives floor(2.6) = column 2.
    const auto column = [&](double x) { return static_cast<int>(std::floor((x - origin.x) / cellWidth)); };
    const auto row = [&](double y) { return static_cast<int>(std::floor((y - origin.y) / cellHeight)); };
    std::vector<Placed> pieces;
    // Every cell under the object's extent is tried. Cells that the extent covers but the rings
    // miss give empty pieces and are skipped.
    for (int r = row(extent.ymin); r <= row(extent.ymax); ++r)
        for (int c = column(extent.xmin); c <= column(extent.xmax); ++c) {
            const Box cell{origin.x + c * cellWidth, origin.y + r * cellHeight, origin.x + (c + 1) * cellWidth,
                           origin.y + (r + 1) * cellHeight};
            Placed q;
            q.object = p.object;
            q.shapes = AreaPiece(p.shapes, cell);
            if (q.shapes.empty())
                continue;
            Box b;
            q.vertices = 0;
            for (const ShapeSpec& s : q.shapes) {
                b.Add(Box{s.extent[0], s.extent[1], s.extent[2], s.extent[3]});
                // Each shape counts one vertex more, for its implied closing point, as BuildBlock
                // counts them.
                q.vertices += s.xs.size() + 1;
            }
            q.width = b.Width();
            q.height = b.Height();
            // The half-open test puts the label point in at most one cell, so at most one piece
            // keeps the name. The other pieces are anchored at the centre of their own box, which
            // lies within their cell.
            q.labelled = p.anchor.x >= cell.xmin && p.anchor.x < cell.xmax && p.anchor.y >= cell.ymin &&
                         p.anchor.y < cell.ymax;
            q.anchor = q.labelled ? p.anchor : Point{(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
            q.shapes[0].x = static_cast<float>(q.anchor.x);
            q.shapes[0].y = static_cast<float>(q.anchor.y);
            pieces.push_back(std::move(q));
        }
    return pieces;
}

// A line whose extent passes a cell's size, cut into pieces that each fit
// one: an object is found only through the cells next to its anchor's, so
// the rest of a long river would be missing from every view away from its
// middle. An object with areas or points stays whole.
std::vector<Placed> CutToCells(const Placed& p, double cellWidth, double cellHeight)
{
    const bool linesOnly = p.object->polygons.empty() && p.object->points.empty();
    // The test is on the whole extent: a lines-only object that fits a cell stays one piece even
    // when it has several lines.
    if (!linesOnly || (p.width <= cellWidth && p.height <= cellHeight))
        return {p};
    std::vector<Placed> pieces;
    const auto add = [&](const Path& piece) {
        Placed q;
        q.object = p.object;
        q.shapes = {LineShape(piece)};
        q.anchor = piece[piece.size() / 2];
        q.width = q.shapes[0].extent[2] - q.shapes[0].extent[0];
        q.height = q.shapes[0].extent[3] - q.shapes[0].extent[1];
        q.vertices = piece.size() + 1;
        pieces.push_back(std::move(q));
    };
    for (const ShapeSpec& line : p.shapes) {
        Path piece;
        Box box;
        for (size_t i = 0; i < line.xs.size(); ++i) {
            const Point pt{line.xs[i], line.ys[i]};
            Box grown = box;
            grown.Add(pt);
            // A piece is closed once the next point would make its box wider or taller than a
            // cell, but only when it already holds two points, so a single segment longer than a
            // cell stays one piece. Example with cell width 1: points at x 0, 0.6, 1.2 and 1.5
            // give the pieces 0–0.6 and 0.6–1.5.
            if (piece.size() >= 2 && (grown.Width() > cellWidth || grown.Height() > cellHeight)) {
                add(piece);
                piece = {piece.back()}; // the next piece goes on from the same point
                box = {};
                box.Add(piece.back());
                grown = box;
                grown.Add(pt);
            }
            piece.push_back(pt);
            box = grown;
        }
        if (piece.size() >= 2)
            add(piece);
    }
    return pieces;
}

// Writes one cell from pointers into BuildBlock's placed vector; the order of items is the row
// order in every column.
mapbuilder::CellSpec MakeCell(const std::vector<const Placed*>& items, const Box& box, AreaNamePool* areaNames)
{
    mapbuilder::CellSpec cell;
    std::vector<std::vector<ShapeSpec>> sets;
    std::vector<std::string> labels;
    std::vector<int32_t> ids, nameIndexes;
    std::vector<uint8_t> classes;
    size_t labelSize = 4;
    for (const Placed* p : items) {
        sets.push_back(p->shapes);
        labels.push_back(p->labelled ? p->object->label : std::string());
        // The fixed text width is the smallest multiple of 4 above the longest label's length, and
        // at least 4. A 5- or 4-byte label gives 8 ((5 + 4) & ~3 = 8); a 3-byte label gives 4.
        labelSize = std::max(labelSize, (labels.back().size() + 4) & ~size_t(3));
        ids.push_back(p->object->areaId);
        classes.push_back(p->object->classIndex);
        if (areaNames)
            nameIndexes.push_back(areaNames->Index(p->object->label));
    }
    cell.objectCount = static_cast<int32_t>(items.size());
    cell.box = {static_cast<float>(box.xmin), static_cast<float>(box.ymin), static_cast<float>(box.xmax),
                static_cast<float>(box.ymax)};
    cell.classColumn = kClassColumn;
    // The area layout is id, shapes, name index (linked to the area-name layer) and class,
    // matching the kArea column constants. Every piece of a cut area gets its object's name index,
    // whether it is labelled or not.
    if (areaNames) {
        mapbuilder::ColumnSpec names = mapbuilder::I32Column(nameIndexes);
        names.links = {mapbuilder::LinkSpec{kAreaNameLayer, 0, 0, 0, 0}};
        cell.columns = {mapbuilder::I32Column(ids), mapbuilder::ShapeColumn(sets), std::move(names),
                        mapbuilder::U8Column(classes)};
        cell.shapeColumn = kAreaShapeColumn;
        cell.nameIndexColumn = kAreaNameColumn;
        return cell;
    }
    cell.columns = {mapbuilder::ShapeColumn(sets),
                    mapbuilder::FixedTextColumn(labels, static_cast<int32_t>(labelSize)),
                    mapbuilder::I32Column(ids), mapbuilder::U8Column(classes)};
    cell.shapeColumn = kShapeColumn;
    cell.labelColumn = kLabelColumn;
    return cell;
}

// Stats are added to rather than reset, and they count objects and vertices before any cutting.
mapbuilder::BlockSpec BuildBlock(const std::vector<MapObject>& objects, const ScaleRange& range,
                                 LayerStats* stats, AreaNamePool* areaNames)
{
    mapbuilder::BlockSpec block;
    block.minScale = range.minScale;
    block.maxScale = range.maxScale;
    // The tolerance follows the range's most detailed scale, but never below floorScale: with
    // minScale 0 (open) and floorScale 1, the block is simplified as at 1.
    double tolerance = geoimport::ToleranceForScale(std::max(range.minScale, range.floorScale));
    std::vector<Placed> placed;
    Box extent;
    size_t vertices = 0;
    std::vector<double> widths;
    for (const MapObject& o : objects) {
        // maxClass 0 keeps every higher class; minClass 0 drops no lower class.
        if ((range.maxClass != 0 && o.classIndex > range.maxClass) || o.classIndex < range.minClass)
            continue;
        // Where the range draws outlines apart and the object has them, its own lines are replaced
        // by the outline lines, and ShapesOf fills its rings without an outline.
        const bool apart = range.outlinesApart && o.outlinedApart;
        geoimport::Feature f;
        f.polygons = o.polygons;
        f.lines = apart ? o.outline : o.lines;
        f.points = o.points;
        geoimport::Feature s = geoimport::SimplifyFeature(f, tolerance);
        // An object outlined apart is dropped once its areas vanish, even if outline lines remain;
        // any other object is dropped only when nothing of it is left.
        if (s.polygons.empty() && (apart || s.Empty()))
            continue;
        Placed p;
        p.object = &o;
        p.shapes = ShapesOf(s, p.anchor, apart);
        Box b = s.Extent();
        p.width = b.Width();
        p.height = b.Height();
        p.vertices = 0;
        for (const ShapeSpec& sh : p.shapes)
            p.vertices += sh.xs.size() + 1;
        vertices += p.vertices;
        // The grid covers the objects whole, so that every point of an
        // object lies in some cell (hit tests, view windows).
        extent.Add(b);
        extent.Add(p.anchor);
        widths.push_back(std::max(p.width, p.height));
        placed.push_back(std::move(p));
    }
    if (stats) {
        stats->objects += placed.size();
        stats->vertices += vertices;
    }
    // A block with no object left is written as absent, with no grid.
    if (placed.empty()) {
        block.present = false;
        return block;
    }
    // Pad so that points on the extent's edge fall inside the grid.
    extent.Add(Point{extent.xmin - 1e-4, extent.ymin - 1e-4});
    extent.Add(Point{extent.xmax + 1e-4, extent.ymax + 1e-4});
    block.xmin = static_cast<float>(extent.xmin);
    block.ymin = static_cast<float>(extent.ymin);
    block.xmax = static_cast<float>(extent.xmax);
    block.ymax = static_cast<float>(extent.ymax);
    // Up to kLoadAllVertices vertices in all, the block is loaded whole and nothing is cut.
    if (vertices <= kLoadAllVertices) {
        block.loadAll = 1;
    } else {
        geoimport::GridSize g = geoimport::ChooseGrid(extent, range.minScale, range.maxScale);
        // Objects are stored in the cell of their anchor and found through the
        // block's margin of one cell: cells are kept at least as large as
        // nearly every object.
        std::sort(widths.begin(), widths.end());
        // The size at the 95th percentile of the sorted larger sides: with 100 objects it is
        // widths[95], with 10 objects widths[9], the largest. Columns and rows are capped so that
        // a cell is at least that large; the 1e-6 floor keeps the division finite when the objects
        // are mostly points.
        double big = widths[widths.size() * 95 / 100];
        int maxCols = std::max(1, static_cast<int>(extent.Width() / std::max(big, 1e-6)));
        int maxRows = std::max(1, static_cast<int>(extent.Height() / std::max(big, 1e-6)));
        block.cols = std::min(g.cols, maxCols);
        block.rows = std::min(g.rows, maxRows);
        block.margin = 100;
    }
    // The cutting and the cell boxes below share this origin (xmin, ymin) and this cell size, so a
    // piece cut for a cell has its anchor in that cell's box.
    double cw = extent.Width() / block.cols, ch = extent.Height() / block.rows;
    if (!block.loadAll) {
        std::vector<Placed> cut;
        // Lines are cut first. With cutAreas, each resulting piece goes on to CutAreaToCells,
        // which hands line pieces back unchanged because they are not areas only.
        for (const Placed& p : placed)
            for (Placed& piece : CutToCells(p, cw, ch))
                if (range.cutAreas)
                    for (Placed& part : CutAreaToCells(piece, {extent.xmin, extent.ymin}, cw, ch))
                        cut.push_back(std::move(part));
                else
                    cut.push_back(std::move(piece));
        placed = std::move(cut);
    }
    // cells holds pointers into placed, so placed must not change until every cell is written.
    std::vector<std::vector<const Placed*>> cells(static_cast<size_t>(block.cols * block.rows));
    for (const Placed& p : placed) {
        int index = block.CellIndexAt(static_cast<float>(p.anchor.x), static_cast<float>(p.anchor.y));
        // An anchor that CellIndexAt places at a negative index goes to the first cell rather than
        // being lost.
        if (index < 0)
            index = 0;
        cells[static_cast<size_t>(index)].push_back(&p);
    }
    for (int i = 0; i < block.cols * block.rows; ++i) {
        if (cells[static_cast<size_t>(i)].empty())
            continue;
        Box box;
        // Cell i is column i % cols and row i / cols, counted from the extent's lower-left corner:
        // with 4 columns, cell 6 is column 2, row 1.
        box.Add(Point{extent.xmin + (i % block.cols) * cw, extent.ymin + (i / block.cols) * ch});
        box.Add(Point{extent.xmin + (i % block.cols + 1) * cw, extent.ymin + (i / block.cols + 1) * ch});
        block.cells[i] = MakeCell(cells[static_cast<size_t>(i)], box, areaNames);
    }
    return block;
}

} // namespace

// Simplifies one object at the tolerance and builds its shape set. An object that vanishes gives
// no shapes, and ShapesOf is then not called at all.
std::vector<ShapeSpec> ObjectShapes(const MapObject& object, double tolerance, Point* anchor)
{
    geoimport::Feature f;
    f.polygons = object.polygons;
    f.lines = object.lines;
    f.points = object.points;
    geoimport::Feature s = geoimport::SimplifyFeature(f, tolerance);
    Point a;
    std::vector<ShapeSpec> shapes = s.Empty() ? std::vector<ShapeSpec>() : ShapesOf(s, a);
    if (anchor)
        *anchor = a;
    return shapes;
}

// Index 0 is the empty name and is returned without a lookup. Any other name gets the next index
// the first time it is seen and the same index afterwards: from a fresh pool, "Ain" gives 1,
// "Aisne" 2, and "Ain" again 1.
int32_t AreaNamePool::Index(const std::string& name)
{
    if (name.empty())
        return 0;
    auto [it, added] = m_index.emplace(name, static_cast<int32_t>(m_names.size()));
    if (added)
        m_names.push_back(name);
    return it->second;
}

// One block per range, in the ranges' order. All blocks share the stats and the pool, so the
// counts add up over the ranges and the name indexes hold for the whole layer.
mapbuilder::LayerSpec BuildShapeLayer(int32_t id, const std::string& name,
                                      const std::vector<MapObject>& objects,
                                      const std::vector<ScaleRange>& ranges, LayerStats* stats,
                                      AreaNamePool* areaNames)
{
    mapbuilder::LayerSpec layer;
    layer.id = id;
    layer.name = name;
    for (const ScaleRange& r : ranges)
        layer.blocks.push_back(BuildBlock(objects, r, stats, areaNames));
    return layer;
}

} // namespace francemap
