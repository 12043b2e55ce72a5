// The exchange tables' file forms: tags and versions, record sizes and
// incomplete tails, version 1's short codes, texts without terminator, and
// the code order.
#include "sources/salesfolder/SalesTableCodec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/sources/salesfolder/SalesFixtures.h"

namespace {

using salestest::Code;

TEST(SalesCode, TextPaddingAndSignedWordOrder)
{
    // Zero bytes within the eight given count as padding, so the 8-byte text "ABCD" followed by
    // four zeros equals the 4-character code.
    EXPECT_EQ(Code("ABCD"), SalesCode::FromText("ABCD\0\0\0\0", 8));
    EXPECT_EQ(Code("ABCDEFGHIJKLMNOP").ToString(), "ABCDEFGHIJKL"); // 12 characters kept
    EXPECT_EQ(Code("AB").ToString(), "AB");
    // Codes of different lengths differ, since the shorter one is padded with zeros and not with
    // its own characters.
    EXPECT_NE(Code("AB"), Code("ABC"));
    EXPECT_TRUE(SalesCode().IsZero());
    // Words are little-endian: "B" in the first byte weighs less than "A" in the fourth.
    EXPECT_LT(CompareSalesCodes(Code("BAAA"), Code("AAAB")), 0);
    // A fourth byte above 127 makes the word negative: it sorts before plain letters.
    EXPECT_LT(CompareSalesCodes(Code("AAA\xE9"), Code("AAAA")), 0);
    // The first words match, so the second decides: the word built from "0001" is positive and the
    // padding of "AAAA" is zero, which puts the longer code after.
    EXPECT_GT(CompareSalesCodes(Code("AAAA0001"), Code("AAAA")), 0);
    EXPECT_EQ(CompareSalesCodes(Code("X"), Code("X")), 0);
}

// One tag probe gives the bytes read as a file's start, the table asked for, and the version
// expected back, where 0 means the tag is refused.
struct TagCase {
    const char* name;
    SalesTable table;
    std::string bytes;
    int version;
};

TEST(SalesTables, TagsAreComparedOverAllEightBytes)
{
    // Versions 1 and 4 are accepted and versions 0 and 5 are not. Another table's tag, a missing
    // zero byte, lower case and a read shorter than eight bytes all give 0 as well.
    const TagCase cases[] = {
        {"version 1", SalesTable::Clients, std::string("ECLI001\0", 8), 1},
        {"version 4", SalesTable::Actions, std::string("EACT004\0", 8), 4},
        {"version 5", SalesTable::Sales, std::string("EVTE005\0", 8), 0},
        {"version 0", SalesTable::Sales, std::string("EVTE000\0", 8), 0},
        {"another table's tag", SalesTable::Classifications, std::string("ECOM002\0", 8), 0},
        {"no zero byte", SalesTable::SalesReps, std::string("ECOM002X", 8), 0},
        {"lower case", SalesTable::ActionCodes, std::string("ecda002\0", 8), 0},
        {"shorter than a tag", SalesTable::Clients, std::string("ECLI00", 6), 0},
        {"empty", SalesTable::Clients, std::string(), 0},
    };
    for (const TagCase& c : cases)
        EXPECT_EQ(SalesTableVersion(c.bytes, c.table), c.version) << c.name;
    // The vector starts with three entries so that the test can see a refused decode clearing the
    // output.
    std::vector<SaleRecord> sales(3);
    // An unknown version 9 fails the decode even though 96 bytes of records follow the tag.
    EXPECT_FALSE(DecodeSales(std::string("EVTE009\0", 8) + std::string(96, 'x'), sales));
    EXPECT_TRUE(sales.empty());
}

TEST(SalesTables, IncompleteLastRecordIsDropped)
{
    // 8 + 2 x 144 + 100 bytes with tag ECLS003: two classifications.
    std::string file = SalesTableTag(SalesTable::Classifications, 3) + std::string(2 * 144 + 100, '\0');
    // Each label begins at its record's first byte: record 0 at offset 8 and record 1 at offset 8
    // + 144.
    std::memcpy(&file[8], "Commerce", 8);
    std::memcpy(&file[8 + 144], "Industrie", 9);
    std::vector<SalesCodeEntry> rows;
    ASSERT_TRUE(DecodeCodeEntries(file, SalesTable::Classifications, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[1].label, "Industrie");
    // A tag alone, or a tag and less than one record: an empty table.
    for (std::size_t extra : {0u, 1u, 715u}) {
        // One stale entry shows that the decode replaces the vector's contents rather than
        // appending to them.
        std::vector<SalesClientRecord> clients(1);
        // 715 bytes are fewer than one version-4 client record, so they are dropped as a tail and
        // do not become a client.
        EXPECT_TRUE(DecodeClients(SalesTableTag(SalesTable::Clients, 4) + std::string(extra, 'A'), clients));
        EXPECT_TRUE(clients.empty()) << extra;
    }
}

TEST(SalesTables, EveryVersionKeepsItsFields)
{
    const SalesFolderData data = salestest::MakeFolderData();
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        const std::string file = EncodeClients(data.clients, version);
        // The file size must be the 8-byte tag plus one fixed-size record for each client, at that
        // version's record size.
        EXPECT_EQ(file.size(), 8u + data.clients.size() * static_cast<std::size_t>(SalesRecordSize(SalesTable::Clients, version)));
        std::vector<SalesClientRecord> clients;
        ASSERT_TRUE(DecodeClients(file, clients));
        ASSERT_EQ(clients.size(), data.clients.size());
        const SalesClientRecord& c = clients[0];
        EXPECT_EQ(c.clientCode, data.clients[0].clientCode);
        EXPECT_EQ(c.classificationCode, data.clients[0].classificationCode);
        EXPECT_STREQ(c.name, data.clients[0].name);
        EXPECT_STREQ(c.address, data.clients[0].address);
        EXPECT_STREQ(c.postCode, "21000");
        EXPECT_STREQ(c.town, "Dijon");
        // Phones are kept from version 3 and email from version 4; files of older versions decode
        // these fields as empty text.
        EXPECT_STREQ(c.fixedPhone, version >= 3 ? data.clients[0].fixedPhone : "");
        EXPECT_STREQ(c.mobilePhone, version >= 3 ? data.clients[0].mobilePhone : "");
        EXPECT_STREQ(c.email, version >= 4 ? data.clients[0].email : "");
        // The decoded client comes back with a null statisticRow, whatever the version.
        EXPECT_EQ(c.statisticRow, nullptr);

        std::vector<SaleRecord> sales;
        ASSERT_TRUE(DecodeSales(EncodeSales(data.sales, version), sales));
        ASSERT_EQ(sales.size(), 3u);
        EXPECT_EQ(sales[0].date, data.sales[0].date);
        EXPECT_EQ(sales[0].clientCode, Code("C002"));
        EXPECT_EQ(sales[0].salesRepCode, Code("AP"));
        EXPECT_STREQ(sales[0].currency, "EUR");
        EXPECT_FLOAT_EQ(sales[0].amount, 1234.5f);
        EXPECT_FLOAT_EQ(sales[0].exchangeRate, 1.f);
        // The file's single-precision sums come back as the amounts they
        // were written from, not as 4596.490234375.
        std::vector<SaleRecord> cents = data.sales;
        // The check below is an exact EXPECT_EQ, not EXPECT_FLOAT_EQ: the decode must yield the
        // very double 4596.49, and the rate 1.0850 is held to the same standard.
        cents[0].amount = 4596.49;
        cents[0].exchangeRate = 1.0850;
        ASSERT_TRUE(DecodeSales(EncodeSales(cents, version), sales));
        EXPECT_EQ(sales[0].amount, 4596.49);
        EXPECT_EQ(sales[0].exchangeRate, 1.0850);

        std::vector<ActionRecord> actions;
        ASSERT_TRUE(DecodeActions(EncodeActions(data.actions, version), actions));
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_EQ(actions[0].clientCode, Code("B7"));
        EXPECT_EQ(actions[0].actionCode, Code("RDV"));

        std::vector<SalesCodeEntry> reps;
        ASSERT_TRUE(DecodeCodeEntries(EncodeCodeEntries(data.salesReps, SalesTable::SalesReps, version),
                                      SalesTable::SalesReps, reps));
        ASSERT_EQ(reps.size(), 2u);
        // The \xE9 is a single byte, so the label must come back byte for byte as it was written.
        EXPECT_STREQ(reps[0].label, "Zo\xE9 Martin");
        EXPECT_EQ(reps[0].code, Code("ZM"));
    }
}

TEST(SalesTables, VersionOneKeepsTheFirstFourCharactersOfCodes)
{
    SalesFolderData data = salestest::MakeFolderData();
    data.clients.resize(1);
    // This code has eight characters: version 1 keeps only "ABCD", while version 4 keeps all
    // eight.
    data.clients[0].clientCode = Code("ABCDEFGH");
    std::vector<SalesClientRecord> clients;
    ASSERT_TRUE(DecodeClients(EncodeClients(data.clients, 1), clients));
    // A four-character code of a version-1 file equals the same four characters padded.
    EXPECT_EQ(clients[0].clientCode, Code("ABCD"));
    ASSERT_TRUE(DecodeClients(EncodeClients(data.clients, 4), clients));
    EXPECT_EQ(clients[0].clientCode, Code("ABCDEFGH"));
}

TEST(SalesTables, TextsWithoutTerminatorStayInTheirField)
{
    // A version-2 client whose name, town and country fill their whole field.
    std::string file = SalesTableTag(SalesTable::Clients, 2) + std::string(600, 'N');
    std::vector<SalesClientRecord> clients;
    // The 600 bytes after the tag hold exactly one version-2 client.
    ASSERT_TRUE(DecodeClients(file, clients));
    ASSERT_EQ(clients.size(), 1u);
    // An unterminated field is cut at its own width, 127 characters for the name, and does not run
    // on into the address that follows it.
    EXPECT_EQ(std::string(clients[0].name), std::string(127, 'N'));
    EXPECT_EQ(std::string(clients[0].address), std::string(311, 'N'));
    EXPECT_EQ(std::string(clients[0].country), std::string(47, 'N'));
    EXPECT_EQ(clients[0].workIndex, 0); // bytes 592 to 599 are not taken
    // salesTotal comes back zero even though every byte of the record is 'N'.
    EXPECT_EQ(clients[0].salesTotal, 0.f);
}

} // namespace
