#include "tools/qvttool/QvtTool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sources/contactbase/CsvContactImport.h"
#include "sources/contactbase/QvtFile.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

struct ToolRun {
    int rc;
    std::string out, err;
};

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
    SetContactField(records[0], kFieldName, "Dupont; \"Fils\"", 14); // quoted on the way out
    for (ContactBaseRecord& r : records) {
        r.level = r.status = r.shown = 0; // the CSV carries the 21 texts only
        r.x = r.y = 0;
    }
    tvtest::WriteFileBytes(dir.file("in.csv"), FormatContactCsv(records));

    ToolRun r = Tool({"csv2qvt", dir.file("in.csv"), dir.file("b.qvt"), "--tag", "KIV", "--text",
                  "Chambre de Dijon \xC3\xA9t\xC3\xA9", "--number", "77"});
    ASSERT_EQ(r.rc, 0) << r.err;
    QvtHeader header;
    std::vector<ContactBaseRecord> read;
    ASSERT_TRUE(ReadQvtFile(dir.file("b.qvt"), header, read));
    EXPECT_EQ(header.kind, 3);
    EXPECT_STREQ(header.text, "Chambre de Dijon \xE9t\xE9");
    EXPECT_EQ(header.number, 77u);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(contacttest::SameRecord(read[0], records[0]));
    EXPECT_TRUE(contacttest::SameRecord(read[1], records[1]));

    r = Tool({"qvt2csv", dir.file("b.qvt"), dir.file("out.csv")});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("out.csv")), FormatContactCsv(records));

    r = Tool({"info", dir.file("b.qvt")});
    ASSERT_EQ(r.rc, 0);
    EXPECT_NE(r.out.find("tag: KIV"), std::string::npos);
    EXPECT_NE(r.out.find("records: 2"), std::string::npos);
    EXPECT_NE(r.out.find("text: Chambre de Dijon \xC3\xA9t\xC3\xA9"), std::string::npos) << r.out;
}

TEST(QvtTool, ExportHeaderLineIsTheTwentyOneTitles)
{
    const std::string csv = FormatContactCsv({});
    EXPECT_EQ(csv, "SIRET;Nom;Enseigne;Forme juridique;Capital social;Date cr\xE9" "ation;Dirigeant;"
                   "Compl\xE9ment d'adresse;Adresse;BP;CP;Ville;Pays;Tel;Fax;Mobile;E-mail;NAF;Label NAF;"
                   "Effectif;Chiffre d'affaires\r\n");
    // The program's own import reads it as a base with all four required columns.
    std::vector<ContactBaseRecord> records;
    EXPECT_TRUE(ImportContactCsv(csv, records, nullptr));
}

TEST(QvtTool, BadArgumentsAndInputsFailWithAMessage)
{
    tvtest::TempDir dir;
    tvtest::WriteFileBytes(dir.file("nocol.csv"), "Nom;Ville\nA;Dijon\n");
    tvtest::WriteFileBytes(dir.file("header.csv"), "Nom;Adresse;CP;Ville\n");
    tvtest::WriteFileBytes(dir.file("bad.qvt"), std::string("QVT\0XYZ\0", 8));
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* says;
    } cases[] = {
        {{}, 2, "usage"},
        {{"info"}, 2, "usage"},
        {{"csv2qvt", dir.file("nocol.csv"), dir.file("o.qvt")}, 1, "Il manque les colonnes 'Code Postal' et 'Adresse'"},
        {{"csv2qvt", dir.file("header.csv"), dir.file("o.qvt")}, 1, "no record"},
        {{"csv2qvt", dir.file("header.csv"), dir.file("o.qvt"), "--tag", "ABC"}, 2, "bad option"},
        {{"csv2qvt", dir.file("header.csv"), dir.file("o.qvt"), "--number", "x"}, 2, "usage"},
        {{"csv2qvt", dir.file("header.csv"), dir.file("o.qvt"), "--text"}, 2, "needs a value"},
        {{"info", dir.file("bad.qvt")}, 1, "not a readable .qvt file"},
        {{"qvt2csv", dir.file("missing.qvt"), dir.file("o.csv")}, 1, "not a readable .qvt file"},
    };
    for (const Case& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.rc, c.rc) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.qvt")));
}

} // namespace
