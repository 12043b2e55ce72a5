/*
 * Parses shape sets out of cell bytes and answers geometric questions about them. ParseWith reads
 * a set twice over the same bytes. A measuring pass through MapShape::ReadBody counts the known
 * shapes and vertex floats and checks every length. Then one block is taken, either from an arena
 * or owned, holding the pointer table, the shapes placed into it and their vertices, and a second
 * pass fills it. Hit tests treat an outer ring and the rings that follow it as one area. A cache
 * made on demand keeps the triangles of filled areas, including ones made elsewhere and handed
 * over through a ready flag.
 */
#include "mapengine/mapdb/MapShape.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/ByteReader.h"
#include "mapengine/mapdb/ShapeArena.h"

// Shapes are built in the block with placement new and are never destroyed one by one, so
// releasing the block has to be all the cleanup they need.
static_assert(std::is_trivially_destructible_v<MapShape>, "shapes are freed with their set's block");

bool MapShape::ReadBody(ByteReader& in, bool light, float* coords, size_t& kept)
{
    kept = 0;
    const int type = m_type;
    const bool is3D = ShapeType::Is3D(type);
    const bool extent = ShapeType::HasStoredExtent(type);
    // A point stores x, y, then z for 3D, then the four extent floats when its type has them; it
    // has no count and no vertex array.
    if (ShapeType::IsPoint(type))
        return in.Get(m_x) && in.Get(m_y) && (!is3D || in.Get(m_z)) &&
               (!extent || in.Bytes(m_extent, sizeof m_extent));

    // Only areas carry a part kind byte, ahead of the count. After it come the count, the anchor x
    // and y and the optional extent; no anchor z is read for a 3D line or area.
    if (ShapeType::IsArea(type) && !in.Get(m_partKind)) return false;
    if (!in.Get(m_count) || !in.Get(m_x) || !in.Get(m_y)) return false;
    if (extent && !in.Bytes(m_extent, sizeof m_extent)) return false;
    const size_t vertexBytes = (is3D ? 3 : 2) * sizeof(float);
    // Dividing Remaining by the vertex size rejects counts the bytes cannot hold, without a
    // multiplication that could overflow; count 10 of a 3D type, for example, needs 120 bytes.
    if (m_count < 0 || size_t(m_count) > in.Remaining() / vertexBytes) return false;
    const size_t bytes = size_t(m_count) * vertexBytes;
    // LightType keeps the form, so type 15 becomes type 3 and its stored extent stays valid. m_z
    // is cleared because no anchor z was read, and kept stays 0, so the block reserves no floats
    // for this shape.
    if (light) {
        // Only the anchor stays: a point of the same dimensionality.
        m_type = static_cast<uint8_t>(ShapeType::LightType(type));
        m_partKind = 0;
        m_count = 0;
        m_z = 0;
        return in.Skip(bytes);
    }
    kept = bytes / sizeof(float);
    // In the measuring pass coords is null, so the vertices are only skipped and m_coords stays
    // null.
    if (!coords || m_count == 0) return in.Skip(bytes);
    m_coords = coords;
    return in.Bytes(coords, bytes);
}

MapShapeInfo MapShape::Describe() const
{
    MapShapeInfo info;
    const int type = m_type;
    info.partKind = m_partKind;
    if (ShapeType::IsPoint(type)) {
        info.point = true;
        info.count = 1;
        info.x = &m_x;
        info.y = &m_y;
        info.z = ShapeType::Is3D(type) ? &m_z : nullptr;
        return info;
    }
    if (!ShapeType::HasVertices(type)) return info;
    info.line = ShapeType::IsLine(type);
    // outline covers types 9 to 12 only, while fill is set for every area type from 9 to 16.
    info.outline = type >= ShapeType::Outline && type <= ShapeType::Outline3DExtent;
    info.fill = ShapeType::IsArea(type);
    // A shape whose vertices were not kept reports count 0, so nothing walks a null array.
    info.count = m_coords ? m_count : 0;
    info.x = Xs();
    info.y = Ys();
    info.z = ShapeType::Is3D(type) ? Zs() : nullptr;
    return info;
}

bool MapShape::GetAnchor(float& x, float& y) const
{
    if (!ShapeType::IsKnown(m_type)) return false;
    x = m_x;
    y = m_y;
    return true;
}

bool MapShape::GetExtent(CGeoBox& box) const
{
    const int type = m_type;
    if (!ShapeType::IsKnown(type)) return false;
    if (ShapeType::HasStoredExtent(type)) {
        box.xmin = m_extent[0];
        box.ymin = m_extent[1];
        box.xmax = m_extent[2];
        box.ymax = m_extent[3];
        return true;
    }
    if (ShapeType::IsPoint(type)) {
        box.xmin = box.xmax = m_x;
        box.ymin = box.ymax = m_y;
        return true;
    }
    return m_coords && box.SetFromPoints(m_count, Xs(), Ys());
}

