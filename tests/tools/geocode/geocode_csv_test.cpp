// Reading and writing the address files of the geocode command: encodings,
// marks, line ends, quotes, and the rows that cannot be geocoded.
#include <gtest/gtest.h>

#include "tools/geocode/AddressRow.h"
#include "tools/geocode/CsvText.h"
#include "sources/contactbase/CsvContactImport.h"
#include "tests/support/TestSupport.h"

using namespace geocodetool;

namespace {

// The records of a file read as the command reads it.
std::vector<CsvRecord> RecordsOf(const std::string& bytes, CsvFormat* format = nullptr)
{
    // The charset, line end and sep line the reader found are passed back when format is given.
    CsvFileText text;
    CsvFormat read;
    BaseFileProblem problem;
    EXPECT_TRUE(ReadAddressText(bytes, text, read, problem)) << CsvProblemSentence(problem);
    if (format)
        *format = read;
    std::vector<CsvRecord> records;
    CCsvRecordReader reader(text);
    for (CsvRecord r; reader.Next(r);)
        records.push_back(r);
    return records;
}

std::vector<std::vector<std::string>> FieldsOf(const std::vector<CsvRecord>& records)
{
    std::vector<std::vector<std::string>> out;
    for (const CsvRecord& r : records)
        out.push_back(r.fields);
    return out;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    CsvCharset charset;
    const char* lineEnd;
    bool sepLine;
    // Expected fields in UTF-8, whatever the charset of the bytes.
    std::vector<std::vector<std::string>> records; // UTF-8
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CsvRead : public ::testing::TestWithParam<ReadCase> {};

// One case checks the split fields together with the charset, line end and sep line the reader
// reports.
TEST_P(CsvRead, SplitsRecordsAndTellsTheForm)
{
    const ReadCase& c = GetParam();
    CsvFormat f;
    EXPECT_EQ(FieldsOf(RecordsOf(c.bytes, &f)), c.records);
    EXPECT_EQ(f.charset, c.charset);
    EXPECT_EQ(f.lineEnd, c.lineEnd);
    EXPECT_EQ(f.sepLine, c.sepLine);
}

using CS = CsvCharset;
// PureAscii is reported as Windows-1252 and its last record, without a line end, is still read. In
// the last case a single byte that is not valid UTF-8 makes the whole file Windows-1252, so the
// valid UTF-8 pair before it is read as two characters. A quote not at the start of a field stays
// literal; a quoted CR LF becomes LF in the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    ::testing::Values(
        ReadCase{"Utf8Accents", "12 rue de l'\xC3\x89glise;92190;Meudon;France\n", CS::kUtf8, "\n", false,
                 {{"12 rue de l'\xC3\x89glise", "92190", "Meudon", "France"}}},
        ReadCase{"Windows1252Accents", "12 rue de l'\xC9glise;92190;Meudon\r\n3 place d'Italie;75013;Paris\r\n",
                 CS::kWindows1252, "\r\n", false,
                 {{"12 rue de l'\xC3\x89glise", "92190", "Meudon"}, {"3 place d'Italie", "75013", "Paris"}}},
        ReadCase{"MacRomanWithLoneCr", "12 rue de l'\x83glise;92190;Meudon\r3 all\x8E" "e des \xCE" "illets;92190;Meudon\r",
                 CS::kMacRoman, "\r", false,
                 {{"12 rue de l'\xC3\x89glise", "92190", "Meudon"},
                  {"3 all\xC3\xA9" "e des \xC5\x92illets", "92190", "Meudon"}}},
        ReadCase{"PureAscii", "a;b\nc;d", CS::kWindows1252, "\n", false, {{"a", "b"}, {"c", "d"}}},
        ReadCase{"MarkIsDroppedAndKept", "\xEF\xBB\xBF" "Adresse;CP\r\n1 rue X;75001\r\n", CS::kUtf8Mark, "\r\n", false,
                 {{"Adresse", "CP"}, {"1 rue X", "75001"}}},
        ReadCase{"SepLineIsTakenOff", "sep=;\r\nAdresse;CP\r\n1 rue X;75001\r\n", CS::kWindows1252, "\r\n", true,
                 {{"Adresse", "CP"}, {"1 rue X", "75001"}}},
        ReadCase{"Utf16WithItsMark", std::string("\xFF\xFE" "a\0;\0\xC9\0\n\0", 10), CS::kUtf16Le, "\n", false,
                 {{"a", "\xC3\x89"}}},
        ReadCase{"QuotedSeparatorAndDoubledQuotes", "\"1; rue \"\"du Bac\"\"\";75007;\"Paris\"\n", CS::kWindows1252,
                 "\n", false, {{"1; rue \"du Bac\"", "75007", "Paris"}}},
        ReadCase{"QuotedLineEnd", "\"B\xC3\xA2timent A\r\n5 rue Y\";92100;Boulogne\nz;1\n", CS::kUtf8, "\n", false,
                 {{"B\xC3\xA2timent A\n5 rue Y", "92100", "Boulogne"}, {"z", "1"}}},
        ReadCase{"QuoteInsidePlainFieldStays", "rue dite \"la Haute\";1\n", CS::kWindows1252, "\n", false,
                 {{"rue dite \"la Haute\"", "1"}}},
        ReadCase{"LoneCrEndsARecord", "a;b\rc;d\r", CS::kWindows1252, "\r", false, {{"a", "b"}, {"c", "d"}}},
        ReadCase{"EmptyFieldsAndBlankLine", "a;;\n\nx;y", CS::kWindows1252, "\n", false,
                 {{"a", "", ""}, {""}, {"x", "y"}}},
        ReadCase{"InvalidUtf8AfterValidIsWindows1252", "\xC3\xA9;\xE9\n", CS::kWindows1252, "\n", false,
                 {{"\xC3\x83\xC2\xA9", "\xC3\xA9"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the program's import refuses, the command refuses for the same reason.
TEST(CsvRead, FilesTheImportRefusesAreRefusedForTheSameReason)
{
    using P = BaseFileProblem;
    // Each file is checked against both ReadAddressText and the program's contact import; the
    // separator is reported only for kNotSemicolon cases and is 0 otherwise.
    const struct {
        const char* name;
        std::string bytes;
        P::Kind kind;
        char separator;
    } cases[] = {
        {"Google Sheets commas", "Adresse,Code postal,Ville\r\n12 rue X,21000,Dijon\r\n", P::kNotSemicolon, ','},
        {"a sep=, line", "sep=,\nAdresse,CP\n", P::kNotSemicolon, ','},
        {"tabulations", "Adresse\tCP\n1 rue\t75001\n", P::kNotSemicolon, '\t'},
        {"no byte", "", P::kEmpty, 0},
        {"blanks", " \r\n;;\r\n", P::kBlank, 0},
        {"binary", std::string("A\0d\0r\0", 6), P::kNotText, 0},
        {"DOS text", "Ren\x82;1 rue de l'\x90lys\x82" "e;75008;Paris\n", P::kUnknownCharset, 0},
    };
    for (const auto& c : cases) {
        CsvFileText text;
        CsvFormat format;
        BaseFileProblem problem;
        EXPECT_FALSE(ReadAddressText(c.bytes, text, format, problem)) << c.name;
        EXPECT_EQ(problem.kind, c.kind) << c.name;
        EXPECT_EQ(problem.separator, c.separator) << c.name;
        std::vector<ContactBaseRecord> records;
        BaseFileProblem imported;
        tvtest::TempDir dir;
        // The import reads from a path, so each case writes its bytes into a fresh temporary
        // directory.
        tvtest::WriteFileBytes(dir.file("in.csv"), c.bytes);
        EXPECT_FALSE(ReadContactCsvFile(dir.file("in.csv"), records, nullptr, imported)) << c.name;
        EXPECT_EQ(imported.kind, c.kind) << c.name;
    }
}

TEST(CsvRead, UnclosedQuoteIsReadAsOnePlainLineAndTheRestSurvives)
{
    auto records = RecordsOf("1 rue A;75001;Paris\n\"2 rue B;75002;Paris\n3 rue C;75003;Paris\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FALSE(records[0].unclosedQuote);
    EXPECT_TRUE(records[1].unclosedQuote);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"\"2 rue B", "75002", "Paris"}));
    EXPECT_EQ(records[1].line, 2u);
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"3 rue C", "75003", "Paris"}));
    EXPECT_EQ(records[2].line, 3u);
}

