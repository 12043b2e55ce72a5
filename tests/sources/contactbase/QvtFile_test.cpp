/*
 * Tests the QVT contact-base file: a 276-byte header followed by 984-byte records that are stored
 * scrambled. The header holds the "QVT" magic, a three-letter tag, a zero reserved word, a text
 * field, a number at 268 and a record count at 272. Each record word's key depends on the tag,
 * text, number and that word's place. Round trips go through WriteQvtFile/ReadQvtFile on disk and
 * EncodeQvt/DecodeQvt in memory, and every refused input must leave the record vector empty. The
 * helpers build headers, patch little-endian words and pass a string to DecodeQvt.
 */
#include "sources/contactbase/QvtFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sources/contactbase/ContactBaseCodec.h"
#include "sources/contactbase/QvtScrambler.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using contacttest::FullRecord;
using contacttest::SameRecord;

// Copies four tag bytes, so a three-letter tag brings its NUL into the fourth byte. strcpy needs
// the text to fit h.text. kind is not set here because the reader fills it in from the tag.
QvtHeader Header(const char* tag, const char* text = "Base d'essai", uint32_t number = 1234)
{
    QvtHeader h;
    std::memcpy(h.tag, tag, 4);
    std::strcpy(h.text, text);
    h.number = number;
    return h;
}

std::vector<ContactBaseRecord> ThreeRecords()
{
    return {FullRecord(1), FullRecord(2), FullRecord(3)};
}

// Writes v little-endian at offset, one byte per shift of 8 bits. For example, 1234 (0x4D2)
// becomes D2 04 00 00, which is what the layout test expects at 268. offset + 3 must lie inside
// bytes.
void PutWord(std::string& bytes, std::size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// Passes the string's bytes and size straight to DecodeQvt, so a cut string is never read past its
// end.
bool Decode(const std::string& bytes, QvtHeader& header, std::vector<ContactBaseRecord>& records)
{
    return DecodeQvt(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header, records);
}

TEST(QvtFile, WrittenFileReadsBackWithItsKind)
{
    struct Case {
        const char* tag;
        int kind;
    } cases[] = {{"QOZ", 2}, {"WUB", 3}, {"KIV", 3}};
    tvtest::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.tag) + ".qvt");
        ASSERT_TRUE(WriteQvtFile(path, Header(c.tag), ThreeRecords()));
        QvtHeader header;
        std::vector<ContactBaseRecord> records;
        ASSERT_TRUE(ReadQvtFile(path, header, records)) << c.tag;
        EXPECT_EQ(header.kind, c.kind);
        EXPECT_STREQ(header.text, "Base d'essai");
        EXPECT_EQ(header.number, 1234u);
        ASSERT_EQ(records.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(SameRecord(records[i], ThreeRecords()[i])) << c.tag << ' ' << i;
    }
}

TEST(QvtFile, HeaderLayoutIsTheFilesAndRecordsAreStoredScrambled)
{
    const std::string bytes = EncodeQvt(Header("WUB"), ThreeRecords());
    // A 276-byte header plus 984 bytes for each of three records comes to 3228 bytes.
    ASSERT_EQ(bytes.size(), 276u + 3 * 984);
    EXPECT_EQ(bytes.substr(0, 3), "QVT");
    EXPECT_EQ(bytes.substr(4, 3), "WUB");
    EXPECT_EQ(bytes.substr(8, 4), std::string(4, '\0'));
    EXPECT_EQ(std::string(bytes.c_str() + 12), "Base d'essai");
    EXPECT_EQ(bytes.substr(268, 4), std::string("\xD2\x04\0\0", 4)); // 1234
    EXPECT_EQ(bytes.substr(272, 4), std::string("\x03\0\0\0", 4));
    uint8_t plain[kContactBaseRecordSize];
    EncodeContactBaseRecord(ThreeRecords()[0], plain);
    // The first 64 stored bytes differ from the plain encoding, so the record is not written in
    // clear.
    EXPECT_NE(std::memcmp(bytes.data() + 276, plain, 64), 0);
    EXPECT_EQ(bytes.find("Base d'essai", 276), std::string::npos);
}