bool MapShape::ContainsPoint(float x, float y) const
{
    // The extent test in RingHolds is separate, so this call alone walks every vertex of the ring.
    return IsArea() && m_coords && m_count > 0 && PointInPolygon(x, y, m_count, Xs(), Ys());
}

namespace {

// Whether the point lies in the shape's extent (its border included) and its ring.
bool RingHolds(const MapShape& ring, float x, float y)
{
    CGeoBox box;
    // The cheap box test comes first, so the polygon walk runs only for points inside the ring's
    // extent.
    return ring.GetExtent(box) && box.Contains(x, y) && ring.ContainsPoint(x, y);
}

bool IsGroupFollower(const MapShape* shape)
{
    // A Single ring (kind 0), a non-area shape or a null entry ends the group.
    return shape && shape->IsArea() &&
           (shape->PartKind() == ShapePart::Outer || shape->PartKind() == ShapePart::Hole);
}

} // namespace

int MapShape::RingGroupEnd(int index, int count, const MapShape* const* shapes)
{
    // An index outside the set counts as starting no group and is returned unchanged.
    const MapShape* first = index >= 0 && index < count ? shapes[index] : nullptr;
    if (!first || !first->IsArea() || first->PartKind() != ShapePart::Outer) return index;
    // For part kinds 1, 2, 1, 0 starting at index 0 the loop stops at 2, because the Single ring
    // at 3 belongs to no group.
    int last = index;
    while (last + 1 < count && IsGroupFollower(shapes[last + 1])) ++last;
    return last;
}

bool MapShape::HitTest(float x, float y, int& index, int count,
                       const MapShape* const* shapes) const
{
    if (!IsArea()) return false;
    // A Single ring, or a Hole met on its own, is tested alone.
    if (m_partKind != ShapePart::Outer) return RingHolds(*this, x, y);
    // Every ring of the group is weighed, even when the first ring's extent
    // misses the point: a further outer ring may hold it, and its holes must
    // not be taken for areas of their own.
    bool hit = RingHolds(*this, x, y);
    const int last = RingGroupEnd(index, count, shapes);
    // Each ring that holds the point overwrites the result: an outer ring sets a hit and a hole
    // clears it. With an outer ring, one hole and the point inside the hole, the result goes true
    // and then false.
    for (int i = index + 1; i <= last; ++i)
        if (RingHolds(*shapes[i], x, y)) hit = shapes[i]->PartKind() == ShapePart::Outer;
    // Moving index to the group's last ring lets the caller's loop resume after the group, instead
    // of testing its holes as areas.
    index = last;
    return hit;
}

bool MapShape::IsNear(float x, float y, float& radius) const
{
    CGeoBox box;
    return GetExtent(box) && box.IsNear(x, y, radius);
}

// ---- Shape set ----

