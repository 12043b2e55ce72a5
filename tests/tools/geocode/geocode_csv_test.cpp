// Reading and writing the address files of the geocode command: encodings,
// marks, line ends, quotes, and the rows that cannot be geocoded.
#include <gtest/gtest.h>

#include "tools/geocode/AddressRow.h"
#include "tools/geocode/CsvText.h"

using namespace geocodetool;

namespace {

struct ReadCase {
    const char* name;
    std::string bytes;
    CsvEncoding encoding;
    bool bom, crlf;
    std::vector<std::vector<std::string>> records;
};

std::vector<std::vector<std::string>> ReadAll(const std::string& bytes, std::vector<CsvRecord>* full = nullptr)
{
    std::vector<std::vector<std::string>> out;
    CCsvRecordReader reader(bytes);
    CsvRecord r;
    while (reader.Next(r)) {
        out.push_back(r.fields);
        if (full)
            full->push_back(r);
    }
    return out;
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CsvRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvRead, SplitsRecordsAndDetectsTheFormat)
{
    const ReadCase& c = GetParam();
    CsvFormat f = DetectCsvFormat(c.bytes);
    EXPECT_EQ(f.encoding, c.encoding);
    EXPECT_EQ(f.bom, c.bom);
    EXPECT_EQ(f.crlf, c.crlf);
    EXPECT_EQ(ReadAll(c.bytes), c.records);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    ::testing::Values(
        ReadCase{"Utf8Accents", "12 rue de l'\xC3\x89glise;92190;Meudon;France\n", CsvEncoding::Utf8, false, false,
                 {{"12 rue de l'\xC3\x89glise", "92190", "Meudon", "France"}}},
        ReadCase{"Windows1252Accents", "12 rue de l'\xC9glise;92190;Meudon\r\n3 place d'Italie;75013;Paris\r\n",
                 CsvEncoding::Windows1252, false, true,
                 {{"12 rue de l'\xC9glise", "92190", "Meudon"}, {"3 place d'Italie", "75013", "Paris"}}},
        ReadCase{"PureAsciiIsUtf8", "a;b\nc;d", CsvEncoding::Utf8, false, false, {{"a", "b"}, {"c", "d"}}},
        ReadCase{"BomIsDroppedAndKept", "\xEF\xBB\xBF" "Adresse;CP\r\n1 rue X;75001\r\n", CsvEncoding::Utf8, true, true,
                 {{"Adresse", "CP"}, {"1 rue X", "75001"}}},
        ReadCase{"QuotedSeparatorAndDoubledQuotes",
                 "\"1; rue \"\"du Bac\"\"\";75007;\"Paris\"\n", CsvEncoding::Utf8, false, false,
                 {{"1; rue \"du Bac\"", "75007", "Paris"}}},
        ReadCase{"QuotedLineEnd", "\"B\xC3\xA2timent A\r\n5 rue Y\";92100;Boulogne\nz;1\n", CsvEncoding::Utf8, false,
                 false, {{"B\xC3\xA2timent A\r\n5 rue Y", "92100", "Boulogne"}, {"z", "1"}}},
        ReadCase{"QuoteInsidePlainFieldStays", "rue dite \"la Haute\";1\n", CsvEncoding::Utf8, false, false,
                 {{"rue dite \"la Haute\"", "1"}}},
        ReadCase{"LoneCrEndsARecord", "a;b\rc;d\r", CsvEncoding::Utf8, false, false, {{"a", "b"}, {"c", "d"}}},
        ReadCase{"EmptyFieldsAndBlankLine", ";;\n\nx", CsvEncoding::Utf8, false, false, {{"", "", ""}, {""}, {"x"}}},
        ReadCase{"InvalidUtf8AfterValidIsWindows1252", "\xC3\xA9;\xE9\n", CsvEncoding::Windows1252, false, false,
                 {{"\xC3\xA9", "\xE9"}}},
        ReadCase{"EmptyFile", "", CsvEncoding::Utf8, false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvRead, UnclosedQuoteIsReadAsOnePlainLineAndTheRestSurvives)
{
    std::vector<CsvRecord> full;
    auto records = ReadAll("1 rue A;75001;Paris\n\"2 rue B;75002;Paris\n3 rue C;75003;Paris\n", &full);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FALSE(full[0].unclosedQuote);
    EXPECT_TRUE(full[1].unclosedQuote);
    EXPECT_EQ(records[1], (std::vector<std::string>{"\"2 rue B", "75002", "Paris"}));
    EXPECT_EQ(full[1].line, 2u);
    EXPECT_EQ(records[2], (std::vector<std::string>{"3 rue C", "75003", "Paris"}));
    EXPECT_EQ(full[2].line, 3u);
}

TEST(CsvRead, LineNumbersCountLineEndsInsideQuotes)
{
    std::vector<CsvRecord> full;
    ReadAll("\"a\nb\nc\";1\nd;2\n", &full);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[1].line, 4u);
}

TEST(CsvWrite, FieldsComeBackUnchangedThroughTheReader)
{
    const std::vector<std::string> fields = {"1; rue \"du Bac\"", " blanc devant", "ligne\r\nsuivante", "", "simple",
                                             "\"", "fin;"};
    std::string line = FormatCsvRecord(fields);
    EXPECT_EQ(line.find('\n'), line.find("ligne\r\n") + 6) << "only the quoted line end";
    EXPECT_EQ(ReadAll(line + "\r\n"), std::vector<std::vector<std::string>>{fields});
    EXPECT_EQ(FormatCsvRecord({"a", "b c", ""}), "a;b c;");
}

TEST(CsvEncodingConversion, RoundTripsEveryWindows1252Letter)
{
    std::string all;
    for (int c = 0x20; c < 0x100; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            all += static_cast<char>(c);
    std::string utf8 = FromCp1252(all, CsvEncoding::Utf8);
    EXPECT_EQ(DetectCsvFormat(utf8).encoding, CsvEncoding::Utf8);
    EXPECT_EQ(ToCp1252(utf8, CsvEncoding::Utf8), all);
    EXPECT_EQ(FromCp1252("\x80", CsvEncoding::Utf8), "\xE2\x82\xAC");
    EXPECT_EQ(FromCp1252(all, CsvEncoding::Windows1252), all);
    EXPECT_EQ(ToCp1252("\xE2\x82\xAC \xE6\x97\xA5", CsvEncoding::Utf8), "\x80 ?") << "no Windows-1252 form: '?'";
}

TEST(CsvEncodingConversion, BinaryFilesAreRecognised)
{
    EXPECT_TRUE(LooksBinary(std::string("A\0d\0r\0", 6)));
    EXPECT_TRUE(LooksBinary(std::string("\xFF\xFE" "A\0", 4)));
    EXPECT_FALSE(LooksBinary("adresse;cp\n"));
}

struct RowCase {
    const char* name;
    std::vector<std::string> fields;
    bool unclosedQuote;
    AddressRow expected; // error: the text it must contain
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class AddressRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(AddressRows, GiveTheAddressOrAClearMessage)
{
    const RowCase& c = GetParam();
    CsvRecord record;
    record.fields = c.fields;
    record.line = 7;
    record.unclosedQuote = c.unclosedQuote;
    AddressRow row = ReadAddressRow(record, CsvEncoding::Windows1252);
    if (c.expected.error.empty()) {
        EXPECT_EQ(row.error, "");
        EXPECT_EQ(row.street, c.expected.street);
        EXPECT_EQ(row.postCode, c.expected.postCode);
        EXPECT_EQ(row.town, c.expected.town);
        EXPECT_EQ(row.country, c.expected.country);
    } else {
        EXPECT_NE(row.error.find("Ligne 7 : "), std::string::npos) << row.error;
        EXPECT_NE(row.error.find(c.expected.error), std::string::npos) << row.error;
        EXPECT_TRUE(row.street.empty() && row.town.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressRows,
    ::testing::Values(
        RowCase{"FourFieldsTrimmed", {" 3 rue Y ", "75001", "Paris ", "France", "extra"}, false,
                {"3 rue Y", "75001", "Paris", "France", ""}},
        RowCase{"MissingCountryIsFrance", {"3 rue Y", "92190", "Meudon"}, false, {"3 rue Y", "92190", "Meudon", "France", ""}},
        RowCase{"EmptyCountryIsFrance", {"", "92190", "Meudon", " "}, false, {"", "92190", "Meudon", "France", ""}},
        RowCase{"OtherCountryKept", {"4 av. de la Madone", "98000", "Monaco", "Monaco"}, false,
                {"4 av. de la Madone", "98000", "Monaco", "Monaco", ""}},
        RowCase{"ShortRow", {"3 rue Y", "75001"}, false, {"", "", "", "", "incompl\xE8te : 2 champ(s)"}},
        RowCase{"LongField", {std::string(256, 'a'), "75001", "Paris"}, false, {"", "", "", "", "trop long (256"}},
        RowCase{"LongestFieldTaken", {std::string(255, 'a'), "75001", "Paris"}, false,
                {std::string(255, 'a'), "75001", "Paris", "France", ""}},
        RowCase{"ControlBytes", {"3 rue\x01Y", "75001", "Paris"}, false, {"", "", "", "", "illisible"}},
        RowCase{"UnclosedQuote", {"\"3 rue Y", "75001", "Paris"}, false, {"\"3 rue Y", "75001", "Paris", "France", ""}},
        RowCase{"UnclosedQuoteFlagged", {"\"3 rue Y", "75001", "Paris"}, true, {"", "", "", "", "guillemet non ferm"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddressRows, Utf8FieldsReachTheGeocoderInWindows1252)
{
    CsvRecord record;
    record.fields = {"1 all\xC3\xA9" "e des \xC5\x92illets", "92190", "Meudon"};
    AddressRow row = ReadAddressRow(record, CsvEncoding::Utf8);
    EXPECT_EQ(row.street, "1 all\xE9" "e des \x8Cillets");
}

TEST(AddressRows, HeadersAreRecognisedByTheirWords)
{
    for (auto enc : {CsvEncoding::Utf8, CsvEncoding::Windows1252}) {
        EXPECT_TRUE(IsHeaderRecord({"Adresse", "Code postal", "Ville", "Pays"}, enc));
        EXPECT_TRUE(IsHeaderRecord({"street", "postcode", "town", "country", "lon", "lat"}, enc));
        EXPECT_TRUE(IsHeaderRecord({"N\xB0 et voie", "CP", "Localit\xE9"}, enc));
        EXPECT_FALSE(IsHeaderRecord({"12 rue de la Paix", "75002", "Paris"}, enc));
        EXPECT_FALSE(IsHeaderRecord({"Rue de la Paix", "75002", "Paris"}, enc)) << "a post code: data";
        EXPECT_FALSE(IsHeaderRecord({"Place Vend\xF4me", "", "Paris"}, enc)) << "no column word";
        EXPECT_FALSE(IsHeaderRecord({"adresse"}, enc));
    }
}

TEST(AddressRows, BlankRecords)
{
    EXPECT_TRUE(IsBlankRecord(CsvRecord{{""}, 1, false}));
    EXPECT_TRUE(IsBlankRecord(CsvRecord{{" ", "", "\t"}, 1, false}));
    EXPECT_FALSE(IsBlankRecord(CsvRecord{{"", "75001"}, 1, false}));
}

} // namespace
