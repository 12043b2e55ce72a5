// The flag store and its file "SaveCtc.dat": layout, damaged files, the
// record-size rules, ordering and matching.
#include "sources/addressbook/ContactFlagStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/support/TestSupport.h"

namespace {

// Copies the four bytes of v in the machine's own byte order, so the images built here match what
// the store reads on the same machine.
std::string Int32(int32_t v)
{
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

// Builds the 24-byte header: the four bytes of "STC" with its closing zero, then the three show
// options, the record size and the record count, one 32-bit word each; Header(1, 0, 1, 104, 2) is
// 4 + 5 * 4 = 24 bytes.
std::string Header(int32_t outlook, int32_t office, int32_t home, int32_t size, int32_t count)
{
    return std::string("STC", 4) + Int32(outlook) + Int32(office) + Int32(home) + Int32(size) + Int32(count);
}

// Sets only id words 0 and 9; every other id word keeps whatever a ContactRecord starts with.
ContactRecord ContactWithId(uint32_t first, uint32_t last = 0)
{
    ContactRecord c;
    c.id[0] = first;
    c.id[9] = last;
    return c;
}

// A stored record of the given size: id word 0, then home and office bytes.
std::string StoredRecord(int32_t size, uint32_t idWord, uint8_t home, uint8_t office)
{
    // Offset 0 holds the size itself and offset 4 the id word; the home and office bytes go at 52
    // and 53 only when the size is at least 54, so a 60-byte record gets them and a shorter one
    // would not.
    std::string r(static_cast<std::size_t>(size), '\0');
    std::memcpy(r.data(), &size, 4);
    std::memcpy(r.data() + 4, &idWord, 4);
    if (size > 53) {
        r[52] = static_cast<char>(home);
        r[53] = static_cast<char>(office);
    }
    return r;
}

TEST(ContactFlagStore, SavedFileHasTheFixedLayoutAndReadsBack)
{
    tvtest::TempDir dir;
    CContactFlagStore store(dir.path());
    // LoadBytes reads an in-memory image without touching the folder; Save then writes that image
    // into it.
    store.LoadBytes(Header(1, 0, 1, 104, 2) + StoredRecord(104, 7, 1, 0) + StoredRecord(104, 3, 0, 1));
    ASSERT_EQ(store.GetCount(), 2);
    ASSERT_TRUE(store.Save());

    const std::string bytes = tvtest::ReadFileBytes((dir.path() / "SaveCtc.dat").string());
    // 24 header bytes plus two records of 104 bytes: 232 bytes.
    ASSERT_EQ(bytes.size(), 24u + 2 * 104);
    EXPECT_EQ(bytes.substr(0, 24), Header(1, 0, 1, 104, 2));
    // Records in id order: 3 first; its office byte at offset 53.
    EXPECT_EQ(bytes[24 + 4], 3);
    EXPECT_EQ(bytes[24 + 53], 1);
    // Id 7 comes second, at 24 + 104, and its home byte at offset 52 holds 1.
    EXPECT_EQ(bytes[24 + 104 + 4], 7);
    EXPECT_EQ(bytes[24 + 104 + 52], 1);

    CContactFlagStore again(dir.path());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.showOutlook, 1);
    EXPECT_EQ(again.showOffice, 0);
    EXPECT_EQ(again.showHome, 1);
    ContactRecord c = ContactWithId(7);
    ASSERT_TRUE(again.Lookup(c));
    EXPECT_EQ(c.home.shown, 1);
    EXPECT_EQ(c.office.shown, 0);
    // Save must leave only the target file in the folder, so any other entry left by the write
    // fails here.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "SaveCtc.dat") << "temporary file left behind";
}

TEST(ContactFlagStore, DamagedHeadersReadAsAnEmptyStore)
{
    // Damaged means a record size of 0, below 0 or above 65536, a count needing more bytes than
    // follow (3 * 104 against one record), or fewer than the 24 header bytes.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"record size 0", Header(0, 0, 0, 0, 1) + StoredRecord(104, 1, 1, 1)},
        {"negative record size", Header(0, 0, 0, -104, 1) + StoredRecord(104, 1, 1, 1)},
        {"record size above 64 KiB", Header(0, 0, 0, 65537, 1) + std::string(65537, '\0')},
        {"count beyond the bytes", Header(0, 0, 0, 104, 3) + StoredRecord(104, 1, 1, 1)},
        {"huge count", Header(0, 0, 0, 104, 0x7FFFFFFF) + StoredRecord(104, 1, 1, 1)},
        {"header cut short", std::string("STC", 4) + Int32(0) + Int32(0)},
    };
    // Each case starts from a loaded one-record store, so a count of 0 proves the damaged image
    // cleared it rather than being ignored; the damaged headers hold 0 options, yet the sum must
    // be 3, so the options are reset to 1 and not taken from the header.
    for (const Case& c : cases) {
        CContactFlagStore store;
        store.LoadBytes(Header(1, 1, 1, 104, 1) + StoredRecord(104, 9, 1, 1));
        ASSERT_EQ(store.GetCount(), 1);
        store.LoadBytes(c.bytes);
        EXPECT_EQ(store.GetCount(), 0) << c.name;
        EXPECT_EQ(store.showOutlook + store.showOffice + store.showHome, 3) << c.name << ": options back to 1";
    }
}