MapShapeSet& MapShapeSet::operator=(MapShapeSet&& other) noexcept
{
    if (this != &other) {
        // The source is left with a null table, count 0 and no block or cache, so it keeps nothing
        // the new owner uses.
        m_table = std::exchange(other.m_table, nullptr);
        m_owned = std::move(other.m_owned);
        m_count = std::exchange(other.m_count, 0);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

void MapShapeSet::Free()
{
    // With an arena the block belongs to the arena and only the table pointer is dropped; an owned
    // block is freed here together with its shapes and vertices.
    m_table = nullptr;
    m_owned.reset();
    m_count = 0;
    m_cache.reset();
}

MapShapeSet::SurfaceCache& MapShapeSet::Cache() const
{
    // Made on first use, even from const methods, so sets that never hold triangles keep only a
    // null pointer.
    if (!m_cache)
        m_cache = std::make_unique<SurfaceCache>();
    return *m_cache;
}

const SurfaceTriangles* MapShapeSet::Triangles(int first) const
{
    if (!m_cache)
        return nullptr;
    // Triangles already kept are found first; a pending entry for the same ring is taken in only
    // when none is kept.
    for (const SurfaceTriangles& t : m_cache->made)
        if (t.first == first) return &t;
    auto& pending = m_cache->pending;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        PendingTriangles& p = **it;
        // The acquire load orders the read of the triangles after the flag. An entry that is not
        // ready yet stays for a later call.
        if (p.first != first || !p.ready.load(std::memory_order_acquire))
            continue;
        SurfaceTriangles made = std::move(p.triangles);
        // The set drops its share of the pending entry; a maker still holding its own keeps the
        // object alive.
        pending.erase(it);
        // Keep appends to a vector, so a pointer returned by Triangles or Keep stays valid only
        // until the next Keep moves the elements.
        return &Keep(std::move(made));
    }
    return nullptr;
}

void MapShapeSet::Await(std::shared_ptr<PendingTriangles> pending) const
{
    // Creates the cache if needed; Awaits reports this ring until Triangles takes the entry in.
    Cache().pending.push_back(std::move(pending));
}

bool MapShapeSet::Awaits(int first) const
{
    if (!m_cache)
        return false;
    for (const auto& p : m_cache->pending)
        if (p->first == first)
            return true;
    return false;
}

const SurfaceTriangles& MapShapeSet::Keep(SurfaceTriangles triangles) const
{
    auto& made = Cache().made;
    made.push_back(std::move(triangles));
    return made.back();
}

int MapShapeSet::Parse(const uint8_t* data, size_t size) { return ParseWith(data, size, false, nullptr); }

int MapShapeSet::ParseLight(const uint8_t* data, size_t size) { return ParseWith(data, size, true, nullptr); }

int MapShapeSet::Parse(const uint8_t* data, size_t size, bool light, ShapeArena& arena)
{
    return ParseWith(data, size, light, &arena);
}

int MapShapeSet::ParseWith(const uint8_t* data, size_t size, bool light, ShapeArena* arena)
{
    // Freed first, so every failure below leaves the set empty, with nothing left over from an
    // earlier parse.
    Free();
    ByteReader in(data, size);
    uint8_t n = 0;
    // The first byte is the shape count n, 0 to 255; the table gets n entries, whether their types
    // are known or not.
    if (!in.Get(n)) return -1;

    // First the shapes and vertices the set holds, checked against the bytes.
    ByteReader measure = in;
    // The copied reader does the measuring, so the second pass starts again just after the count
    // byte.
    size_t shapes = 0, floats = 0;
    for (size_t i = 0; i < n; ++i) {
        uint8_t type = 0;
        if (!measure.Get(type)) return -1;
        // An unknown type has no layout, so the byte after it is read as the next type.
        if (!ShapeType::IsKnown(type)) continue; // only the type byte is taken
        MapShape shape(type);
        size_t kept = 0;
        if (!shape.ReadBody(measure, light, nullptr, kept)) return -1;
        ++shapes;
        floats += kept;
    }
    // An empty set consumes only its count byte and takes no block.
    if (n == 0) return static_cast<int>(in.Pos());

    // Then one block: the pointer table, the shapes, their vertices.
    const size_t tableBytes = n * sizeof(MapShape*);
    const size_t shapeBytes = shapes * sizeof(MapShape);
    // For n = 2, with one unknown type and one 2D line of count 3, the block holds two pointers,
    // one MapShape and six floats.
    const size_t blockBytes = tableBytes + shapeBytes + floats * sizeof(float);
    std::byte* block = nullptr;
    if (arena) {
        block = static_cast<std::byte*>(arena->Alloc(blockBytes));
    } else {
        m_owned.reset(new (std::nothrow) std::byte[blockBytes]);
        block = m_owned.get();
    }
    // If the arena or the allocator cannot supply the block, the parse fails and the set stays
    // empty.
    if (!block) return -1;
    auto** table = reinterpret_cast<const MapShape**>(block);
    auto* next = reinterpret_cast<MapShape*>(block + tableBytes);
    auto* coords = reinterpret_cast<float*>(block + tableBytes + shapeBytes);
    for (size_t i = 0; i < n; ++i) {
        uint8_t type = 0;
        // These results go unchecked because the measuring pass read the same bytes without
        // failure.
        in.Get(type);
        table[i] = nullptr;
        if (!ShapeType::IsKnown(type)) continue;
        MapShape* shape = new (next++) MapShape(type);
        size_t kept = 0;
        shape->ReadBody(in, light, coords, kept); // the same bytes the first pass took
        coords += kept;
        // Entries for unknown types stay null; Contains and IsNear skip them.
        table[i] = shape;
    }
    m_table = table;
    m_count = n;
    // The bytes consumed, counted from data, so the caller finds the next value at that offset.
    return static_cast<int>(in.Pos());
}

bool MapShapeSet::Contains(float x, float y) const
{
    const int count = Count();
    const MapShape* const* shapes = Shapes();
    // HitTest may move i to the last ring of a multi-ring group, and the loop's increment then
    // steps past the group.
    for (int i = 0; i < count; ++i)
        if (shapes[i] && shapes[i]->HitTest(x, y, i, count, shapes)) return true;
    return false;
}

bool MapShapeSet::IsNear(float x, float y, float& radius) const
{
    // The first shape within radius ends the search, leaving radius as that shape's test set it.
    for (int i = 0; i < m_count; ++i)
        if (const MapShape* shape = m_table[i]; shape && shape->IsNear(x, y, radius)) return true;
    return false;
}
