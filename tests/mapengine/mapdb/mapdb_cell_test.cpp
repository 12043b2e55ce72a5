// Cells and typed columns: every plain element type through the builder and
// back, column references, text pools, and damaged cell records.
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/LayerCell.h"
#include "tools/mapbuilder/LayerWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace mapbuilder;

namespace {

// Copies the bytes at ref.value into a T with memcpy, so a value at any alignment inside the
// cell's buffer can be read; it reads sizeof(T) bytes, so it is only called on descriptors whose
// value is non-null and at least that wide.
template <class T>
T At(const ColumnRef& ref)
{
    T v;
    std::memcpy(&v, ref.value, sizeof v);
    return v;
}

// The parsers take unsigned bytes; the pointer stays valid only while the string is neither
// changed nor destroyed.
const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

// A cell holding one column of each plain type, three objects each.
CellSpec PlainCell()
{
    CellSpec cell;
    cell.objectCount = 3;
    cell.columns = {
        U8Column({1, 200, 255}),                         // 0: type 1
        U8Column({7, 8, 9}, 2),                          // 1: type 2
        U16Column({1, 40000, 65535}),                    // 2: type 3
        I16Column({-1, 0, 32767}),                       // 3: type 4
        I32Column({-5, 6, 7}),                           // 4: type 5
        I32Column({100, 200, 300}, 6),                   // 5: type 6
        I32Column({0x01020304, 0, -1}, 7),               // 6: type 7
        I64Column({1, -2, 1LL << 40}, 8),                // 7: type 8
        I64Column({3, 4, 5}, 9),                         // 8: type 9
        I64Column({6, 7, 8}, 10),                        // 9: type 10
        FixedTextColumn({"PARIS", "\xC9VRY", ""}, 12),   // 10: type 11
        PairColumn({{1, 2}, {3, 4}, {5, 6}}),            // 11: type 14
        TripleColumn({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), // 12: type 15
        WordsAndByteColumn({{1, 2, 3}, {4, 5, 6}, {7, 8, 0xFF}}), // 13: type 16
        RawColumn(0, 3, {}),                             // 14: no values
        RawColumn(17, 3, {}),                            // 15
        RawColumn(99, 3, {}),                            // 16: unknown type
        AbsentColumn(5, 3),                              // 17: absent values
    };
    // A passed-on value on column 5, so the test can check that GetColumn copies it into the
    // descriptor (r.passedOn == 42).
    cell.columns[5].passedOn = 42;
    // Two links on the int32 column 4; the test reads back layerId 300, column 3 and extra 99 from
    // the first, and a null for link index 2.
    cell.columns[4].links = {{300, 1, 2, 3, 99}, {301, 0, 0, 1, 0}};
    // Column 10 is the fixed-text column and column 0 the type-1 byte column, so LabelData and
    // ClassData are non-null; pointing the class role at a column of another type gives null, as a
    // later test shows.
    cell.labelColumn = 10;
    cell.classColumn = 0;
    return cell;
}

TEST(CellColumns, EveryPlainTypeReadsBack)
{
    // One encoding is read by both parsers; each must consume every byte and give the same
    // columns.
    std::string bytes = EncodeCell(PlainCell());
    for (bool light : {false, true}) {
        CLayerCell cell;
        int used = light ? cell.ParseLight(Bytes(bytes), bytes.size()) : cell.Parse(Bytes(bytes), bytes.size());
        ASSERT_EQ(used, static_cast<int>(bytes.size()));
        ASSERT_TRUE(cell.IsLoaded());
        EXPECT_EQ(cell.GetColumnCount(), 18);
        EXPECT_EQ(cell.GetObjectCount(), 3);
        EXPECT_EQ(cell.LabelColumnIndex(), 10);
        ASSERT_NE(cell.ClassData(), nullptr);
        ASSERT_NE(cell.LabelData(), nullptr);
        // The spec sets no shape or road column, so both role accessors give null.
        EXPECT_EQ(cell.ShapeData(), nullptr);
        EXPECT_EQ(cell.RoadData(), nullptr);

        ColumnRef r;
        // GetColumn(r, column, row) fills the descriptor for one value: column 0 holds {1, 200,
        // 255}, so row 1 reads 200.
        cell.GetColumn(r, 0, 1);
        EXPECT_EQ(r.elementType, 1);
        EXPECT_EQ(r.row, 1);
        EXPECT_EQ(r.rowCount, 3);
        EXPECT_EQ(At<uint8_t>(r), 200);
        cell.GetColumn(r, 2, 2);
        EXPECT_EQ(At<uint16_t>(r), 65535);
        cell.GetColumn(r, 3, 0);
        EXPECT_EQ(At<int16_t>(r), -1);
        cell.GetColumn(r, 5, 2);
        EXPECT_EQ(At<int32_t>(r), 300);
        EXPECT_EQ(r.passedOn, 42);
        cell.GetColumn(r, 7, 2);
        EXPECT_EQ(At<int64_t>(r), 1LL << 40);
        cell.GetColumn(r, 10, 1);
        // The element size is the fixed width given to the builder, 12, whatever the length of the
        // text in that row.
        EXPECT_EQ(r.elementSize, 12);
        EXPECT_STREQ(static_cast<const char*>(r.value), "\xC9VRY");
        cell.GetColumn(r, 11, 2);
        EXPECT_EQ(At<ColumnPair>(r).b, 6u);
        cell.GetColumn(r, 12, 1);
        EXPECT_EQ(At<ColumnTriple>(r).c, 6u);
        // Type 16 takes 9 bytes in the file and 12 in memory.
        cell.GetColumn(r, 13, 2);
        // Row 2 lies 24 bytes after row 0, that is two records of 12 bytes, not two of 9 as in the
        // file: the parser widens these records in memory.
        ColumnWordsAndByte w = At<ColumnWordsAndByte>(r);
        EXPECT_EQ(w.a, 7u);
        EXPECT_EQ(w.c, 0xFF);
        EXPECT_EQ(static_cast<const uint8_t*>(r.value) - static_cast<const uint8_t*>(cell.GetColumnPtr(13)->Data().ValueAt(0)), 24);

        // Types without values give a descriptor without address.
        for (int c : {14, 15, 16, 17}) {
            cell.GetColumn(r, c, 0);
            EXPECT_EQ(r.value, nullptr) << c;
            EXPECT_EQ(r.rowCount, 3) << c;
        }
        // r still holds column 17, the AbsentColumn, the last one the loop read.
        EXPECT_EQ(r.absent, 1);
        // Out of range: all zero.
        cell.GetColumn(r, 0, 3);
        EXPECT_EQ(r.column, nullptr);
        cell.GetColumn(r, 18, 0);
        EXPECT_EQ(r.elementType, 0);

        const CCellColumn* linked = cell.GetColumnPtr(4);
        ASSERT_EQ(linked->GetLinkCount(), 2);
        EXPECT_EQ(linked->GetLink(0)->layerId, 300);
        EXPECT_EQ(linked->GetLink(0)->column, 3);
        EXPECT_EQ(linked->GetLink(0)->extra, 99);
        EXPECT_EQ(linked->GetLink(2), nullptr);
        // The expected byte count adds 48, two links at 20 bytes each, 28, and 12 for the three
        // int32 values.
        EXPECT_EQ(linked->Consumed(), 48 + 2 * 20 + 28 + 12);

        int64_t v = 0;
        // The int16 value -1 comes back sign-extended into the int64.
        EXPECT_TRUE(cell.GetColumnPtr(3)->Data().IntegerAt(0, v));
        EXPECT_EQ(v, -1);
        // IntegerAt refuses a type-2 column even though its values are plain bytes.
        EXPECT_FALSE(cell.GetColumnPtr(1)->Data().IntegerAt(0, v)); // type 2 is not an index type
    }
}

TEST(CellColumns, TextPoolTextsStayInsideThePool)
{
    std::vector<int32_t> offsets;
    // The builder reports where each text starts in the pool; offset 0 reads back as an empty
    // text, and "Avenue" starts at offsets[1].
    ColumnSpec pool = TextPoolColumn({"Rue", "Avenue"}, &offsets);
    CellSpec spec;
    spec.columns = {pool};
    std::string bytes = EncodeCell(spec);
    CLayerCell cell;
    ASSERT_GT(cell.Parse(Bytes(bytes), bytes.size()), 0);
    const ColumnData& data = cell.GetColumnPtr(0)->Data();
    EXPECT_STREQ(data.PoolText(offsets[1]), "Avenue");
    EXPECT_STREQ(data.PoolText(0), "");
    // Offsets below zero, or at the pool's byte count, give null rather than a pointer outside the
    // pool.
    EXPECT_EQ(data.PoolText(-1), nullptr);
    EXPECT_EQ(data.PoolText(data.Count()), nullptr);

    // A pool whose last text has no NUL: that text is refused.
    spec.columns = {RawColumn(11, 6, std::string("ab\0cde", 6), 1)};
    bytes = EncodeCell(spec);
    CLayerCell open;
    ASSERT_GT(open.Parse(Bytes(bytes), bytes.size()), 0);
    EXPECT_STREQ(open.GetColumnPtr(0)->Data().PoolText(0), "ab");
    EXPECT_EQ(open.GetColumnPtr(0)->Data().PoolText(3), nullptr);
}

TEST(CellDamage, EveryTruncationLeavesTheCellNotLoaded)
{
    std::string bytes = EncodeCell(PlainCell());
    // Every prefix from 0 to size - 1 bytes must fail.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A copy of exactly n bytes, so that an over-read is caught by the sanitizers.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        CLayerCell cell;
        EXPECT_EQ(cell.Parse(cut.data(), cut.size()), 0) << n;
        EXPECT_FALSE(cell.IsLoaded()) << n;
        // A failed parse keeps no partly read columns.
        EXPECT_EQ(cell.GetColumnCount(), 0);
    }
}

TEST(CellDamage, ImpossibleCountsAreRefused)
{
    // True when Parse consumes any bytes, that is, accepts the cell.
    auto parses = [](const CellSpec& spec) {
        std::string bytes = EncodeCell(spec);
        CLayerCell cell;
        return cell.Parse(Bytes(bytes), bytes.size()) > 0;
    };
    auto withColumn = [](ColumnSpec c) {
        CellSpec s;
        s.columns = {std::move(c)};
        return s;
    };
    // A count of 0x7fffffff rows backed by two values, a count of -1, an element size of 0 and one
    // of 0x40000000 are each refused.
    ColumnSpec huge = I32Column({1, 2});
    huge.count = 0x7fffffff;
    ColumnSpec negative = I32Column({1});
    negative.count = -1;
    ColumnSpec noSize = FixedTextColumn({"ab"}, 4);
    noSize.elementSize = 0;
    ColumnSpec bigText = FixedTextColumn({"ab"}, 4);
    bigText.elementSize = 0x40000000;
    EXPECT_FALSE(parses(withColumn(huge)));
    EXPECT_FALSE(parses(withColumn(negative)));
    EXPECT_FALSE(parses(withColumn(noSize)));
    EXPECT_FALSE(parses(withColumn(bigText)));
    // An absent column with count -3 parses, since no values are sized from that count.
    EXPECT_TRUE(parses(withColumn(AbsentColumn(5, -3)))); // absent values: the count is not used

    // Column and link counts beyond the bytes.
    std::string bytes = EncodeCell(withColumn(I32Column({1})));
    std::string manyColumns = bytes;
    int32_t n = 1000000;
    std::memcpy(&manyColumns[0], &n, 4);
    CLayerCell cell;
    EXPECT_EQ(cell.Parse(Bytes(manyColumns), manyColumns.size()), 0);
    std::string manyLinks = bytes;
    // The test writes the first column's link count at byte 96; a million links and -1 links are
    // both refused.
    std::memcpy(&manyLinks[56 + 40], &n, 4);
    EXPECT_EQ(cell.Parse(Bytes(manyLinks), manyLinks.size()), 0);
    int32_t minus = -1;
    std::memcpy(&manyLinks[56 + 40], &minus, 4);
    EXPECT_EQ(cell.Parse(Bytes(manyLinks), manyLinks.size()), 0);
}

// A column whose values are absent still counts its rows, and every pass over
// a cell's rows (drawing, the hit tests) runs to that count: a count beyond
// the cell's bytes refuses the cell, so no pass runs longer than the cell is.
TEST(CellDamage, AnAbsentColumnCountsNoMoreRowsThanTheCellHasBytes)
{
    const struct {
        const char* name;
        int32_t type;
        bool shapes;
    } roles[] = {{"shape sets", kColumnShapes, true}, {"road segments", kColumnRoads, false}};
    for (const auto& role : roles) {
        SCOPED_TRACE(role.name);
        CellSpec spec;
        spec.columns = {AbsentColumn(role.type, 0), I32Column({7, 8, 9}), U16Column({0, 1, 2}, 4)};
        (role.shapes ? spec.shapeColumn : spec.roadColumn) = 0;
        const size_t size = EncodeCell(spec).size();
        // Counts of 0x7fffffff, the cell size plus one, and the cell size itself: only the last,
        // which fits within the bytes, is accepted.
        for (int64_t count : {int64_t{0x7fffffff}, static_cast<int64_t>(size) + 1, static_cast<int64_t>(size)}) {
            spec.columns[0].count = static_cast<int32_t>(count);
            const std::string bytes = EncodeCell(spec);
            for (bool light : {false, true}) {
                CLayerCell cell;
                const int used = light ? cell.ParseLight(Bytes(bytes), bytes.size())
                                       : cell.Parse(Bytes(bytes), bytes.size());
                EXPECT_EQ(used > 0, count <= static_cast<int64_t>(size)) << count;
                for (int c = 0; c < cell.GetColumnCount(); ++c)
                    EXPECT_LE(cell.GetColumnPtr(c)->Data().Count(), static_cast<int>(bytes.size()));
                int value = 0, offset = 0;
                float radius = 1e6f, distance = 1e6f;
                const RoadSegment* segment = nullptr;
                // The hit tests find nothing, whether the cell was refused or accepted with an
                // absent role column.
                EXPECT_FALSE(cell.HitShape(0.5f, 0.5f, 1, value));
                EXPECT_FALSE(cell.NearestRoad(0.5f, 0.5f, segment, distance));
                EXPECT_FALSE(cell.HitLabelledObject(0.5f, 0.5f, 1, 2, value, offset, "\0Paris", 7, radius));
            }
        }
    }
}

TEST(CellDamage, RoleIndexesOutsideTheColumnsGiveNoRole)
{
    CellSpec spec = PlainCell();
    // Shape index 40 lies past the 18 columns and road index -7 before them; class column 2 holds
    // uint16 values, not type 1.
    spec.shapeColumn = 40;
    spec.roadColumn = -7;
    spec.classColumn = 2; // not a type-1 column
    std::string bytes = EncodeCell(spec);
    CLayerCell cell;
    ASSERT_GT(cell.Parse(Bytes(bytes), bytes.size()), 0);
    EXPECT_EQ(cell.ShapeData(), nullptr);
    EXPECT_EQ(cell.RoadData(), nullptr);
    EXPECT_EQ(cell.ClassData(), nullptr);
    int value = 0;
    // With no shape column, HitShape gives false and leaves no hit.
    EXPECT_FALSE(cell.HitShape(0, 0, 4, value));
}

TEST(CellColumns, LightParserSkipsRoadColumnsByTheirByteSize)
{
    // Road records are opaque to the light parser: the column that follows
    // must still be found.
    CellSpec spec;
    // A type-13 road column of 90 raw bytes for two rows, followed by an int32 column that must
    // still be found at its own offset.
    spec.columns = {RawColumn(13, 2, std::string(90, '\x01')), I32Column({11, 22})};
    spec.roadColumn = 0;
    std::string bytes = EncodeCell(spec);
    CLayerCell cell;
    ASSERT_EQ(cell.ParseLight(Bytes(bytes), bytes.size()), static_cast<int>(bytes.size()));
    ColumnRef r;
    cell.GetColumn(r, 0, 0);
    // The light parser keeps no values for the road column it skipped.
    EXPECT_EQ(r.value, nullptr);
    cell.GetColumn(r, 1, 1);
    EXPECT_EQ(At<int32_t>(r), 22);

    // A road column claiming 1000 bytes runs past the cell's end, so the light parser refuses the
    // whole cell.
    spec.columns[0].byteSizeOverride = 1000; // more than the cell holds
    bytes = EncodeCell(spec);
    EXPECT_EQ(cell.ParseLight(Bytes(bytes), bytes.size()), 0);
}

} // namespace
