// The contact base's CSV export: the fixed header, one unquoted line per
// record in the base's order, "_" before the numeric-looking columns,
// formula starts neutralised, no column shifted by a field, the file created
// anew or not at all, and the import reading it back whole.
#include <gtest/gtest.h>

#include <sstream>

#include "editions/directory/BaseCsvExport.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/CsvContactImport.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/HostileCells.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestSupport.h"
#include "tools/qvttool/QvtTool.h"

namespace {

// Builds a record from (field, text) pairs, passing each text to SetContactField with its strlen
// length. Fields not listed keep what a default ContactBaseRecord holds, and each text must be a
// non-null NUL-terminated string.
ContactBaseRecord Record(std::initializer_list<std::pair<int, const char*>> fields)
{
    ContactBaseRecord r;
    for (const auto& [field, text] : fields)
        SetContactField(r, field, text, std::strlen(text));
    return r;
}

TEST(BaseCsvExport, HeaderIsTheFixedLine)
{
    // The literal is split after "\xE9" because a hex escape takes every hex digit that follows
    // it, so one unbroken literal would read the "a" of "ation" into the escape. There are 21
    // names, each closed by ";". The blank before "Adresse" belongs to the fixed text, and the
    // line ends in CRLF.
    EXPECT_EQ(ContactBaseCsvHeader(),
              "SIRET;Nom;Enseigne;Forme juridique;Capital social;Date cr\xE9" "ation;Dirigeant;"
              "Compl\xE9ment d'adresse; Adresse;BP;CP;Ville;Pays;Tel;Fax;Mobile;E-mail;NAF;Label NAF;Effectif;"
              "Chiffre d'affaires;\r\n");
}

TEST(BaseCsvExport, LinesOfNamedRecords)
{
    struct Case {
        const char* name;
        // After any leading blanks, CRs, LFs or ";", a text opening with =, +, - or @ gets a "'"
        // in front. So "  =x" gives "'  =x", ";=1" gives "' =1" and "\t=A1" gives "'\t=A1". "'=A1"
        // gets a second "'", while "'Ville" and "France=1" are written as they are. A "_" column
        // gets no "'", so "+33 1 00" gives "_+33 1 00". The capital "-7500" stays bare because a
        // plain number is not a formula.
        ContactBaseRecord record;
        // Ten columns carry "_": SIRET, creation date, BP, CP, the three phone numbers, e-mail,
        // staff and turnover. The date also gains a trailing blank, so "01/02/2003" gives
        // "_01/02/2003 " and an empty date gives "_ ". Each CR, LF or ";" becomes one blank, so
        // "\r\n" gives two. A field opening with a quote is wrapped in quotes with its own quotes
        // doubled.
        const char* line;
    } cases[] = {
        {"empty record: the underscores stay", ContactBaseRecord{},
         "_;;;;;_ ;;;;_;_;;;_;_;_;_;;;_;_;\r\n"},
        {"every column in its place",
         Record({{kFieldSiret, "12345678900012"}, {kFieldName, "Caf\xE9 du Port"}, {kFieldTradeName, "Le Port"},
                 {kFieldLegalForm, "SARL"}, {kFieldCapital, "7500"}, {kFieldCreationDate, "01/02/2003"},
                 {kFieldManager, "M. Durand"}, {kFieldAddressComplement, "B\xE2timent A"},
                 {kFieldAddress, "3 quai Est"}, {kFieldPostBox, "12"}, {kFieldPostCode, "06300"},
                 {kFieldTown, "Nice"}, {kFieldCountry, "France"}, {kFieldPhone, "04 93 00 00 01"},
                 {kFieldFax, "04 93 00 00 02"}, {kFieldMobile, "06 00 00 00 03"}, {kFieldEmail, "a@b.fr"},
                 {kFieldNafCode, "5610A"}, {kFieldNafLabel, "Restauration"}, {kFieldStaff, "3"},
                 {kFieldTurnover, "250000"}}),
         "_12345678900012;Caf\xE9 du Port;Le Port;SARL;7500;_01/02/2003 ;M. Durand;B\xE2timent A;3 quai Est;_12;"
         "_06300;Nice;France;_04 93 00 00 01;_04 93 00 00 02;_06 00 00 00 03;_a@b.fr;5610A;Restauration;_3;"
         "_250000;\r\n"},
        {"no e-mail: its column reads _ alone", Record({{kFieldName, "Seul"}, {kFieldPhone, "01"}}),
         "_;Seul;;;;_ ;;;;_;_;;;_01;_;_;_;;;_;_;\r\n"},
        // Nothing a field holds moves the columns after it.
        {"a semicolon and line breaks become blanks",
         Record({{kFieldName, "A;B"}, {kFieldAddress, "1 rue\r\nB\xE2t A"}, {kFieldEmail, "a;b@c.fr"}}),
         "_;A B;;;;_ ;;;1 rue  B\xE2t A;_;_;;;_;_;_;_a b@c.fr;;;_;_;\r\n"},
        {"a field opening with a quote is quoted", Record({{kFieldName, "\"Lyon\" SA"}, {kFieldTown, "L'\"Isle\""}}),
         "_;\"\"\"Lyon\"\" SA\";;;;_ ;;;;_;_;L'\"Isle\";;_;_;_;_;;;_;_;\r\n"},
        // A spreadsheet takes these for formulas: a "'" makes them text; the
        // "_" columns are text already.
        {"formula starts neutralised",
         Record({{kFieldName, "=1+1"}, {kFieldTradeName, "+33 Conseil"}, {kFieldLegalForm, "-"},
                 {kFieldManager, "@home"}, {kFieldAddress, "'=A1"}, {kFieldTown, "'Ville"},
                 {kFieldPhone, "+33 1 00"}, {kFieldCountry, "France=1"}, {kFieldNafLabel, "\t=A1"}}),
         "_;'=1+1;'+33 Conseil;'-;;_ ;'@home;;''=A1;_;_;'Ville;France=1;_+33 1 00;_;_;_;;'\t=A1;_;_;\r\n"},
        // Some spreadsheets trim the blanks before reading a cell; a line
        // break or a ";" is a blank by then. A plain number is no formula.
        {"formula starts after blanks",
         Record({{kFieldName, "  =x"}, {kFieldTradeName, ";=1"}, {kFieldLegalForm, "\r\n@a"},
                 {kFieldCapital, "-7500"}, {kFieldTown, " Nice"}}),
         "_;'  =x;' =1;'  @a;-7500;_ ;;;;_;_; Nice;;_;_;_;_;;;_;_;\r\n"},
    };
    // Streaming c.name makes a failure name its case, and EXPECT lets every case run.
    for (const Case& c : cases)
        EXPECT_EQ(ContactBaseCsvLine(c.record), c.line) << c.name;
}

// Every field of records exported, then loaded by Trevolunde's CSV import
// (what "Charger une base de contacts" reads), comes back equal: the 21
// columns, accents, formula starts, quotes, blanks at the ends, the "_" and
// "'" of the texts' own.
TEST(BaseCsvExport, TheImportReadsTheExportBackWithEveryFieldEqual)
{
    // The import must undo exactly what the export adds. The date "2003 " must not lose its own
    // blank, "_12" must keep its own "_", and leading "'" and formula starts must survive. The
    // third record is empty, so an all-empty line must still come back as a record.
    std::vector<ContactBaseRecord> records = {
        Record({{kFieldSiret, "12345678900012"}, {kFieldName, "Caf\xE9 du Port"}, {kFieldTradeName, "=1+1"},
                {kFieldLegalForm, "SARL"}, {kFieldCapital, "-7500"}, {kFieldCreationDate, "01/02/2003"},
                {kFieldManager, "@Durand"}, {kFieldAddressComplement, "B\xE2timent A "},
                {kFieldAddress, "3 quai Est"}, {kFieldPostBox, "_12"}, {kFieldPostCode, "06300"},
                {kFieldTown, "Nice"}, {kFieldCountry, "France"}, {kFieldPhone, "+33 4 93 00 00 01"},
                {kFieldFax, "04 93 00 00 02"}, {kFieldMobile, "06 00 00 00 03"}, {kFieldEmail, "a@b.fr"},
                {kFieldNafCode, "\t5610A"}, {kFieldNafLabel, "Restauration \"traditionnelle\""},
                {kFieldStaff, "3"}, {kFieldTurnover, "250 000 \x80"}}),
        Record({{kFieldName, "\"Chez Paul\""}, {kFieldTradeName, "'=quote"}, {kFieldAddress, "'12 rue Y"},
                {kFieldPostCode, "75001"}, {kFieldTown, "Paris"}, {kFieldCreationDate, "2003 "}}),
        ContactBaseRecord{},
    };
    tvtest::TempDir dir;
    CContactBase base(dir.path() / "cache");
    base.AdoptRecords(records);
    // ASSERT stops here if the file was not written, so the read never runs on a missing file.
    ASSERT_TRUE(ExportBaseToCsv(base, dir.file("base.csv")));
    tvtest::RecordingSink sink;
    std::vector<ContactBaseRecord> back;
    BaseFileProblem problem;
    // The sink records what the import would show, and the next check requires it to show nothing
    // for the export's own file.
    ASSERT_TRUE(ReadContactCsvFile(dir.file("base.csv"), back, &sink, problem));
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_EQ(back.size(), records.size());
    // All kContactFieldCount fields are compared as C strings, and a failure names the record
    // index and the column's export header.
    for (std::size_t i = 0; i < records.size(); ++i)
        for (int f = 0; f < kContactFieldCount; ++f)
            EXPECT_STREQ(ContactFieldText(back[i], f), ContactFieldText(records[i], f))
                << "record " << i << ", " << ContactFieldAt(f).exportHeader;
}

// Every hostile text in every kind of column comes back from the CSV import
// as it was (a ";" as the blank the export wrote).
TEST(BaseCsvExport, HostileCellsComeBackThroughTheImport)
{
    std::vector<ContactBaseRecord> records;
    // Each hostile text goes into the name and address columns, the town, and the "_"-prefixed
    // e-mail column, with a fixed post code.
    for (const tvtest::HostileCell& c : tvtest::HostileCells())
        records.push_back(Record({{kFieldName, c.text.c_str()}, {kFieldAddress, c.text.c_str()},
                                  {kFieldPostCode, "75001"}, {kFieldTown, c.text.c_str()},
                                  {kFieldEmail, c.text.c_str()}}));
    // The CSV is built in memory and parsed with no sink, so no file is involved.
    std::string text = ContactBaseCsvHeader();
    for (const ContactBaseRecord& r : records)
        text += ContactBaseCsvLine(r);
    std::vector<ContactBaseRecord> back;
    ASSERT_TRUE(ImportContactCsv(text, back, nullptr));
    ASSERT_EQ(back.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const tvtest::HostileCell& c = tvtest::HostileCells()[i];
        // The export turns separators into blanks, so the expected value is the cell text with
        // them replaced by ' ', not the text itself.
        const std::string expected = tvtest::WithSeparatorsAs(c.text, ' ');
        EXPECT_EQ(back[i].name, expected) << c.name;
        EXPECT_EQ(back[i].address, expected) << c.name;
        EXPECT_EQ(back[i].town, expected) << c.name;
        EXPECT_EQ(back[i].email, expected) << c.name;
    }
}

// The file the command writes goes through qvttool csv2qvt and back.
TEST(BaseCsvExport, QvttoolConvertsTheExportedFile)
{
    tvtest::TempDir dir;
    CContactBase base(dir.path() / "cache");
    // The formula-like name and the SIRET with leading zeros must both survive the export, the
    // csv2qvt conversion and the load.
    base.AdoptRecords({Record({{kFieldName, "=HYPERLINK(\"x\")"}, {kFieldAddress, "2 rue Sud"},
                               {kFieldPostCode, "59000"}, {kFieldTown, "Lille"}, {kFieldSiret, "0012"}})});
    ASSERT_TRUE(ExportBaseToCsv(base, dir.file("base.csv")));
    std::ostringstream out, err;
    ASSERT_EQ(RunQvtTool({"csv2qvt", dir.file("base.csv"), dir.file("base.qvt"), "--tag", "QOZ"}, out, err), 0)
        << err.str();
    CContactBase again(dir.path() / "cache", true);
    ASSERT_TRUE(again.LoadBaseFile(dir.file("base.qvt").c_str()));
    ASSERT_EQ(again.GetCount(), 1);
    EXPECT_STREQ(again.GetRecord(0)->name, "=HYPERLINK(\"x\")");
    EXPECT_STREQ(again.GetRecord(0)->siret, "0012");
    EXPECT_STREQ(again.GetRecord(0)->postCode, "59000");
    // Exporting the loaded base must give the first file's bytes exactly.
    EXPECT_EQ(ContactBaseCsvText(again), tvtest::ReadFileBytes(dir.file("base.csv")));
}

TEST(BaseCsvExport, AFullSlotWithoutNulStopsAtItsWidth)
{
    ContactBaseRecord r;
    // With no NUL, each slot must stop at its size: "_" plus 16 nines, ";", 64 letters, ";", so
    // 1+16+1+64+1 = 83 bytes. These counts hold only while the slots are 16 and 64 bytes wide.
    std::memset(r.siret, '9', sizeof r.siret); // no NUL in the slot
    std::memset(r.name, 'N', sizeof r.name);
    const std::string line = ContactBaseCsvLine(r);
    EXPECT_EQ(line.substr(0, 1 + 16 + 1 + 64 + 1), "_" + std::string(16, '9') + ";" + std::string(64, 'N') + ";");
}

TEST(BaseCsvExport, FileHoldsTheBaseInItsOrderAndReplacesAnOldOne)
{
    tvtest::TempDir dir;
    CContactBase base(dir.path() / "cache");
    // Zeta comes before Alpha, so any sorting would fail the check below.
    std::vector<ContactBaseRecord> records = {Record({{kFieldName, "Zeta"}, {kFieldPostCode, "75001"}}),
                                              Record({{kFieldName, "Alpha"}, {kFieldPostCode, "13001"}})};
    base.AdoptRecords(records);
    const std::string path = dir.file("base.csv");
    // The 5000-byte old file is longer than the export, so leftover bytes after the last line
    // would show it was not replaced whole.
    tvtest::WriteFileBytes(path, std::string(5000, 'x'));
    ASSERT_TRUE(ExportBaseToCsv(base, path));
    EXPECT_EQ(tvtest::ReadFileBytes(path), ContactBaseCsvHeader() +
                                               "_;Zeta;;;;_ ;;;;_;_75001;;;_;_;_;_;;;_;_;\r\n"
                                               "_;Alpha;;;;_ ;;;;_;_13001;;;_;_;_;_;;;_;_;\r\n");
}

TEST(BaseCsvExport, AFileThatCannotBeCreatedGivesFalseAndWritesNothing)
{
    tvtest::TempDir dir;
    CContactBase base(dir.path() / "cache");
    base.AdoptRecords({Record({{kFieldName, "A"}})});
    // The parent folder does not exist; the export must fail without creating it.
    EXPECT_FALSE(ExportBaseToCsv(base, dir.path() / "absent" / "base.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));
    EXPECT_FALSE(ExportBaseToCsv(base, dir.path())); // a folder
}

// A .qvt read back (the reader, no locating) exports the texts stored in it,
// Windows-1252 bytes unchanged.
TEST(BaseCsvExport, ABaseReadFromAQvtFile)
{
    tvtest::TempDir dir;
    // The input has six of the header's names in another order; each lands in its fixed export
    // column, and the other columns are empty or "_".
    tvtest::WriteFileBytes(dir.file("in.csv"), "Nom;Adresse;CP;Ville;Date cr\xE9" "ation;E-mail\r\n"
                                               "H\xF4tel Nord;2 rue Sud;59000;Lille;05/06/1999;h@n.fr\r\n");
    std::ostringstream out, err;
    ASSERT_EQ(RunQvtTool({"csv2qvt", dir.file("in.csv"), dir.file("in.qvt"), "--tag", "QOZ"}, out, err), 0)
        << err.str();
    CContactBase base(dir.path() / "cache", true);
    ASSERT_TRUE(base.LoadBaseFile(dir.file("in.qvt").c_str()));
    // The date comes out in the sixth column as "_05/06/1999 ", and the post code as "_59000".
    EXPECT_EQ(ContactBaseCsvText(base), ContactBaseCsvHeader() +
                                            "_;H\xF4tel Nord;;;;_05/06/1999 ;;;2 rue Sud;_;_59000;Lille;;_;_;_;"
                                            "_h@n.fr;;;_;_;\r\n");
}

} // namespace
