#include "mapengine/mapdb/ShapeArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// An arena for one large use doubles its chunks up to megabytes: every
// piece is aligned, none overlaps another (each reads back as written), and
// a moved arena keeps them all.
TEST(ShapeArena, GrowingChunksHandOutDisjointAlignedRoom)
{
    ShapeArena arena(8 << 20);
    struct Piece {
        uint8_t* data;
        size_t size;
    };
    std::vector<Piece> pieces;
    for (size_t i = 0; i < 200'000; ++i) { // about 25 MB
        const size_t size = 8 + i % 240 + (i % 5000 == 0 ? 40'000 : 0); // some of their own
        auto* p = static_cast<uint8_t*>(arena.Alloc(size));
        ASSERT_NE(p, nullptr) << i;
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % ShapeArena::kAlignment, 0u) << i;
        std::memset(p, static_cast<int>(i % 251), size);
        pieces.push_back({p, size});
    }
    ShapeArena moved(std::move(arena));
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t k = 0; k < pieces[i].size; ++k)
            ASSERT_EQ(pieces[i].data[k], i % 251) << i;
    moved.Clear();
    EXPECT_NE(moved.Alloc(16), nullptr) << "usable again after Clear";
}

} // namespace
