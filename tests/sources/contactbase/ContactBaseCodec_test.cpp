/*
 * Checks the fixed binary layout of a contact base record. The text slots lie end to end over the
 * first 960 bytes, followed by one byte each for level, status and shown, zeros, and then x and y
 * as little-endian floats. Encoding then decoding keeps every field. Decoding cuts slots that have
 * no NUL and clears the tree handle, while SetContactField cuts text to its slot's width less one.
 */
#include "sources/contactbase/ContactBaseCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/ContactFixtures.h"

namespace {

using contacttest::FullRecord;
using contacttest::SameRecord;

TEST(ContactBaseCodec, TextSlotsTileTheFirst960BytesInFileOrder)
{
    int offset = 0;
    // Each field's offset must equal the sum of the widths before it, so the slots leave no gap or
    // overlap.
    for (int f = 0; f < kContactFieldCount; ++f) {
        EXPECT_EQ(ContactFieldAt(f).fileOffset, offset) << ContactFieldAt(f).exportHeader;
        offset += ContactFieldAt(f).width;
    }
    EXPECT_EQ(offset, 960);
    EXPECT_EQ(ContactFieldAt(kFieldPostCode).fileOffset, 464);
    EXPECT_EQ(ContactFieldAt(kFieldNafLabel).width, 128);
}

TEST(ContactBaseCodec, RoundTripKeepsEveryField)
{
    for (int seed = 0; seed < 7; ++seed) {
        const ContactBaseRecord in = FullRecord(seed);
        // The 0xEE fill would show any byte the encoder leaves unwritten.
        std::vector<uint8_t> bytes(kContactBaseRecordSize, 0xEE);
        EncodeContactBaseRecord(in, bytes.data());
        ContactBaseRecord out;
        DecodeContactBaseRecord(bytes.data(), out);
        EXPECT_TRUE(SameRecord(in, out)) << seed;
    }
}

TEST(ContactBaseCodec, WritesLittleEndianNumbersAtTheirOffsetsAndZeroesTheRest)
{
    ContactBaseRecord r = contacttest::MakeRecord({"ACME", "3 rue de la Paix", "75002", "Paris", ""});
    r.level = 6;
    r.status = 3;
    r.shown = 1;
    r.treeItem = &r; // a run-time handle never reaches the file
    r.x = 1.0f;      // 0x3F800000
    r.y = -2.0f;     // 0xC0000000
    std::vector<uint8_t> bytes(kContactBaseRecordSize, 0xEE);
    EncodeContactBaseRecord(r, bytes.data());
    EXPECT_EQ(std::memcmp(bytes.data() + 16, "ACME\0", 5), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 464, "75002\0", 6), 0);
    EXPECT_EQ(bytes[960], 6);
    EXPECT_EQ(bytes[961], 3);
    EXPECT_EQ(bytes[962], 1);
    for (int i = 963; i < 968; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // 1.0f (0x3F800000) is stored low byte first as 00 00 80 3F, and -2.0f as 00 00 00 C0.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 968, bytes.begin() + 976)),
              (std::vector<uint8_t>{0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0}));
    for (int i = 976; i < 984; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[16 + 5], 0); // no 0xEE left behind a text
}

TEST(ContactBaseCodec, ReadingCutsFullSlotsAndDropsBytesAfterTheText)
{
    std::vector<uint8_t> bytes(kContactBaseRecordSize, 'X'); // no NUL anywhere
    bytes[16 + 3] = 0;                                        // name "XXX" then garbage
    bytes[964] = 0xAB;                                        // a stale tree handle
    ContactBaseRecord r;
    r.treeItem = &r;
    DecodeContactBaseRecord(bytes.data(), r);
    EXPECT_STREQ(r.name, "XXX");
    // The file holds 'X' here, but decoding clears every byte after the first NUL of a slot.
    EXPECT_EQ(r.name[10], 0);
    // The siret slot has no NUL, so 15 of its bytes are kept; the turnover slot keeps 31 of its
    // bytes.
    EXPECT_EQ(std::strlen(r.siret), 15u);
    EXPECT_EQ(std::strlen(r.turnover), 31u);
    // The handle is cleared whatever bytes the file holds where it would be.
    EXPECT_EQ(r.treeItem, nullptr);
}

TEST(ContactBaseCodec, SettingAFieldCutsItAtItsWidthLessOne)
{
    ContactBaseRecord r;
    const std::string longName(100, 'N');
    // The name slot keeps 63 of the 100 bytes plus its NUL.
    SetContactField(r, kFieldName, longName.data(), longName.size());
    EXPECT_EQ(std::strlen(r.name), 63u);
    EXPECT_EQ(r.tradeName[0], 0); // nothing spilled into the next slot
}

} // namespace
