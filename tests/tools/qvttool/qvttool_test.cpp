/*
 * Drives the qvttool command in-process through RunQvtTool, with string streams in place of stdout
 * and stderr, and checks its three verbs csv2qvt, qvt2csv and info against files made in a
 * temporary folder. Records come from the contact fixtures, are written with WriteQvtFile or
 * FormatContactCsv, are converted by the tool, then are read back with ReadQvtFile or compared
 * byte for byte. Failure cases check the exit code (2 for bad arguments and for an output that is
 * the input, 1 for files that cannot be read or written), the French message on stderr, and that
 * no output or temporary file is left.
 */
#include "tools/qvttool/QvtTool.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "mapengine/foundation/CsvCells.h"
#include "sources/contactbase/CsvContactImport.h"
#include "sources/contactbase/CsvRows.h"
#include "sources/contactbase/QvtFile.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/FileFaults.h"
#include "tests/support/HostileCells.h"
#include "tests/support/TestSupport.h"

namespace {

// What one in-process run of the tool gave: its return code and everything it wrote to each
// stream.
struct ToolRun {
    int rc;
    std::string out, err;
};

// Runs RunQvtTool with args as they follow the program name, and returns the code and both
// captured streams; nothing is printed to the real console.
ToolRun Tool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int rc = RunQvtTool(args, out, err);
    return {rc, out.str(), err.str()};
}