TEST(CsvRead, LineNumbersCountLineEndsInsideQuotesAndTheSepLine)
{
    auto records = RecordsOf("sep=;\n\"a\nb\nc\";1\nd;2\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].line, 2u);
    EXPECT_EQ(records[1].line, 5u);
}

TEST(CsvWrite, FieldsComeBackUnchangedThroughTheReader)
{
    // Fields that need quoting or care: a separator with quotes, a leading space, a line end, a
    // lone quote and a trailing separator, plus an empty and a plain field.
    const std::vector<std::string> fields = {"1; rue \"du Bac\"", " blanc devant", "ligne\nsuivante", "", "simple",
                                             "\"", "fin;"};
    std::string line = FormatCsvRecord(fields);
    // The only LF is the one inside "ligne\nsuivante" (5 being the length of "ligne"):
    // FormatCsvRecord adds no line end of its own.
    EXPECT_EQ(line.find('\n'), line.find("ligne\n") + 5) << "only the quoted line end";
    EXPECT_EQ(FieldsOf(RecordsOf(line + "\r\n")), std::vector<std::vector<std::string>>{fields});
    // Plain fields are not quoted, an inner space needs no quotes, and a trailing empty field
    // leaves a trailing semicolon.
    EXPECT_EQ(FormatCsvRecord({"a", "b c", ""}), "a;b c;");
}

// The output is written back in the input's character set: every character
// each set holds comes back as the same bytes.
TEST(CsvWrite, EveryCharacterSetComesBackAsItWas)
{
    // Every byte from 0x20 to 0xFF except 0x7F and, for Windows-1252, the five bytes that set
    // leaves without a character.
    std::string windows, mac;
    for (int c = 0x20; c < 0x100; ++c) {
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D && c != 0x7F)
            windows += static_cast<char>(c);
        if (c != 0x7F)
            mac += static_cast<char>(c);
    }
    // The UTF-16 LE mark followed by three two-byte code units.
    const std::string utf16 = std::string("\xFF\xFE" "a\0\xE9\0\xAC\x20", 8);
    for (const auto& [charset, bytes] : {std::pair{CS::kWindows1252, windows}, std::pair{CS::kMacRoman, mac},
                                         std::pair{CS::kUtf16Le, utf16}}) {
        EXPECT_EQ(Utf8ToCsvCharset(CsvTextToUtf8(bytes, charset), charset), bytes) << static_cast<int>(charset);
    }
    // The euro sign has a Windows-1252 byte (0x80); the CJK character has none and becomes '?'.
    EXPECT_EQ(Utf8ToCsvCharset("\xE2\x82\xAC \xE6\x97\xA5", CS::kWindows1252), "\x80 ?") << "no Windows-1252 form: '?'";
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
    AddressRow row = ReadAddressRow(record);
    if (c.expected.error.empty()) {
        EXPECT_EQ(row.error, "");
        EXPECT_EQ(row.street, c.expected.street);
        EXPECT_EQ(row.postCode, c.expected.postCode);
        EXPECT_EQ(row.town, c.expected.town);
        EXPECT_EQ(row.country, c.expected.country);
    } else {
        EXPECT_NE(row.error.find("Ligne 7 : "), std::string::npos) << row.error;
        EXPECT_NE(row.error.find(c.expected.error), std::string::npos) << row.error;
        // A refused row carries no address, so street and town are empty.
        EXPECT_TRUE(row.street.empty() && row.town.empty());
    }
}