TEST(QvtFile, ScramblingDependsOnTagTextNumberAndPlace)
{
    const std::string base = EncodeQvt(Header("QOZ"), ThreeRecords());
    const std::string records = base.substr(276);
    EXPECT_NE(EncodeQvt(Header("KIV"), ThreeRecords()).substr(276), records);
    EXPECT_NE(EncodeQvt(Header("QOZ", "Autre texte"), ThreeRecords()).substr(276), records);
    EXPECT_NE(EncodeQvt(Header("QOZ", "Base d'essai", 1235), ThreeRecords()).substr(276), records);

    // Two equal records are stored differently, and so are two equal words
    // of one record (the zero padding of a short field): each word's key
    // depends on its place.
    const std::vector<ContactBaseRecord> same = {FullRecord(4), FullRecord(4)};
    const std::string twice = EncodeQvt(Header("QOZ"), same);
    EXPECT_NE(twice.substr(276, 984), twice.substr(276 + 984, 984));
    const std::string padded = EncodeQvt(Header("QOZ"), {contacttest::MakeRecord({"A", "", "", "", ""})});
    // Offsets 40 and 44 are two adjacent words of the empty fields' zero padding. Equal plain
    // words must still come out different once stored.
    EXPECT_NE(padded.substr(276 + 40, 4), padded.substr(276 + 44, 4));
}

TEST(QvtFile, EachRecordUnscramblesOnItsOwnAndDamageStaysInItsWord)
{
    const std::string base = EncodeQvt(Header("WUB"), ThreeRecords());
    // Rebuilds the scrambler from the same tag, text and number as the header. RecordWord(2) gives
    // the word position where the third record starts, so that record unscrambles without the two
    // before it.
    const CQvtScrambler scrambler(*FindQvtVariant("WUB"), "Base d'essai", 1234);
    uint8_t plain[kContactBaseRecordSize];
    scrambler.Apply(reinterpret_cast<const uint8_t*>(base.data()) + 276 + 2 * 984, plain, kContactBaseRecordSize,
                    CQvtScrambler::RecordWord(2));
    ContactBaseRecord third;
    DecodeContactBaseRecord(plain, third);
    EXPECT_TRUE(SameRecord(third, ThreeRecords()[2]));

    // A changed stored byte changes the same byte of the record, nothing else.
    std::string changed = base;
    // Offset 100 of the first record is tradeName[20], as the expected record below shows. A
    // flipped stored bit must flip only that byte once read back.
    changed[276 + 100] ^= 1; // the trade name's 21st character
    QvtHeader header;
    std::vector<ContactBaseRecord> read;
    ASSERT_TRUE(Decode(changed, header, read));
    ContactBaseRecord expected = ThreeRecords()[0];
    expected.tradeName[20] ^= 1;
    EXPECT_TRUE(SameRecord(read[0], expected));
    EXPECT_TRUE(SameRecord(read[1], ThreeRecords()[1]));
    EXPECT_TRUE(SameRecord(read[2], ThreeRecords()[2]));
}

// Enough records for the reader to split them across threads: each part
// must land at its own place, from memory and from a file.
TEST(QvtFile, LargeBaseReadsBackInOrder)
{
    std::vector<ContactBaseRecord> many;
    // 20000 records, enough for the reader to split the work, named with Latin-1 accents so high
    // bytes go through the scrambling too.
    for (int i = 0; i < 20000; ++i)
        many.push_back(contacttest::MakeRecord({"Soci\xE9t\xE9 " + std::to_string(i), std::to_string(i) + " rue Haute",
                                                std::to_string(10000 + i % 90000), "Ville", ""}));
    const std::string bytes = EncodeQvt(Header("KIV"), many);
    tvtest::TempDir dir;
    tvtest::WriteFileBytes(dir.file("many.qvt"), bytes);
    QvtHeader header;
    std::vector<ContactBaseRecord> fromMemory, fromFile;
    ASSERT_TRUE(Decode(bytes, header, fromMemory));
    ASSERT_TRUE(ReadQvtFile(dir.file("many.qvt"), header, fromFile));
    ASSERT_EQ(fromMemory.size(), many.size());
    ASSERT_EQ(fromFile.size(), many.size());
    for (std::size_t i = 0; i < many.size(); ++i) {
        ASSERT_TRUE(SameRecord(fromMemory[i], many[i])) << i;
        ASSERT_TRUE(SameRecord(fromFile[i], many[i])) << i;
    }
}