TEST(ContactFlagStore, AnotherMagicOrNoFileLeavesTheStoreAsItIs)
{
    tvtest::TempDir dir;
    CContactFlagStore store(dir.path());
    store.LoadBytes(Header(0, 1, 0, 104, 1) + StoredRecord(104, 9, 1, 1));
    // With no file Load reports failure and the store keeps its record and options.
    EXPECT_FALSE(store.Load()) << "no file";
    store.LoadBytes("XYZ\0" + Header(1, 1, 1, 104, 0).substr(4));
    store.LoadBytes("");
    // Neither XYZ in the magic's place nor an empty image touches the one record or the options 0,
    // 1, 0 loaded above, unlike the damaged headers that clear the store.
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_EQ(store.showOutlook, 0);
    EXPECT_EQ(store.showOffice, 1);
}

TEST(ContactFlagStore, OtherRecordSizesAreReadRecordByRecord)
{
    CContactFlagStore small;
    // A 60-byte record is widened to the 104-byte form: recordSize reads 104 and the bytes past
    // the stored 60 are zero.
    small.LoadBytes(Header(1, 1, 1, 60, 2) + StoredRecord(60, 5, 1, 1) + StoredRecord(60, 6, 0, 1));
    ASSERT_EQ(small.GetCount(), 2);
    EXPECT_EQ(small.GetRecord(1)->id[0], 6u);
    EXPECT_EQ(small.GetRecord(1)->officeShown, 1);
    EXPECT_EQ(small.GetRecord(1)->recordSize, 104);
    EXPECT_EQ(small.GetRecord(1)->reserved2[48], 0) << "completed with zeros";

    std::string big1 = StoredRecord(120, 5, 1, 0), big2 = StoredRecord(120, 6, 0, 1);
    big1[110] = 'x'; // beyond the 104 bytes kept
    CContactFlagStore large;
    // A 120-byte record keeps its first 104 bytes and the reader steps the full 120, so the second
    // record starts at 24 + 120 and the x at offset 110 is dropped.
    large.LoadBytes(Header(1, 1, 1, 120, 2) + big1 + big2);
    ASSERT_EQ(large.GetCount(), 2);
    EXPECT_EQ(large.GetRecord(0)->homeShown, 1);
    EXPECT_EQ(large.GetRecord(1)->id[0], 6u) << "the next record read at its place";
    EXPECT_EQ(large.GetRecord(1)->officeShown, 1);
}

TEST(ContactFlagStore, OrderByKeyThenUnsignedIdWordsAndNonZeroKeysNeverMatch)
{
    // Ids compare word by word as unsigned, so 0x80000000 sorts after 1; with word 0 equal, word 9
    // decides; sortKey decides before any id word, so key 1 sorts after key 0 whatever the ids.
    ContactFlagRecord a, b;
    a.id[0] = 1;
    b.id[0] = 0x80000000u; // above every signed positive value
    EXPECT_LT(CompareContactFlags(a, b), 0);
    b.id[0] = 1;
    b.id[9] = 1;
    EXPECT_LT(CompareContactFlags(a, b), 0);
    a.sortKey = 1;
    EXPECT_GT(CompareContactFlags(a, b), 0);

    std::string keyed = StoredRecord(104, 4, 1, 1);
    // Byte 54 is the sort key; the record with key 2 and id 4 sorts after the one with id 8, at
    // index 1.
    keyed[54] = 2;
    CContactFlagStore store;
    store.LoadBytes(Header(1, 1, 1, 104, 2) + keyed + StoredRecord(104, 8, 0, 1));
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.GetRecord(1)->sortKey, 2) << "kept, sorted after the others";
    ContactRecord c = ContactWithId(4);
    // A record with a non-zero key never matches, so Lookup and Store both refuse id 4 although it
    // is stored.
    EXPECT_FALSE(store.Lookup(c));
    EXPECT_FALSE(store.Store(c));
    ContactRecord d = ContactWithId(8);
    d.home.shown = 1;
    // Id 8 has key 0, so Store writes its home flag and the Lookup below reads it back.
    ASSERT_TRUE(store.Store(d));
    ContactRecord e = ContactWithId(8);
    ASSERT_TRUE(store.Lookup(e));
    EXPECT_EQ(e.home.shown, 1);
}

TEST(ContactFlagStore, AFailedSaveIsReportedAndLeavesNoTemporaryFile)
{
    tvtest::TempDir dir;
    // A folder in the file's place: the rename into place cannot succeed.
    std::filesystem::create_directories(dir.path() / "SaveCtc.dat" / "kept");
    CContactFlagStore store(dir.path());
    store.LoadBytes(Header(1, 1, 1, 104, 1) + StoredRecord(104, 9, 1, 1));
    // Save reports the failed rename, and the folder still holds just the one directory with its
    // content, so no temporary file stays.
    EXPECT_FALSE(store.Save());
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "SaveCtc.dat" / "kept"));
}

} // namespace