// Fields are trimmed and extra ones ignored; a missing or blank country becomes France; 255 bytes
// are accepted and 256 refused; a control byte is refused; a leading quote stays text unless the
// record is flagged as an unclosed quote.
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
    // The street is converted to Windows-1252 before geocoding: é becomes E9 and Œ becomes 8C.
    record.fields = {"1 all\xC3\xA9" "e des \xC5\x92illets", "92190", "Meudon"};
    AddressRow row = ReadAddressRow(record);
    EXPECT_EQ(row.street, "1 all\xE9" "e des \x8Cillets");
}

TEST(AddressRows, HeadersAreRecognisedByTheirWords)
{
    // A record counts as a header by its column words; a value shaped like a post code makes it
    // data, a row without any column word is data, and a single column word is not enough.
    EXPECT_TRUE(IsHeaderRecord({"Adresse", "Code postal", "Ville", "Pays"}));
    EXPECT_TRUE(IsHeaderRecord({"street", "postcode", "town", "country", "lon", "lat"}));
    EXPECT_TRUE(IsHeaderRecord({"N\xC2\xB0 et voie", "CP", "Localit\xC3\xA9"}));
    EXPECT_FALSE(IsHeaderRecord({"12 rue de la Paix", "75002", "Paris"}));
    EXPECT_FALSE(IsHeaderRecord({"Rue de la Paix", "75002", "Paris"})) << "a post code: data";
    EXPECT_FALSE(IsHeaderRecord({"Place Vend\xC3\xB4me", "", "Paris"})) << "no column word";
    EXPECT_FALSE(IsHeaderRecord({"adresse"}));
}

TEST(AddressRows, BlankRecords)
{
    // Blank means every field is empty or whitespace; one filled field makes the record data.
    EXPECT_TRUE(IsBlankRecord(CsvRecord{{""}, 1, false}));
    EXPECT_TRUE(IsBlankRecord(CsvRecord{{" ", "", "\t"}, 1, false}));
    EXPECT_FALSE(IsBlankRecord(CsvRecord{{"", "75001"}, 1, false}));
}

} // namespace
