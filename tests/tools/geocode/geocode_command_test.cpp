// The geocode command run on a small generated map: the rows come back with
// the level, status, text, position and unit found, in the file's own form,
// and what cannot be read is refused with a French message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mapengine/foundation/CsvCells.h"
#include "sources/contactbase/CsvContactImport.h"
#include "tests/support/FileFaults.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/HostileCells.h"
#include "tests/support/SpreadsheetCsv.h"
#include "tests/support/TestSupport.h"
#include "tools/geocode/CsvText.h"
#include "tools/geocode/GeocodeCommand.h"

using namespace geotest;
using geocodetool::CCsvRecordReader;
using geocodetool::CsvRecord;

namespace {

// The records of a file the command wrote (UTF-8 fields).
std::vector<CsvRecord> RecordsOf(const std::string& bytes)
{
    CsvFileText text;
    geocodetool::CsvFormat format;
    BaseFileProblem problem;
    EXPECT_TRUE(geocodetool::ReadAddressText(bytes, text, format, problem)) << CsvProblemSentence(problem);
    std::vector<CsvRecord> records;
    // Next fills r and returns false once the text is used up; the same r is reused on each pass
    // and push_back copies it, so each stored record keeps its own fields.
    CCsvRecordReader reader(text);
    for (CsvRecord r; reader.Next(r);)
        records.push_back(r);
    return records;
}

// Run in the test's process, where the writer's room can be limited.
struct InProcessRun {
    // Stays -1 if RunGeocodeCommand is never reached, for example when the lambda given to
    // ReturnsWithoutWriter does not run, so that case fails against the expected 0 or 2.
    int exitCode = -1;
    std::string out, err;
};

// The command's stdout and stderr go to string streams and the exit code is the function's return
// value, so no shell or argument quoting is involved, unlike Geocode below.
InProcessRun RunInProcess(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    InProcessRun run;
    run.exitCode = geocodetool::RunGeocodeCommand(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Result of a run in a child process: only the exit code and stderr are kept, because stdout is
// either the output file or redirected by the caller's own command line.
struct CommandRun {
    int exitCode = -1;
    std::string err;
};

class GeocodeCommand : public ::testing::Test {
protected:
    // Every test starts from the generated map written into its own temporary directory; that
    // directory is also the map argument passed as the first argument of each run.
    void SetUp() override { ASSERT_TRUE(WriteGeoTestMap(m_dir.str())); }

    // Runs the command with its stderr captured.
    CommandRun Geocode(const std::vector<std::string>& args)
    {
        // Each argument is wrapped in single quotes so paths with spaces reach the program as one
        // argument; the arguments used here hold no single quote of their own.
        std::string cmd = GEOCODE_EXE;
        for (const std::string& a : args)
            cmd += " '" + a + "'";
        cmd += " 2>'" + m_dir.file("stderr.txt") + "'";
        CommandRun run;
        // std::system returns a wait status, not the exit code: WIFEXITED/WEXITSTATUS extract it,
        // and a child ended by a signal is reported as -1.
        const int status = std::system(cmd.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // stderr.txt is overwritten by each run, so err holds only this run's messages.
        run.err = tvtest::ReadFileBytes(m_dir.file("stderr.txt"));
        return run;
    }

    // The input is written as in.csv and run as map, input, output; a non-zero exit fails the test
    // but the output is still read, and raw, when given, receives the exact bytes for checks on
    // charset, mark and line ends.
    std::vector<CsvRecord> GeocodeFile(const std::string& input, std::string* raw = nullptr)
    {
        tvtest::WriteFileBytes(m_dir.file("in.csv"), input);
        CommandRun run = Geocode({m_dir.str(), m_dir.file("in.csv"), m_dir.file("out.csv")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string out = tvtest::ReadFileBytes(m_dir.file("out.csv"));
        if (raw)
            *raw = out;
        return RecordsOf(out);
    }

    // The directory lives as long as the fixture, so each test gets a fresh one with the map,
    // inputs and outputs.
    tvtest::TempDir m_dir;
};

// The result columns of a record: level, status, text, lon, lat, unit, name.
struct Result {
    // Filled by ResultOf from the last seven fields, so it works whatever number of the user's own
    // columns come before the results.
    int level, status;
    std::string message;
    double lon, lat;
    std::string unit, name;
};

// Counts from the end: with 12 fields (5 own plus 7 results) level is field 5, the "Niveau" header
// column, and lon is field 8; 11 is four own columns plus seven. Under 7 fields an empty Result is
// returned so no index goes out of range, and an empty lon or lat reads as 0.
Result ResultOf(const CsvRecord& r)
{
    const auto& f = r.fields;
    EXPECT_GE(f.size(), 11u);
    if (f.size() < 7)
        return {};
    const size_t n = f.size();
    return {std::atoi(f[n - 7].c_str()), std::atoi(f[n - 6].c_str()), f[n - 5],
            f[n - 4].empty() ? 0 : std::atof(f[n - 4].c_str()), f[n - 3].empty() ? 0 : std::atof(f[n - 3].c_str()),
            f[n - 2], f[n - 1]};
}

TEST_F(GeocodeCommand, Windows1252FileComesBackLocatedInItsOwnForm)
{
    // Each row aims at one outcome: a numbered street (level 6), a street with an empty country
    // taken as France (5), a town only (4), a town name shared by several communes (1, status 4),
    // a Belgian address (6), an uncovered country (0, status 1), a quoted row cut after two fields
    // (refused), a blank line, and one more numbered address. The quoted first field unquotes to
    // 1; rue "X", its semicolon not splitting it.
    const std::string input =
        "Adresse;Code postal;Ville;Pays;R\xE9" "f\xE9rence\r\n"
        "12 rue de la Libert\xE9;21000;Dijon;France;A1\r\n"
        "Boulevard Carnot;21000;Dijon;;A2\r\n"
        ";21300;Marsannay;France;A3\r\n"
        "3 rue de la Gare;;Villeneuve;France;A4\r\n"
        "10 Rue Neuve;1000;Bruxelles;Belgique;A5\r\n"
        "1 calle Mayor;28000;Madrid;Espagne;A6\r\n"
        "\"1; rue \"\"X\"\"\";21000\r\n"
        "\r\n"
        "3 av Foch;21000;Dijon;France;A9\r\n";
    std::string raw;
    auto records = GeocodeFile(input, &raw);
    ASSERT_EQ(records.size(), 10u);
    // 0xC3 would start the UTF-8 form of an accented letter such as é; its absence shows the
    // output was converted back to Windows-1252 instead of being left in UTF-8.
    EXPECT_EQ(raw.find("\xC3"), std::string::npos) << "written back in Windows-1252";
    // The row's own fields come back byte for byte, followed by level 6, status 0 and an empty
    // message.
    EXPECT_NE(raw.find("12 rue de la Libert\xE9;21000;Dijon;France;A1;6;0;;"), std::string::npos) << raw;
    EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
    // 12 = the row's 5 own columns plus 7 result columns; the header texts compare in UTF-8
    // because RecordsOf converts every field.
    EXPECT_EQ(records[0].fields.size(), 12u);
    EXPECT_EQ(records[0].fields[5], "Niveau");
    EXPECT_EQ(records[0].fields[11], "Nom de l'unit\xC3\xA9");

    Result liberte = ResultOf(records[1]);
    EXPECT_EQ(liberte.level, 6);
    EXPECT_EQ(liberte.status, 0);
    EXPECT_EQ(liberte.unit, std::to_string(kDijon));
    EXPECT_EQ(liberte.name, "Dijon");
    // The point falls inside kLiberteA's x range and near its y0.
    EXPECT_GT(liberte.lon, kLiberteA.x0);
    EXPECT_LT(liberte.lon, kLiberteA.x1);
    EXPECT_NEAR(liberte.lat, kLiberteA.y0, 0.0002);

    Result carnot = ResultOf(records[2]);
    EXPECT_EQ(carnot.level, 5) << "street without number, empty country: France";
    // A street without number is placed at x0 of kCarnot and halfway between its y0 and y1.
    EXPECT_NEAR(carnot.lon, kCarnot.x0, 1e-5);
    EXPECT_NEAR(carnot.lat, (kCarnot.y0 + kCarnot.y1) / 2, 1e-4);

    Result marsannay = ResultOf(records[3]);
    EXPECT_EQ(marsannay.level, 4);
    EXPECT_EQ(marsannay.unit, std::to_string(kMarsannay));
    EXPECT_NE(marsannay.lon, 0);

    // No post code and a town name shared by several communes: the result falls back to level 1
    // with status 4 and the French message.
    Result several = ResultOf(records[4]);
    EXPECT_EQ(several.level, 1);
    EXPECT_EQ(several.status, 4);
    EXPECT_EQ(several.message, "Ce nom de ville appartient \xC3\xA0 plusieurs communes.");
    // With 12 fields, index 8 is the longitude column: left empty rather than written as 0.
    EXPECT_EQ(records[4].fields[8], "") << "a country result has no position";

    Result brussels = ResultOf(records[5]);
    EXPECT_EQ(brussels.level, 6);
    EXPECT_EQ(brussels.unit, std::to_string(kBruxelles));
    EXPECT_NEAR(brussels.lat, kRueNeuve.y0, 0.0002);

    Result madrid = ResultOf(records[6]);
    EXPECT_EQ(madrid.level, 0);
    EXPECT_EQ(madrid.status, 1);
    EXPECT_EQ(madrid.message, "La base de donn\xC3\xA9" "es cartographique ne couvre pas ce pays");

    Result refused = ResultOf(records[7]);
    EXPECT_EQ(refused.status, -1);
    EXPECT_NE(refused.message.find("Ligne 8 : ligne incompl\xC3\xA8te"), std::string::npos) << refused.message;
    EXPECT_EQ(records[7].fields[0], "1; rue \"X\"") << "the row's own fields are kept";
    EXPECT_EQ(records[7].fields.size(), 12u) << "padded so the results line up";

    // The blank line stays a single empty field and gets no result columns.
    EXPECT_EQ(records[8].fields, std::vector<std::string>{""}) << "blank line kept, not geocoded";
    EXPECT_EQ(ResultOf(records[9]).level, 6);

    // The same input run again only to read the summary on stderr: 8 rows besides the header and
    // the blank line, one refused, and three at level 6 (Liberté, Rue Neuve, Foch).
    CommandRun again = Geocode({m_dir.str(), m_dir.file("in.csv"), m_dir.file("out.csv")});
    EXPECT_NE(again.err.find("8 lignes"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("1 refus\xC3\xA9" "es"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("niveau 6 (num\xC3\xA9ro) : 3"), std::string::npos) << again.err;
}

TEST_F(GeocodeCommand, Utf8FileWithMarkKeepsItAndGetsUtf8Texts)
{
    // UTF-8 with its mark and LF line ends; the third row's street is 300 characters, over the
    // limit ReadAddressRow allows.
    const std::string input = "\xEF\xBB\xBF" "12 rue de la Libert\xC3\xA9;21000;Dijon\n"
                              "3 rue de la Gare;;Villeneuve\n" +
                              std::string(300, 'x') + ";21000;Dijon\n";
    std::string raw;
    auto records = GeocodeFile(input, &raw);
    ASSERT_EQ(records.size(), 3u);
    // rfind(..., 0) == 0 is a starts-with check: the mark is written back first, and the missing
    // fourth column appears as an empty field before level 6.
    EXPECT_EQ(raw.rfind("\xEF\xBB\xBF" "12 rue de la Libert\xC3\xA9;21000;Dijon;;6;", 0), 0u) << raw.substr(0, 60);
    // An LF input gives an LF output: no CR anywhere.
    EXPECT_EQ(raw.find("\r"), std::string::npos);
    EXPECT_EQ(ResultOf(records[1]).message, "Ce nom de ville appartient \xC3\xA0 plusieurs communes.");
    Result tooLong = ResultOf(records[2]);
    EXPECT_EQ(tooLong.status, -1);
    EXPECT_NE(tooLong.message.find("trop long (300 caract\xC3\xA8res"), std::string::npos) << tooLong.message;
}

TEST_F(GeocodeCommand, WithoutOutputFileWritesToStdout)
{
    // A single town-only row with no header; with no output argument the result goes to stdout,
    // which the shell sends to stdout.txt, and stderr is discarded.
    tvtest::WriteFileBytes(m_dir.file("in.csv"), ";21300;Perrigny\n");
    const std::string cmd = std::string(GEOCODE_EXE) + " '" + m_dir.str() + "' '" + m_dir.file("in.csv") + "' >'" +
                            m_dir.file("stdout.txt") + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string out = tvtest::ReadFileBytes(m_dir.file("stdout.txt"));
    // The row starts unchanged, gains the empty country column, level 4, status 0 and an empty
    // message, and ends with the unit number, name and LF.
    EXPECT_EQ(out.rfind(";21300;Perrigny;;4;0;;", 0), 0u) << out;
    EXPECT_NE(out.find(";" + std::to_string(kPerrigny) + ";Perrigny\n"), std::string::npos) << out;
}

TEST_F(GeocodeCommand, RefusesWhatItCannotDoWithoutTouchingTheInput)
{
    const std::string in = m_dir.file("in.csv");
    tvtest::WriteFileBytes(in, ";21300;Perrigny\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {"output is the input", {m_dir.str(), in, m_dir.str() + "/./in.csv"}, "doit diff\xC3\xA9rer"},
        {"no map", {m_dir.file("nowhere"), in, m_dir.file("o.csv")}, "Impossible d'ouvrir la carte"},
        {"no input", {m_dir.str(), m_dir.file("absent.csv"), m_dir.file("o.csv")},
         "n'a pas pu \xC3\xAAtre lu : il n'existe pas."},
        {"usage", {m_dir.str()}, "usage"},
    };
    for (const Case& c : cases) {
        CommandRun run = Geocode(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
    // None of the refusals touched the input file.
    EXPECT_EQ(tvtest::ReadFileBytes(in), ";21300;Perrigny\n");

}

// Addresses kept in a spreadsheet, saved as each spreadsheet saves them:
// located the same, every cell of the user's own columns whole, and written
// back in the file's own form. The commas of Google Sheets are refused in
// the import's sentence, with a non-zero exit.
TEST_F(GeocodeCommand, EveryFormSpreadsheetsSaveIsLocatedAndWrittenBackInItsForm)
{
    // The table's texts are Windows-1252 bytes, as \xE9 shows; the fifth column holds a semicolon,
    // doubled quotes and a line end inside a cell, which every form has to quote.
    const std::vector<std::vector<std::string>> table = {
        {"Adresse", "Code postal", "Ville", "Pays", "R\xE9" "f\xE9rence"},
        {"12 rue de la Libert\xE9", "21000", "Dijon", "France", "Caf\xE9; Bar du Coin"},
        {"Boulevard Carnot", "21000", "Dijon", "", "Atelier \"Le Grand\" Bleu"},
        {"", "21300", "Marsannay", "France", "B\xE2timent A\n\xE9tage 2"},
    };
    const struct {
        tvtest::SpreadsheetForm form;
        std::string starts; // the output's first bytes
        std::string liberte; // "Liberté" as the output writes it
        std::string lineEnd;
    } forms[] = {
        {tvtest::SpreadsheetForm::kExcelUtf8, "\xEF\xBB\xBF" "Adresse;", "Libert\xC3\xA9", "\r\n"},
        {tvtest::SpreadsheetForm::kLibreOfficeQuoteAll, "Adresse;", "Libert\xC3\xA9", "\n"},
        {tvtest::SpreadsheetForm::kExcelMac, "Adresse;", "Libert\x8E", "\r"},
        {tvtest::SpreadsheetForm::kExcelSepLine, "sep=;\r\nAdresse;", "Libert\xE9", "\r\n"},
        {tvtest::SpreadsheetForm::kLibreOfficeUtf16, std::string("\xFF\xFE" "A\0", 4), "", std::string("\n\0", 2)},
    };
    for (const auto& f : forms) {
        // Failures are labelled with the form's enum value.
        SCOPED_TRACE(static_cast<int>(f.form));
        tvtest::WriteFileBytes(m_dir.file("in.csv"), tvtest::SaveAs(f.form, table));
        const InProcessRun run = RunInProcess({m_dir.str(), m_dir.file("in.csv"), m_dir.file("out.csv")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string raw = tvtest::ReadFileBytes(m_dir.file("out.csv"));
        EXPECT_EQ(raw.rfind(f.starts, 0), 0u) << raw.substr(0, 40);
        if (!f.liberte.empty())
            EXPECT_NE(raw.find("12 rue de la " + f.liberte + ";21000;Dijon;France;"), std::string::npos) << raw;
        // The output ends with the same line end as the form that saved it.
        EXPECT_EQ(raw.substr(raw.size() - f.lineEnd.size()), f.lineEnd);
        const std::vector<CsvRecord> records = RecordsOf(raw);
        ASSERT_EQ(records.size(), 4u);
        EXPECT_EQ(records[0].fields[5], "Niveau");
        EXPECT_EQ(ResultOf(records[1]).level, 6);
        EXPECT_EQ(ResultOf(records[2]).level, 5);
        EXPECT_EQ(ResultOf(records[3]).level, 4);
        // After the round trip the fifth column is whole and in UTF-8: quoted semicolon, inner
        // quotes and the line end inside the cell.
        EXPECT_EQ(records[1].fields[4], "Caf\xC3\xA9; Bar du Coin");
        EXPECT_EQ(records[2].fields[4], "Atelier \"Le Grand\" Bleu");
        EXPECT_EQ(records[3].fields[4], "B\xC3\xA2timent A\n\xC3\xA9tage 2");
    }
    // A comma-separated save is refused with exit 2 and the exact sentence, and no output file is
    // created at all.
    tvtest::WriteFileBytes(m_dir.file("in.csv"), tvtest::SaveAs(tvtest::SpreadsheetForm::kGoogleSheetsCommas, table));
    const InProcessRun commas = RunInProcess({m_dir.str(), m_dir.file("in.csv"), m_dir.file("commas.csv")});
    EXPECT_EQ(commas.exitCode, 2);
    EXPECT_EQ(commas.err, "Le fichier " + m_dir.file("in.csv") + " n'a pas pu \xC3\xAAtre charg\xC3\xA9 : ses colonnes "
                          "ne sont pas s\xC3\xA9par\xC3\xA9" "es par des points-virgules mais, semble-t-il, par des "
                          "virgules.\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("commas.csv")));
}

// On a full disk the old output stays byte for byte and the reason is told;
// a pipe or a folder, as input or output, is refused at once.
TEST_F(GeocodeCommand, WhatCannotBeReadOrWrittenIsRefusedWithItsReason)
{
    // 200 identical rows make the output run to several thousand bytes, more than the 4096 given
    // to FullDisk in each case below.
    std::string rows = "Adresse;Code postal;Ville\n";
    for (int i = 0; i < 200; ++i)
        rows += "12 rue de la Libert\xC3\xA9;21000;Dijon\n";
    const std::string in = m_dir.file("in.csv"), old = m_dir.file("old.csv");
    tvtest::WriteFileBytes(in, rows);
    tvtest::WriteFileBytes(old, "ancien;fichier\n");
    // A folder and a FIFO, both named .csv, serve in turn as input and as output.
    std::filesystem::create_directory(m_dir.file("folder.csv"));
    tvtest::MakeFifo(m_dir.file("pipe.csv"));
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {"output onto a full disk", {m_dir.str(), in, old},
         "Le fichier " + old + " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : le disque est plein.\n"},
        {"a folder as output", {m_dir.str(), in, m_dir.file("folder.csv")},
         "Le fichier " + m_dir.file("folder.csv") + " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : c'est un dossier.\n"},
        {"a pipe as output", {m_dir.str(), in, m_dir.file("pipe.csv")},
         "Le fichier " + m_dir.file("pipe.csv") +
             " n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : ce n'est pas un fichier ordinaire.\n"},
        {"a folder as input", {m_dir.str(), m_dir.file("folder.csv"), old},
         "Le fichier " + m_dir.file("folder.csv") + " n'a pas pu \xC3\xAAtre lu : c'est un dossier.\n"},
        {"a pipe as input", {m_dir.str(), m_dir.file("pipe.csv"), old},
         "Le fichier " + m_dir.file("pipe.csv") + " n'a pas pu \xC3\xAAtre lu : ce n'est pas un fichier ordinaire.\n"},
    };
    for (const auto& c : cases) {
        InProcessRun run;
        // The limit holds for one case; ReturnsWithoutWriter checks that the run returns although
        // nothing ever writes to the FIFO, so opening the pipe must not wait for a writer.
        tvtest::FullDisk full(4096);
        EXPECT_TRUE(tvtest::ReturnsWithoutWriter(m_dir.file("pipe.csv"), [&] { run = RunInProcess(c.args); }))
            << c.name;
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_EQ(run.err, c.says) << c.name;
    }
    // The full-disk case left the old output byte for byte.
    EXPECT_EQ(tvtest::ReadFileBytes(old), "ancien;fichier\n");
    // Every .csv name left in the directory is collected; any extra name, such as a temporary
    // output, makes the set differ.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        if (entry.path().filename().string().find(".csv") != std::string::npos)
            names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"in.csv", "old.csv", "folder.csv", "pipe.csv"})) << "no temporary file left";
}

// Cells a spreadsheet would run as formulas, carried through or in the
// address, come out guarded; the contact import and the command itself read
// the output back to the same texts.
TEST_F(GeocodeCommand, HostileCellsAreGuardedAndComeBackWhole)
{
    // The texts as a file written for spreadsheets holds them (a "'" of the
    // text's own before a formula start doubled, as every writer does).
    std::string input = "Adresse;Code postal;Ville;Pays;Nom\r\n";
    // Each hostile text goes in both the address and the name column, guarded and quoted as a
    // spreadsheet writer would write it.
    for (const tvtest::HostileCell& c : tvtest::HostileCells())
        input += QuoteCsvText(GuardFormula(c.text)) + ";21000;Dijon;France;" + QuoteCsvText(GuardFormula(c.text)) + "\r\n";
    const std::string in = m_dir.file("in.csv"), out = m_dir.file("out.csv"), again = m_dir.file("again.csv");
    tvtest::WriteFileBytes(in, input);
    InProcessRun run = RunInProcess({m_dir.str(), in, out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string output = tvtest::ReadFileBytes(out);
    // Every output cell either does not start like a formula or starts with the guarding quote.
    for (const CsvRecord& r : RecordsOf(output))
        for (const std::string& cell : r.fields)
            EXPECT_TRUE(!StartsAsFormula(cell) || cell.front() == '\'') << cell;

    std::vector<ContactBaseRecord> records;
    // The contact import reads the output and removes the guard, so name and address come back
    // equal to the original texts, row for row.
    ASSERT_TRUE(ImportContactCsv(output, records, nullptr));
    ASSERT_EQ(records.size(), tvtest::HostileCells().size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].name, tvtest::HostileCells()[i].text) << tvtest::HostileCells()[i].name;
        EXPECT_EQ(records[i].address, tvtest::HostileCells()[i].text) << tvtest::HostileCells()[i].name;
    }

    // The output checked again keeps its cells as they are.
    run = RunInProcess({m_dir.str(), out, again});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<CsvRecord> first = RecordsOf(output), second = RecordsOf(tvtest::ReadFileBytes(again));
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_GE(second[i].fields.size(), 12u);
        const std::vector<std::string> own(second[i].fields.begin(), second[i].fields.begin() + 12);
        EXPECT_EQ(own, first[i].fields) << i;
    }

    // A formula of a file that was not written for spreadsheets is guarded.
    tvtest::WriteFileBytes(in, "=1+2;21000;Dijon;France;@SUM(A1)\r\n");
    run = RunInProcess({m_dir.str(), in, out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(tvtest::ReadFileBytes(out).rfind("'=1+2;21000;Dijon;France;'@SUM(A1);", 0), 0u);
}

} // namespace