TEST(QvtFile, BadFilesAreRefusedWithoutReadingPastTheirBytes)
{
    const std::string good = EncodeQvt(Header("QOZ"), ThreeRecords());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case is cut or patched from a good three-record file, so exactly one thing is wrong in
    // it.
    std::vector<Case> cases = {
        {"empty", ""},
        {"header cut", good.substr(0, 200)},
        {"header only", good.substr(0, 276)},
        {"last record cut", good.substr(0, good.size() - 1)},
        {"wrong magic", "QVX" + good.substr(3)},
        {"unknown tag", good.substr(0, 4) + "ABC" + good.substr(7)},
        {"lower-case tag", good.substr(0, 4) + "qoz" + good.substr(7)},
    };
    auto withWord = [&](const char* name, std::size_t offset, uint32_t v) {
        std::string b = good;
        PutWord(b, offset, v);
        cases.push_back({name, b});
    };
    withWord("non-zero reserved word", 8, 1);
    withWord("count 0", 272, 0);
    // 0xFFFFFFFF read as a signed count is -1.
    withWord("negative count", 272, 0xFFFFFFFFu);
    withWord("huge count", 272, 0x7FFFFFFFu);
    // The count claims 4 records while only 3 are stored, so the size check must refuse it.
    withWord("one record more than the file holds", 272, 4);
    for (const Case& c : cases) {
        QvtHeader header;
        // Starts with one element so that the check on the next lines sees DecodeQvt clear the
        // vector when it fails.
        std::vector<ContactBaseRecord> records(1);
        EXPECT_FALSE(Decode(c.bytes, header, records)) << c.name;
        EXPECT_TRUE(records.empty()) << c.name;
    }

    tvtest::TempDir dir;
    for (const Case& c : cases) {
        tvtest::WriteFileBytes(dir.file("bad.qvt"), c.bytes);
        QvtHeader header;
        std::vector<ContactBaseRecord> records;
        EXPECT_FALSE(ReadQvtFile(dir.file("bad.qvt"), header, records)) << c.name;
        EXPECT_TRUE(records.empty()) << c.name;
    }
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    EXPECT_FALSE(ReadQvtFile(dir.file("missing.qvt"), header, records));
    // A folder path: opening it must fail rather than read as an empty file.
    EXPECT_FALSE(ReadQvtFile(dir.str(), header, records)); // a folder
}

TEST(QvtFile, FewerRecordsThanTheFileHoldsAreTaken)
{
    std::string bytes = EncodeQvt(Header("QOZ"), ThreeRecords());
    // A count of 2 with three stored records plus trailing bytes: anything after the counted
    // records is ignored, not refused.
    PutWord(bytes, 272, 2);
    bytes += "trailing bytes";
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    ASSERT_TRUE(Decode(bytes, header, records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(SameRecord(records[1], ThreeRecords()[1]));
}

TEST(QvtFile, CountCheckFollowsTheFileSize)
{
    // Fits only when count is at least 1 and 276 + count * 984 is no more than the size. For
    // example, two records need 2244 bytes, so 2243 fails.
    EXPECT_TRUE(QvtCountFits(1, 276 + 984));
    EXPECT_FALSE(QvtCountFits(2, 276 + 2 * 984 - 1));
    EXPECT_FALSE(QvtCountFits(0, 276 + 984));
    EXPECT_FALSE(QvtCountFits(-1, 276 + 984));
    EXPECT_FALSE(QvtCountFits(1, 10));
}

TEST(QvtFile, LongHeaderTextIsCutAndStillReadsBack)
{
    QvtHeader h = Header("QOZ");
    // With no NUL in the field, the writer cuts the text to 255 characters so that a terminator
    // still fits in the 256-byte field.
    std::memset(h.text, 'T', sizeof h.text); // no NUL in the field
    tvtest::TempDir dir;
    ASSERT_TRUE(WriteQvtFile(dir.file("t.qvt"), h, ThreeRecords()));
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    ASSERT_TRUE(ReadQvtFile(dir.file("t.qvt"), header, records));
    EXPECT_EQ(std::strlen(header.text), 255u);
    EXPECT_TRUE(SameRecord(records[0], ThreeRecords()[0]));
}

} // namespace
