#pragma once
// The vector geometry of one map object: a shape set holds a few shapes
// (points, lines, outlined or filled areas, 2D or 3D, with or without a stored
// extent) read from a shape column of a cell.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "mapengine/mapdb/MapShapeTypes.h"

struct CGeoBox;
struct MapDrawContext;
class ByteReader;
class ShapeArena;

// What the drawing and the hit test need to know of a shape.
struct MapShapeInfo {
    bool point = false;   // types 1-4: one vertex, the point
    bool line = false;    // types 5-8
    bool outline = false; // types 9-12
    bool fill = false;    // types 9-16
    uint8_t partKind = 0;
    int count = 0;        // vertices
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr; // 3D types only
};

class MapShape {
public:
    explicit MapShape(uint8_t type) : m_type(type) {}

    // Reads the bytes that follow a known type byte. light keeps the shape as
    // the point of its dimensionality at its anchor, without coordinates.
    // The vertices (count x 2 or 3 floats, `kept` in all) go to coords, which
    // then holds them for the shape's life; without coords they are only
    // passed (a measuring pass). False when the bytes run out or the vertex
    // count is negative.
    bool ReadBody(ByteReader& in, bool light, float* coords, size_t& kept);

    uint8_t Type() const { return m_type; }
    uint8_t PartKind() const { return m_partKind; }
    int Count() const { return m_count; }
    bool IsArea() const { return ShapeType::IsArea(m_type); }

    MapShapeInfo Describe() const;
    bool GetAnchor(float& x, float& y) const;
    bool GetExtent(CGeoBox& box) const;
    // Whether an area's ring holds the point (even-odd rule); false for points and lines.
    bool ContainsPoint(float x, float y) const;
    // Hit test of the shape at index of the set's shapes. A multi-ring area
    // (a part kind 1 ring and the kind 1 and 2 rings that follow it) is
    // decided by the last of its rings that holds the point; index then moves
    // to the last ring of the group.
    bool HitTest(float x, float y, int& index, int count, const MapShape* const* shapes) const;
    // Whether the point lies within radius metres of the centre of the
    // shape's extent; radius then receives the distance.
    bool IsNear(float x, float y, float& radius) const;

    // The index of the last ring of the multi-ring group that starts at index
    // (index itself when the shape there starts no group). The drawing of a
    // multi-ring area walks the same group.
    static int RingGroupEnd(int index, int count, const MapShape* const* shapes);

    // Draws the shape with the object's style (the map engine defines the
    // drawing); index moves past the rings a multi-ring area takes.
    void Draw(MapDrawContext& ctx, int& index, int count, const MapShape* const* shapes) const;

private:
    const float* Xs() const { return m_coords; }
    const float* Ys() const { return m_coords ? m_coords + m_count : nullptr; }
    const float* Zs() const { return m_coords ? m_coords + 2 * m_count : nullptr; }

    uint8_t m_type;
    uint8_t m_partKind = 0;
    int32_t m_count = 0;
    float m_x = 0; // the point of types 1-4, the anchor of 5-16
    float m_y = 0;
    float m_z = 0; // the point's z of types 2 and 4
    float m_extent[4] = {0, 0, 0, 0}; // stored extent: xmin, ymin, xmax, ymax
    const float* m_coords = nullptr; // x[count], y[count], then z[count] for 3D, in the set's block
};

// The triangles of one filled area (a single ring, or a multi-ring group
// from its first ring), made by the drawing the first time it fills the area
// and kept with the set while its cell stays loaded.
struct SurfaceTriangles {
    int first = -1;        // index of the area's first ring in the set
    bool exact = false;    // they cover exactly the area's odd/even region
    std::vector<float> xy; // three vertices a triangle, x y pairs in map units
};

// Triangles being made away from the drawing: the maker fills `triangles`,
// then sets `ready`; until then the area keeps its stencil drawing. Shared by
// the set and the maker, so either may go first.
struct PendingTriangles {
    int first = -1; // set before it is shared, read by the set only
    SurfaceTriangles triangles;
    std::atomic<bool> ready{false};
};

// The shapes of a set and their vertices live in one block, read in one pass
// after a measuring one: a set parsed on its own owns its block; the sets of
// a cell's column take theirs from the column's arena.
class MapShapeSet {
public:
    MapShapeSet() = default;
    ~MapShapeSet() = default;
    MapShapeSet(const MapShapeSet&) = delete;
    MapShapeSet& operator=(const MapShapeSet&) = delete;
    MapShapeSet(MapShapeSet&& other) noexcept { *this = std::move(other); }
    MapShapeSet& operator=(MapShapeSet&& other) noexcept;

    void Free();

    // Read a shape set of the cell data: the bytes consumed, or -1 when the
    // set runs past size or holds a negative vertex count (the set is then
    // empty and the next value cannot be found). An unknown shape type takes
    // only its type byte and leaves its entry null.
    int Parse(const uint8_t* data, size_t size);
    // The same bytes, every shape kept as a point at its anchor.
    int ParseLight(const uint8_t* data, size_t size);
    // Either, the block taken from arena, which must outlive the set.
    int Parse(const uint8_t* data, size_t size, bool light, ShapeArena& arena);

    bool Contains(float x, float y) const;
    bool IsNear(float x, float y, float& radius) const;
    // Draws every shape with the context's current style (map engine).
    void Draw(MapDrawContext& ctx) const;

    int Count() const { return m_count; }
    const MapShape* Shape(int i) const { return i >= 0 && i < Count() ? Shapes()[i] : nullptr; }
    // The shapes in order (null for unknown types); null for an empty set.
    const MapShape* const* Shapes() const { return m_table; }
    // The triangles of the area that starts at ring first, null when none
    // were made yet (those made away from the drawing are taken in once
    // ready); Keep stores them (the drawing's cache).
    const SurfaceTriangles* Triangles(int first) const;
    const SurfaceTriangles& Keep(SurfaceTriangles triangles) const;
    // Triangles of the area at ring first made elsewhere, and whether some are awaited.
    void Await(std::shared_ptr<PendingTriangles> pending) const;
    bool Awaits(int first) const;

private:
    int ParseWith(const uint8_t* data, size_t size, bool light, ShapeArena* arena);

    // Only the sets the drawing fills hold triangles: the others keep a null.
    struct SurfaceCache {
        std::vector<SurfaceTriangles> made;
        std::vector<std::shared_ptr<PendingTriangles>> pending;
    };
    SurfaceCache& Cache() const;

    // The table of shape pointers, then the shapes, then their vertices.
    const MapShape* const* m_table = nullptr;
    std::unique_ptr<std::byte[]> m_owned; // the block, when not from an arena
    int m_count = 0;
    mutable std::unique_ptr<SurfaceCache> m_cache;
};