TEST(QvtTool, CsvToQvtToCsvKeepsEveryField)
{
    tvtest::TempDir dir;
    std::vector<ContactBaseRecord> records = {contacttest::FullRecord(1), contacttest::FullRecord(2)};
    // The name holds a semicolon and two quotes (14 bytes: 6 letters, "; ", then 6 for the quoted
    // word), so the CSV writer has to quote the cell and double the inner quotes for the round
    // trip to hold.
    SetContactField(records[0], kFieldName, "Dupont; \"Fils\"", 14); // quoted on the way out
    for (ContactBaseRecord& r : records) {
        // Only the 21 text fields go through the CSV, so the numeric fields are zeroed here; left
        // as the fixture set them, they would come back as 0 and SameRecord would fail.
        r.level = r.status = r.shown = 0; // the CSV carries the 21 texts only
        r.x = r.y = 0;
    }
    tvtest::WriteFileBytes(dir.file("in.csv"), FormatContactCsv(records));

    ToolRun r = Tool({"csv2qvt", dir.file("in.csv"), dir.file("b.qvt"), "--tag", "KIV", "--text",
                  "Chambre de Dijon \xC3\xA9t\xC3\xA9", "--number", "77"});
    ASSERT_EQ(r.rc, 0) << r.err;
    // The stdout line gives the number of records written and the output path, in UTF-8.
    EXPECT_EQ(r.out, "2 fiches \xC3\xA9" "crites dans " + dir.file("b.qvt") + "\n");
    QvtHeader header;
    std::vector<ContactBaseRecord> read;
    ASSERT_TRUE(ReadQvtFile(dir.file("b.qvt"), header, read));
    // The --tag value KIV is stored as this kind, and info prints it back as "variante : KIV"
    // below.
    EXPECT_EQ(header.kind, 3);
    // The --text value was given in UTF-8 but the header holds it with one byte for each accented
    // letter, so csv2qvt converts it on the way in and info converts it back on the way out.
    EXPECT_STREQ(header.text, "Chambre de Dijon \xE9t\xE9");
    EXPECT_EQ(header.number, 77u);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(contacttest::SameRecord(read[0], records[0]));
    EXPECT_TRUE(contacttest::SameRecord(read[1], records[1]));

    r = Tool({"qvt2csv", dir.file("b.qvt"), dir.file("out.csv")});
    ASSERT_EQ(r.rc, 0) << r.err;
    // qvt2csv must give the very bytes FormatContactCsv gives for the same records, quoting
    // included.
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("out.csv")), FormatContactCsv(records));

    r = Tool({"info", dir.file("b.qvt")});
    ASSERT_EQ(r.rc, 0);
    EXPECT_NE(r.out.find("variante : KIV\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fiches : 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("texte : Chambre de Dijon \xC3\xA9t\xC3\xA9\n"), std::string::npos) << r.out;
}

TEST(QvtTool, ExportHeaderLineIsTheTwentyOneTitles)
{
    // With no record the export is the title line alone, closed by CR LF; the accented titles are
    // in one byte per letter, not UTF-8.
    const std::string csv = FormatContactCsv({});
    EXPECT_EQ(csv, "SIRET;Nom;Enseigne;Forme juridique;Capital social;Date cr\xE9" "ation;Dirigeant;"
                   "Compl\xE9ment d'adresse;Adresse;BP;CP;Ville;Pays;Tel;Fax;Mobile;E-mail;NAF;Label NAF;"
                   "Effectif;Chiffre d'affaires\r\n");
    // The program's own import reads it as a base with all four required columns.
    std::vector<ContactBaseRecord> records;
    // The export must also be importable: its title line alone is enough for ImportContactCsv to
    // accept it.
    EXPECT_TRUE(ImportContactCsv(csv, records, nullptr));
}

// qvt2csv then csv2qvt gives back every text: formula starts guarded on the
// way out and unguarded on the way in, "_" and "'" of the texts' own kept.
TEST(QvtTool, HostileTextsMakeTheRoundTripWhole)
{
    tvtest::TempDir dir;
    std::vector<ContactBaseRecord> records;
    // One record for each hostile text, with that text in seven fields, capital and post code
    // among them.
    for (const tvtest::HostileCell& c : tvtest::HostileCells()) {
        ContactBaseRecord r;
        for (int f : {kFieldName, kFieldTradeName, kFieldAddress, kFieldTown, kFieldPostCode, kFieldEmail,
                      kFieldCapital})
            SetContactField(r, f, c.text.data(), c.text.size());
        records.push_back(r);
    }
    // A leading underscore that belongs to the text itself must come through both ways unchanged.
    records[0].email[0] = '_';
    // A default header is enough here; only the records matter for the round trip.
    ASSERT_TRUE(WriteQvtFile(dir.file("in.qvt"), QvtHeader{}, records));
    ToolRun r = Tool({"qvt2csv", dir.file("in.qvt"), dir.file("base.csv")});
    ASSERT_EQ(r.rc, 0) << r.err;

    // No cell of the file is a formula for a spreadsheet.
    const std::string csv = tvtest::ReadFileBytes(dir.file("base.csv"));
    // The CSV is read back with the program's own row scanner, so quoting and separators are
    // judged as the import judges them.
    CCsvRowScanner rows(csv);
    int cells = 0;
    for (std::vector<std::string> fields; rows.Next(fields);)
        for (const std::string& cell : fields) {
            // A cell that would start as a formula is accepted only when a leading apostrophe
            // guards it.
            EXPECT_TRUE(!StartsAsFormula(cell) || cell.front() == '\'') << cell;
            ++cells;
        }
    // 21 columns, and the empty field a CR before the line feed makes.
    EXPECT_EQ(cells, 22 * static_cast<int>(records.size() + 1));

    // No --tag, --text or --number: the round trip of the records does not depend on the header.
    r = Tool({"csv2qvt", dir.file("base.csv"), dir.file("back.qvt")});
    ASSERT_EQ(r.rc, 0) << r.err;
    QvtHeader header;
    std::vector<ContactBaseRecord> back;
    // Each record read back is checked against its original at the same index, and a failure names
    // the hostile cell.
    ASSERT_TRUE(ReadQvtFile(dir.file("back.qvt"), header, back));
    ASSERT_EQ(back.size(), records.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_TRUE(contacttest::SameRecord(back[i], records[i])) << tvtest::HostileCells()[i].name;
}

// The output is written whole or not at all: on a full disk the old file
// stays byte for byte, and the message says why; a folder or a pipe in its
// place is refused at once.
TEST(QvtTool, FilesThatCannotBeWrittenKeepTheOldOneAndSayWhy)
{
    tvtest::TempDir dir;
    // 300 full records make each output larger than the 20000 bytes FullDisk allows below, so the
    // write fails partway through and not before it starts.
    const std::vector<ContactBaseRecord> records(300, contacttest::FullRecord(4));
    ASSERT_TRUE(WriteQvtFile(dir.file("in.qvt"), QvtHeader{}, records));
    tvtest::WriteFileBytes(dir.file("in.csv"), FormatContactCsv(records));
    // The old outputs hold these bytes; they must still hold them after every case.
    const std::string oldBytes = "ancien fichier\r\n";
    tvtest::WriteFileBytes(dir.file("old.csv"), oldBytes);
    tvtest::WriteFileBytes(dir.file("old.qvt"), oldBytes);
    // A folder and a named pipe stand where the output should go; both must be refused without the
    // write being tried.
    std::filesystem::create_directory(dir.file("folder.csv"));
    tvtest::MakeFifo(dir.file("pipe.csv"));
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {"csv onto a full disk", {"qvt2csv", dir.file("in.qvt"), dir.file("old.csv")},
         "Le fichier " + dir.file("old.csv") + " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : le disque est plein.\n"},
        {"qvt onto a full disk", {"csv2qvt", dir.file("in.csv"), dir.file("old.qvt")},
         "Le fichier " + dir.file("old.qvt") + " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : le disque est plein.\n"},
        {"a folder in the way", {"qvt2csv", dir.file("in.qvt"), dir.file("folder.csv")},
         "Le fichier " + dir.file("folder.csv") + " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : c'est un dossier.\n"},
        {"a pipe in the way", {"qvt2csv", dir.file("in.qvt"), dir.file("pipe.csv")},
         "Le fichier " + dir.file("pipe.csv") +
             " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : ce n'est pas un fichier ordinaire.\n"},
    };
    // Each case runs under its own full disk; the inner block ends FullDisk before the checks, so
    // the checks and the next case see a normal disk.
    for (const auto& c : cases) {
        ToolRun r{};
        {
            tvtest::FullDisk full(20000); // less than either output
            r = Tool(c.args);
        }
        // Every refusal here, full disk or a wrong kind of file, ends with code 1, and nothing is
        // said on stdout.
        EXPECT_EQ(r.rc, 1) << c.name;
        EXPECT_EQ(r.err, c.says) << c.name;
        EXPECT_TRUE(r.out.empty()) << c.name;
    }
    // The full-disk cases wrote onto these two files: they must be byte for byte as before.
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("old.csv")), oldBytes);
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("old.qvt")), oldBytes);
    // The folder must list just the six names made above; any other name would be a temporary file
    // left after a failed write.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"in.qvt", "in.csv", "old.csv", "old.qvt", "folder.csv", "pipe.csv"}))
        << "no temporary file left";
}

TEST(QvtTool, BadArgumentsAndInputsFailWithTheReason)
{
    tvtest::TempDir dir;
    // Holds only Nom and Ville, lacking the other required columns.
    tvtest::WriteFileBytes(dir.file("nocol.csv"), "Nom;Ville\nA;Dijon\n");
    // A title line with the four required columns and no record.
    tvtest::WriteFileBytes(dir.file("header.csv"), "Nom;Adresse;CP;Ville\n");
    tvtest::WriteFileBytes(dir.file("empty.csv"), "");
    // Eight bytes, too few for a QVT header.
    tvtest::WriteFileBytes(dir.file("short.qvt"), std::string("QVT\0XYZ\0", 8));
    // 403 bytes whose start is not a QVT header.
    tvtest::WriteFileBytes(dir.file("bad.qvt"), "XYZ" + std::string(400, 'x'));
    // A valid two-record file cut by 10 bytes: its header still announces 2 records that the bytes
    // no longer hold.
    std::string cut = EncodeQvt(QvtHeader{}, {contacttest::FullRecord(1), contacttest::FullRecord(2)});
    cut.resize(cut.size() - 10);
    tvtest::WriteFileBytes(dir.file("cut.qvt"), cut);
    std::filesystem::create_directory(dir.file("folder.qvt"));
    // A disk image named .csv: a terabyte of holes, refused on its first bytes.
    tvtest::WriteFileBytes(dir.file("zeros.csv"), "");
    // A sparse file of 2^40 zero bytes; the tool must refuse it on its first bytes, and the test
    // would run out of time or memory if it read the whole of it.
    std::filesystem::resize_file(dir.file("zeros.csv"), std::uintmax_t{1} << 40);
    // No case may create this output; that is checked after the loop.
    const std::string o = dir.file("o.qvt");
    // The input as output, named again or through a link, would be lost.
    const std::string goodCsv = "Nom;Adresse;CP;Ville\r\nA;1 rue;21000;Dijon\r\n";
    tvtest::WriteFileBytes(dir.file("good.csv"), goodCsv);
    ASSERT_TRUE(WriteQvtFile(dir.file("good.qvt"), QvtHeader{}, {contacttest::FullRecord(1)}));
    const std::string goodQvt = tvtest::ReadFileBytes(dir.file("good.qvt"));
    // A link named .csv that points to good.qvt, so qvt2csv would write over its own input through
    // another name.
    std::filesystem::create_symlink(dir.file("good.qvt"), dir.file("link.csv"));
    // The common start of the same-file refusal; each case appends the input path as the tool
    // names it.
    const std::string same = "Le fichier de sortie doit diff\xC3\xA9rer du fichier d'entr\xC3\xA9" "e (";
    const struct {
        std::vector<std::string> args;
        int rc;
        std::string says;
    } cases[] = {
        {{}, 2, "usage : qvttool csv2qvt"},
        {{"info"}, 2, "usage"},
        {{"csv2qvt", dir.file("zeros.csv"), o}, 1,
         "Le fichier " + dir.file("zeros.csv") + " n'a pas pu \xC3\xAAtre charg\xC3\xA9 : ce n'est pas un fichier CSV : "
         "il ne contient pas du texte. La base " + o + " n'a pas \xC3\xA9t\xC3\xA9 \xC3\xA9" "crite.\n"},
        {{"csv2qvt", dir.file("header.csv"), o, "--tag", "ABC"}, 2, "option ou valeur non reconnue : --tag ABC"},
        {{"csv2qvt", dir.file("header.csv"), o, "--number", "x"}, 2, "--number demande un nombre entier"},
        {{"csv2qvt", dir.file("header.csv"), o, "--number", "99999999999"}, 2, "--number demande un nombre entier"},
        {{"csv2qvt", dir.file("header.csv"), o, "--text"}, 2, "l'option --text demande une valeur."},
        {{"info", dir.file("short.qvt")}, 1, "n'a pas pu \xC3\xAAtre lu : il est trop court pour une base de contacts"},
        {{"info", dir.file("bad.qvt")}, 1, "ce n'est pas une base de contacts .qvt (son en-t\xC3\xAAte n'est pas reconnu)"},
        {{"info", dir.file("cut.qvt")}, 1, "son en-t\xC3\xAAte annonce 2 fiches, plus que le fichier n'en contient"},
        {{"info", dir.file("folder.qvt")}, 1, "n'a pas pu \xC3\xAAtre lu : c'est un dossier."},
        {{"csv2qvt", dir.file("good.csv"), dir.str() + "/./good.csv"}, 2, same + dir.file("good.csv") + ").\n"},
        {{"qvt2csv", dir.file("good.qvt"), dir.file("link.csv")}, 2, same + dir.file("good.qvt") + ").\n"},
        {{"qvt2csv", dir.file("missing.qvt"), dir.file("o.csv")}, 1,
         "Le fichier " + dir.file("missing.qvt") + " n'a pas pu \xC3\xAAtre lu : il n'existe pas.\n"},
    };
    // Messages are matched as substrings, so a case may give only the telling part of a long
    // message.
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.rc, c.rc) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Neither output may exist: failing cases write nothing, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(o));
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.csv")));
    // The two same-file refusals must leave their inputs as they were.
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("good.csv")), goodCsv);
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("good.qvt")), goodQvt);

    // A named pipe as input is refused at once, never waited on.
    tvtest::MakeFifo(dir.file("pipe.qvt"));
    tvtest::MakeFifo(dir.file("pipe.csv"));
    // The lambdas fill these by reference, so the results can be checked once ReturnsWithoutWriter
    // has returned.
    ToolRun info{}, csv{};
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("pipe.qvt"), [&] { info = Tool({"info", dir.file("pipe.qvt")}); }));
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("pipe.csv"), [&] { csv = Tool({"csv2qvt", dir.file("pipe.csv"), o}); }));
    // A pipe is a read failure (code 1), not an argument error.
    EXPECT_EQ(info.rc, 1);
    EXPECT_NE(info.err.find("n'a pas pu \xC3\xAAtre lu : ce n'est pas un fichier ordinaire."), std::string::npos)
        << info.err;
    EXPECT_EQ(csv.rc, 1);
    EXPECT_NE(csv.err.find("n'a pas pu \xC3\xAAtre lu : ce n'est pas un fichier ordinaire."), std::string::npos)
        << csv.err;
}

// A CSV that gives no base is told in one message: the file, its one
// reason, then that the base was not written, each sentence closed.
TEST(QvtTool, ACsvThatGivesNoBaseIsToldWithItsOneReason)
{
    tvtest::TempDir dir;
    const std::string o = dir.file("o.qvt");
    const struct {
        const char* name;
        // Cases run in the order listed and each overwrites the same in.csv.
        std::string bytes; // empty: no file
        std::string reason;
    } cases[] = {
        {"columns missing", "Nom;Ville\nA;Dijon\n", "il manque les colonnes 'Code Postal' et 'Adresse'"},
        {"tabulations", "Nom\tAdresse\tCP\tVille\nA\t1 rue\t21000\tDijon\n",
         "ses colonnes ne sont pas s\xC3\xA9par\xC3\xA9" "es par des points-virgules mais, semble-t-il, par des "
         "tabulations"},
        {"header only", "Nom;Adresse;CP;Ville\n", "la base ne contient aucune entreprise"},
        {"blanks only", "  \r\n\t\r\n ;; \r\n",
         "il ne contient que des blancs, sans m\xC3\xAAme la ligne des noms de colonnes"},
        {"no byte", "", "le fichier est vide"},
        {"binary", std::string("PK\x03\x04\0\0\0\0", 8), "ce n'est pas un fichier CSV : il ne contient pas du texte"},
        {"DOS text", "Nom;Adresse;CP;Ville\nRen\x82;1 rue de l'\x90lys\x82" "e;75008;Paris\n",
         "son codage des caract\xC3\xA8res n'est pas reconnu (ni UTF-8, ni Windows-1252, ni Mac Roman) : "
         "enregistrez-le depuis le tableur au format \xC2\xAB CSV UTF-8 \xC2\xBB, avec le point-virgule pour "
         "s\xC3\xA9parateur"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.csv");
        tvtest::WriteFileBytes(in, c.bytes);
        const ToolRun r = Tool({"csv2qvt", in, o});
        EXPECT_EQ(r.rc, 1);
        // The whole message is compared: the load failure with the one reason, a full stop, then
        // the sentence that the base was not written.
        EXPECT_EQ(r.err, "Le fichier " + in + " n'a pas pu \xC3\xAAtre charg\xC3\xA9 : " + c.reason + ". La base " + o +
                             " n'a pas \xC3\xA9t\xC3\xA9 \xC3\xA9" "crite.\n");
        EXPECT_TRUE(r.out.empty());
    }
    // A missing input gets the plain read message, without the sentence about the base.
    const ToolRun absent = Tool({"csv2qvt", dir.file("absent.csv"), o});
    EXPECT_EQ(absent.err, "Le fichier " + dir.file("absent.csv") + " n'a pas pu \xC3\xAAtre lu : il n'existe pas.\n");
    EXPECT_FALSE(std::filesystem::exists(o));
    // A folder that takes no new file is there: it is not said missing.
    ASSERT_TRUE(WriteQvtFile(dir.file("good.qvt"), QvtHeader{}, {contacttest::FullRecord(1)}));
    // /proc/self exists but takes no new file, so the message names the folder's refusal and does
    // not say the path is missing.
    const ToolRun proc = Tool({"qvt2csv", dir.file("good.qvt"), "/proc/self/x.csv"});
    EXPECT_EQ(proc.rc, 1);
    EXPECT_EQ(proc.err, "Le fichier /proc/self/x.csv n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : son dossier n'accepte "
                        "pas de nouveau fichier.\n");
}

} // namespace
