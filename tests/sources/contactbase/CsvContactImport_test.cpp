/*
 * Runs contact CSV imports on in-memory bytes and on files, and checks the records and messages
 * each one gives. ImportText wraps ImportContactCsv with a fresh RecordingSink and returns the
 * success flag, the records and every message together, so each test can compare all three. The
 * tests cover the forms spreadsheets save in, how column titles are matched, separators, line
 * ends, quotes, character sets, the 1200-character line limit and the data-line limit. One test
 * also loads the same bytes through CContactBase::Load with a CountingGeocoder, so the base's
 * loading path must give the same companies as the import.
 */
#include "sources/contactbase/CsvContactImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/CsvRows.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/SpreadsheetCsv.h"
#include "tests/support/TestSupport.h"

namespace {

// Everything one import yields. An ok of false with empty records is how refused files show up,
// and messages holds the sink's sentences in the order they were sent.
struct Import {
    bool ok = false;
    std::vector<ContactBaseRecord> records;
    std::vector<std::string> messages;
};

// A new sink for each call keeps one import's messages out of the next. It uses the three-argument
// call, so the columns and data-line limit are whatever that call applies.
Import ImportText(const std::string& bytes)
{
    Import r;
    tvtest::RecordingSink sink;
    r.ok = ImportContactCsv(bytes, r.records, &sink);
    r.messages = sink.messages;
    return r;
}

// The four required titles, in the order name, address, post code, town. Rows built against it put
// their values in that order, and it is 20 characters long, which the line-limit test counts on.
const std::string kHeader = "Nom;Adresse;CP;Ville";

// The UTF-16 bytes of text behind their byte order mark.
std::string Utf16(const std::u16string& text, bool littleEndian)
{
    // The byte order mark comes first: FF FE for little-endian, FE FF for big-endian.
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        // Each 16-bit unit is split into its two bytes. For example U+00E9 has high byte 0x00 and
        // low byte 0xE9, written E9 00 in little-endian. A character beyond the first plane is
        // already two units in the u16string, so it gives four bytes.
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// Companies a user keeps in a spreadsheet: a ";" and quotes in a name, a
// line break in an address, accents, titles written in capitals or as the
// official abbreviation.
const std::vector<std::vector<std::string>> kSpreadsheetCompanies = {
    {"Nom", "Adresse", "CP", "Ville", "T\xC9L\xC9PHONE", "M\xE9l"},
    {"Caf\xE9; Bar du Coin", "31 rue Vandrezanne", "75013", "Paris", "01 45 80 00 00", "cafe@exemple.fr"},
    {"Atelier \"Le Grand\" Bleu", "12 rue de l'\xC9glise", "75009", "Paris", "01 02 03 04 05", "atelier@exemple.fr"},
    {"Soci\xE9t\xE9 G\xE9n\xE9rale", "B\xE2timent A\n29 boulevard Haussmann", "75009", "Paris", "", ""},
    {"Cr\xEAperie \xC7\xE0 et l\xE0", "3 place de la Mairie", "29000", "Quimper", "02 98 00 00 00", ""},
};

// Each form a spreadsheet saves the companies in gives them whole, through
// the import and through the program's loading of a base; the commas of
// Google Sheets are refused in one sentence.
TEST(CsvContactImport, EveryFormSpreadsheetsSaveGivesTheSameCompanies)
{
    // The fields checked for each company. Post code and town are checked separately on the last
    // one only.
    struct Expected {
        const char* name;
        const char* address;
        const char* phone;
        const char* email;
    };
    // The third address shows that the line break inside a quoted spreadsheet cell comes out as
    // one space. The first name shows that a ";" inside quotes stays text.
    const Expected expected[] = {
        {"Caf\xE9; Bar du Coin", "31 rue Vandrezanne", "01 45 80 00 00", "cafe@exemple.fr"},
        {"Atelier \"Le Grand\" Bleu", "12 rue de l'\xC9glise", "01 02 03 04 05", "atelier@exemple.fr"},
        {"Soci\xE9t\xE9 G\xE9n\xE9rale", "B\xE2timent A 29 boulevard Haussmann", "", ""},
        {"Cr\xEAperie \xC7\xE0 et l\xE0", "3 place de la Mairie", "02 98 00 00 00", ""},
    };
    tvtest::TempDir work, data;
    // One geocoder and one data folder serve every form. Only the records and messages are
    // compared, not the geocoder's calls.
    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    // SCOPED_TRACE tags every failure with the form's name, because the same assertions run once
    // per form.
    for (const tvtest::SpreadsheetFormCase& form : tvtest::SpreadsheetForms()) {
        SCOPED_TRACE(form.name);
        // The same bytes go through both routes, the direct import and the base's Load of a .csv
        // path, so a difference between them can only come from those routes.
        const std::string bytes = tvtest::SaveAs(form.form, kSpreadsheetCompanies);
        const Import r = ImportText(bytes);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.messages, std::vector<std::string>{});
        // Four companies. The title row of kSpreadsheetCompanies is the header, not a record.
        ASSERT_EQ(r.records.size(), std::size(expected));
        tvtest::WriteFileBytes(work.file("base.csv"), bytes);
        CContactBase base(data.path());
        tvtest::RecordingLocatingUi ui;
        // Load takes the path of the .csv just written; the RecordingLocatingUi collects anything
        // it reports, and it must report nothing.
        ASSERT_TRUE(base.Load(work.file("base.csv").c_str(), geocoder, ui));
        EXPECT_EQ(ui.sink.messages, std::vector<std::string>{});
        ASSERT_EQ(base.GetCount(), static_cast<int>(std::size(expected)));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const Expected& e = expected[i];
            // The base may hold its records in another order than the file, so each one is found
            // by name. If no name matches, loaded stays null and the ASSERT_NE below stops the
            // test with that name.
            const ContactBaseRecord* loaded = nullptr;
            for (int k = 0; k < base.GetCount(); ++k)
                if (std::string(base.GetRecord(k)->name) == e.name)
                    loaded = base.GetRecord(k);
            // The import's record is taken by index, because the import keeps file order. The
            // base's record is taken by name, and both must carry the same four fields.
            for (const ContactBaseRecord* record : {&r.records[i], loaded}) {
                ASSERT_NE(record, nullptr) << e.name;
                EXPECT_STREQ(record->name, e.name);
                EXPECT_STREQ(record->address, e.address);
                EXPECT_STREQ(record->phone, e.phone);
                EXPECT_STREQ(record->email, e.email);
            }
        }
        EXPECT_STREQ(r.records[3].postCode, "29000");
        EXPECT_STREQ(r.records[3].town, "Quimper");
    }
    // A form whose columns are separated by commas is refused outright with a single sentence
    // naming commas, not with a list of missing columns.
    const Import commas = ImportText(tvtest::SaveAs(tvtest::SpreadsheetForm::kGoogleSheetsCommas, kSpreadsheetCompanies));
    EXPECT_FALSE(commas.ok);
    EXPECT_EQ(commas.messages, std::vector<std::string>{"Ses colonnes ne sont pas s\xE9par\xE9" "es par des "
                                                        "points-virgules mais, semble-t-il, par des virgules"});
}

// Titles are found without regard to case, accents, blanks and punctuation,
// under the names French files give them; the columns the import does not
// know are named in one note.
TEST(CsvContactImport, TitlesAreFoundUnderTheirUsualFrenchNamesAndTheOthersAreNamed)
{
    // Each title with the field it must be read into.
    const struct {
        const char* title;
        int field;
    } cases[] = {
        {"M\xE9l", kFieldEmail},          {"M\xC9L", kFieldEmail},
        {"Courriel", kFieldEmail},         {"Adresse e-mail", kFieldEmail},
        {" e-mail ", kFieldEmail},         {"T\xC9L\xC9PHONE", kFieldPhone},
        {"t\xE9l\xE9phone", kFieldPhone},  {"T\xE9l.", kFieldPhone},
        {"T\xE9l\xE9phone fixe", kFieldPhone}, {"Portable", kFieldMobile},
        {"T\xE9l. portable", kFieldMobile}, {"Code Postal", kFieldPostCode},
        {"CODE_POSTAL", kFieldPostCode},   {"Localit\xE9", kFieldTown},
        {"Soci\xC9T\xC9", kFieldName},     {"Raison sociale ", kFieldName},
    };
    // The base's columns, each with its value; a case's title takes the
    // place of its field's column, or comes after them.
    std::vector<std::pair<int, std::string>> base = {
        {kFieldName, "Nom"}, {kFieldAddress, "Adresse"}, {kFieldPostCode, "CP"}, {kFieldTown, "Ville"}};
    // Values for Nom, Adresse, CP and Ville in that order. A title whose field is none of these
    // gets its own value, "06 07 08", after them.
    const std::vector<std::string> values = {"ACME", "1 rue X", "75001", "Meudon"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::string header, row;
        bool placed = false;
        // The case's title takes the place of the base column with the same field. For example
        // "Code Postal" replaces "CP" and its value is "75001". "Courriel" matches none of the
        // four, so placed stays false and it is appended with "06 07 08".
        for (std::size_t i = 0; i < base.size(); ++i) {
            const bool replaced = base[i].first == c.field;
            placed = placed || replaced;
            header += (replaced ? std::string(c.title) : base[i].second) + ";";
            row += values[i] + ";";
        }
        if (!placed) {
            header += std::string(c.title) + ";";
            row += "06 07 08;";
        }
        // Finds the value by the index of the replaced column, or takes the appended value when no
        // column was replaced.
        const std::string expected = placed ? values[static_cast<std::size_t>(
                                                  std::find_if(base.begin(), base.end(),
                                                               [&](const auto& b) { return b.first == c.field; }) -
                                                  base.begin())]
                                            : "06 07 08";
        // Two more titles that no field takes are added after the header's trailing ";", and the
        // row gives them "04" and "x". They are what the single note must name.
        const Import r = ImportText(header + "Fax perso;Notes\n" + row + "04;x\n");
        // The streamed text is built only on failure, and the first message is shown only when
        // there is one.
        ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0]);
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_STREQ(ContactFieldText(r.records[0], c.field), expected.c_str());
        // Both unknown titles are named in one sentence, in header order and in the plural form.
        EXPECT_EQ(r.messages, std::vector<std::string>{"Colonnes non reconnues, laiss\xE9" "es de c\xF4t\xE9 : "
                                                       "\xAB Fax perso \xBB et \xAB Notes \xBB."});
    }
}

TEST(CsvContactImport, LineEndsAndAMissingFinalLineFeedGiveTheSameRecords)
{
    // LF, CR LF and no final line end must give the same two records.
    const Import lf = ImportText(kHeader + "\nACME;3 rue de la Paix;75002;Paris\nBETA;1 place Vend\xF4me;75001;Paris\n");
    const Import crlf =
        ImportText(kHeader + "\r\nACME;3 rue de la Paix;75002;Paris\r\nBETA;1 place Vend\xF4me;75001;Paris\r\n");
    const Import noFinal = ImportText(kHeader + "\nACME;3 rue de la Paix;75002;Paris\nBETA;1 place Vend\xF4me;75001;Paris");
    for (const Import* r : {&lf, &crlf, &noFinal}) {
        ASSERT_TRUE(r->ok);
        ASSERT_EQ(r->records.size(), 2u);
        EXPECT_STREQ(r->records[0].name, "ACME");
        EXPECT_STREQ(r->records[0].address, "3 rue de la Paix");
        EXPECT_STREQ(r->records[0].postCode, "75002");
        EXPECT_STREQ(r->records[1].address, "1 place Vend\xF4me");
        // With no final line end, the last field still keeps its last character.
        EXPECT_STREQ(r->records[1].town, "Paris"); // the last character kept
        EXPECT_TRUE(r->messages.empty());
    }
}

TEST(CsvContactImport, ColumnsAreFoundByTheirNamesAndTheLastNameOfAColumnWins)
{
    // Name is titled twice ("nom", then "Raison sociale") and phone twice ("Telephone", then
    // "TÉL"). The later column wins, so the name is "Vraie SA", not "Ignored".
    const Import r = ImportText("nom;VILLE;Raison sociale;code postal;Voie;clPays;Telephone;T\xC9L;Portable;e-mail;"
                         "clCivilite;B.P.;Adresse2\n"
                         "Ignored;Meudon;Vraie SA;92190;2 rue Banc;France;0102030405;0999;0611;a@b.fr;SARL;BP 7;"
                         "B\xE2t A\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 1u);
    const ContactBaseRecord& c = r.records[0];
    EXPECT_STREQ(c.name, "Vraie SA");
    EXPECT_STREQ(c.town, "Meudon");
    EXPECT_STREQ(c.postCode, "92190");
    EXPECT_STREQ(c.address, "2 rue Banc");
    EXPECT_STREQ(c.country, "France");
    EXPECT_STREQ(c.phone, "0999"); // "TÉL" in capitals names it too, and comes last
    EXPECT_STREQ(c.mobile, "0611");
    EXPECT_STREQ(c.email, "a@b.fr");
    EXPECT_STREQ(c.legalForm, "SARL");
    EXPECT_STREQ(c.postBox, "BP 7");
    EXPECT_STREQ(c.addressComplement, "B\xE2t A");
    // A CSV row sets neither the SIRET nor a precision level. Both stay at zero.
    EXPECT_EQ(c.siret[0], 0);
    EXPECT_EQ(c.level, 0);
}

TEST(CsvContactImport, MissingRequiredColumnsAreNamedInOrderInOneMessage)
{
    // Each data row has four values even when the header has fewer, so only the header decides
    // what is missing.
    struct Case {
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
        {"Adresse;CP;Ville\nA;B;C;D\n", {"Il manque la colonne 'Nom'"}},
        {"Nom;Adresse;Ville\nA;B;C;D\n", {"Il manque la colonne 'Code Postal'"}},
        {"Nom;CP;Ville\nA;B;C;D\n", {"Il manque la colonne 'Adresse'"}},
        {"Nom;Adresse;CP\nA;B;C;D\n", {"Il manque la colonne 'Ville'"}},
        {"Nom;Ville\nA;B;C;D\n", {"Il manque les colonnes 'Code Postal' et 'Adresse'"}},
        {"Pr\xE9nom;T\xE9l\nA;B;C;D\n",
         {"Il manque les colonnes 'Nom', 'Code Postal', 'Adresse' et 'Ville'",
          "Colonne non reconnue, laiss\xE9" "e de c\xF4t\xE9 : \xAB Pr\xE9nom \xBB."}},
    };
    // Missing titles are named in a fixed order (Nom, Code Postal, Adresse, Ville), not in header
    // order. "Tél" in the last case draws no note, so it is taken as a known title, while "Prénom"
    // is not.
    for (const Case& c : cases) {
        const Import r = ImportText(c.text);
        // A missing required column refuses the whole file: no record is kept.
        EXPECT_FALSE(r.ok) << c.text.substr(0, 40);
        EXPECT_TRUE(r.records.empty()) << c.text.substr(0, 40);
        EXPECT_EQ(r.messages, c.messages) << c.text.substr(0, 40);
    }
}

// A file that is not what the import reads is told for what it is, not as
// missing columns: another separator (named), binary bytes, a first line
// too long to name columns.
TEST(CsvContactImport, AFileOfAnotherFormIsToldWhyInOneMessage)
{
    // 300 titles of at least ten characters each, so the header runs well past 1200 characters
    // before its first line end.
    std::string wide;
    for (int i = 1; i <= 300; ++i)
        wide += "Colonne " + std::to_string(i) + ";";
    // Zero bytes in the first bytes make this no text, whatever the text that follows.
    std::string qvtLike = "QOZ\x01" + std::string(40, '\0') + "Garage Carnot";
    struct Case {
        const char* label;
        std::string text;
        std::string message;
    } cases[] = {
        {"tabs", "Nom\tAdresse\tCP\tVille\r\nACME\t3 rue\t75002\tParis\r\n",
         "Ses colonnes ne sont pas s\xE9par\xE9" "es par des points-virgules mais, semble-t-il, par des tabulations"},
        {"commas", "Nom,Adresse,CP,Ville\nACME,3 rue,75002,Paris\n",
         "Ses colonnes ne sont pas s\xE9par\xE9" "es par des points-virgules mais, semble-t-il, par des virgules"},
        {"bars after a blank line", "\n Nom|Adresse|CP|Ville\nACME|3 rue|75002|Paris\n",
         "Ses colonnes ne sont pas s\xE9par\xE9" "es par des points-virgules mais, semble-t-il, par des barres "
         "verticales"},
        {"one column", "Nom\nACME\n",
         "Sa premi\xE8re ligne ne contient aucun point-virgule : les colonnes d'un fichier CSV y sont "
         "s\xE9par\xE9" "es par des points-virgules"},
        {"a .qvt renamed", qvtLike, "Ce n'est pas un fichier CSV : il ne contient pas du texte"},
        {"control bytes", std::string(200, '\x01') + "Nom;Adresse;CP;Ville\n",
         "Ce n'est pas un fichier CSV : il ne contient pas du texte"},
        {"a 300-column header", wide + "\nA;B;C;D\n",
         "Sa premi\xE8re ligne, qui nomme les colonnes, compte 1200 caract\xE8res ou plus"},
        {"one long line", std::string(5000, 'x') + "\nNom;Adresse;CP;Ville\n",
         "Sa premi\xE8re ligne, qui nomme les colonnes, compte 1200 caract\xE8res ou plus"},
    };
    // Each refusal gives exactly one message, so a file of another form is never also reported as
    // missing columns.
    for (const Case& c : cases) {
        const Import r = ImportText(c.text);
        EXPECT_FALSE(r.ok) << c.label;
        EXPECT_TRUE(r.records.empty()) << c.label;
        EXPECT_EQ(r.messages, std::vector<std::string>{c.message}) << c.label;
    }
    // Tabs and commas inside the values of a file separated by ";" are text.
    const Import semicolons = ImportText(kHeader + "\nA, fils\t& Cie;3 rue;75002;Paris\n");
    ASSERT_EQ(semicolons.records.size(), 1u);
    EXPECT_STREQ(semicolons.records[0].name, "A, fils\t& Cie");
}

// Lines ended by a carriage return alone are lines: each company is one.
TEST(CsvContactImport, CarriageReturnsAloneEndLines)
{
    // Every line, header included, ends with a lone CR.
    std::string text = kHeader + "\r";
    for (int i = 0; i < 20; ++i)
        text += "Soci\xE9t\xE9 " + std::to_string(i) + ";" + std::to_string(i + 1) + " rue X;75001;Paris\r";
    // The CR inside the quoted name is part of the value, not a line end. It becomes a space, like
    // a quoted line feed. The row also has no final line end.
    const Import r = ImportText(text + "\"Deux\rlignes\";1 rue Y;75002;Paris");
    ASSERT_TRUE(r.ok);
    // 20 rows plus the quoted one.
    ASSERT_EQ(r.records.size(), 21u);
    EXPECT_STREQ(r.records[0].name, "Soci\xE9t\xE9 0");
    EXPECT_STREQ(r.records[19].address, "20 rue X");
    EXPECT_STREQ(r.records[19].town, "Paris");
    EXPECT_STREQ(r.records[20].name, "Deux lignes");
    EXPECT_STREQ(r.records[20].town, "Paris");
    EXPECT_TRUE(r.messages.empty());
}

// One table as spreadsheets and editors save it: a "sep=" line before the
// header, line ends of every form and any mix of them.
TEST(CsvContactImport, EveryFormOfOneTableGivesTheSameCompanies)
{
    // The second case writes the BETA row in UTF-8. It must come out as the same single
    // Windows-1252 byte as in the other cases.
    const std::string a = "ACME;3 rue de la Paix;75002;Paris", b = "BETA;1 place Vend\xF4me;75001;Paris";
    struct Case {
        const char* label;
        std::string text;
    } cases[] = {
        {"sep= line, CR LF", "sep=;\r\n" + kHeader + "\r\n" + a + "\r\n" + b + "\r\n"},
        {"sep= line behind a UTF-8 mark", "\xEF\xBB\xBFSEP=;\n" + kHeader + "\n" + a + "\nBETA;1 place Vend\xC3\xB4me;75001;Paris"},
        {"CR LF header, lone CR rows", kHeader + "\r\n" + a + "\r" + b + "\r"},
        {"LF header, CR LF then lone CR", kHeader + "\n" + a + "\r\n" + b + "\r"},
        {"lone CR header, LF rows", kHeader + "\r" + a + "\n" + b + "\n"},
    };
    // Cases mix "sep=" lines, in lower or upper case and behind a UTF-8 mark, with every line-end
    // form and changes of form between lines.
    for (const Case& c : cases) {
        const Import r = ImportText(c.text);
        ASSERT_TRUE(r.ok) << c.label << ": " << (r.messages.empty() ? "" : r.messages[0]);
        ASSERT_EQ(r.records.size(), 2u) << c.label;
        EXPECT_STREQ(r.records[0].name, "ACME") << c.label;
        EXPECT_STREQ(r.records[0].town, "Paris") << c.label;
        EXPECT_STREQ(r.records[1].address, "1 place Vend\xF4me") << c.label;
        EXPECT_STREQ(r.records[1].town, "Paris") << c.label;
        // gtest builds the streamed text only when the expectation fails, that is when messages is
        // not empty, so messages[0] exists whenever it is read.
        EXPECT_TRUE(r.messages.empty()) << c.label << ": " << r.messages[0];
    }
}

// Rows written with another separator than their header are set aside and
// told by their line numbers (counted from the file's first line, a "sep="
// line included), not read as companies of one long name.
TEST(CsvContactImport, RowsWithoutTheHeadersSeparatorAreToldByTheirLines)
{
    const std::string rows = "Agence Dubois 000012,9b Rue Roquette,75011,Paris\nACME;3 rue;75002;Paris\n"
                             "Agence Dubois 000013,2 rue Bleue,75009,Paris\n";
    struct Case {
        const char* label;
        std::string text;
        std::string message;
    } cases[] = {
        {"commas under a ; header", kHeader + "\n" + rows,
         "Aucun point-virgule entre les colonnes : 2 lignes du fichier mises de c\xF4t\xE9 (lignes 2 et 4)."},
        {"after a sep= line, CR LF", "sep=;\r\n" + kHeader + "\r\n" + rows,
         "Aucun point-virgule entre les colonnes : 2 lignes du fichier mises de c\xF4t\xE9 (lignes 3 et 5)."},
    };
    // The set-aside rows still let the import succeed, and they keep only ACME.
    for (const Case& c : cases) {
        const Import r = ImportText(c.text);
        ASSERT_TRUE(r.ok) << c.label;
        ASSERT_EQ(r.records.size(), 1u) << c.label;
        EXPECT_STREQ(r.records[0].name, "ACME") << c.label;
        EXPECT_EQ(r.messages, std::vector<std::string>{c.message}) << c.label;
    }
    // A "sep=" line naming another separator is told as such.
    const Import commas = ImportText("sep=,\nNom,Adresse,CP,Ville\nACME,3 rue,75002,Paris\n");
    EXPECT_FALSE(commas.ok);
    EXPECT_EQ(commas.messages, std::vector<std::string>{"Ses colonnes ne sont pas s\xE9par\xE9" "es par des "
                                                        "points-virgules mais, semble-t-il, par des virgules"});
}

// A spreadsheet keeps the blanks around a title (" Adresse" of older
// exports of the contact base): the names are found without them.
TEST(CsvContactImport, HeaderNamesAreMatchedWithoutTheBlanksAroundThem)
{
    // Blanks and tabs around titles are ignored, and "Pays" fills the country.
    const Import r = ImportText("Nom ; Adresse;\tCP\t;  Ville  ;Pays\r\nACME;3 rue de la Paix;75002;Paris;France\r\n");
    ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0]);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_STREQ(r.records[0].name, "ACME");
    EXPECT_STREQ(r.records[0].address, "3 rue de la Paix");
    EXPECT_STREQ(r.records[0].postCode, "75002");
    EXPECT_STREQ(r.records[0].town, "Paris");
    EXPECT_STREQ(r.records[0].country, "France");
    // Titles are matched as whole words. "Nomination" is not "Nom", so the name column is missing
    // and the import fails.
    EXPECT_FALSE(ImportText("Nomination;Adresse;CP;Ville\nA;B;C;D\n").ok) << "another word is another name";
}

// Columns titled as the contact base's export titles them lose the marks
// that export adds; columns of other files keep their values as they stand.
TEST(CsvContactImport, ColumnsOfTheBaseExportAreReadBackWithoutItsMarks)
{
    const Import r = ImportText("Nom;Adresse;CP;Ville;Tel;E-mail\r\n"
                                "'=1+1;'-3 rue X;_75002;'@Paris;_01 02;__a@b.fr\r\n"
                                "''=2;'rue Y;_;Lyon;;_\r\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 2u);
    // In the second row "''=2" keeps one quote and "'rue Y" keeps its quote. A lone "_" in CP and
    // E-mail empties the field.
    EXPECT_STREQ(r.records[0].name, "=1+1");
    EXPECT_STREQ(r.records[0].address, "-3 rue X");
    EXPECT_STREQ(r.records[0].postCode, "75002");
    EXPECT_STREQ(r.records[0].town, "@Paris");
    EXPECT_STREQ(r.records[0].phone, "01 02");
    EXPECT_STREQ(r.records[0].email, "_a@b.fr") << "one mark only";
    EXPECT_STREQ(r.records[1].name, "'=2") << "a quote of the text's own, before a formula start";
    EXPECT_STREQ(r.records[1].address, "'rue Y") << "no formula start: the quote is the text's";
    EXPECT_STREQ(r.records[1].postCode, "");
    EXPECT_STREQ(r.records[1].email, "");

    // "Code postal" and "TEL" are not the export's titles, so their underscores stay. The quote
    // before "=" is still removed under Nom, and the quote before " =Paris" under Ville, leaving
    // the blank.
    const Import other = ImportText("Nom;Adresse;Code postal;Ville;TEL\r\n'=A;'1 rue;_75003;' =Paris;_01\r\n");
    ASSERT_EQ(other.records.size(), 1u);
    EXPECT_STREQ(other.records[0].postCode, "_75003") << "not the export's title";
    EXPECT_STREQ(other.records[0].phone, "_01") << "the export writes Tel";
    EXPECT_STREQ(other.records[0].name, "=A") << "the formula guard of any file written for spreadsheets";
    EXPECT_STREQ(other.records[0].town, " =Paris");
    EXPECT_STREQ(other.records[0].address, "'1 rue") << "no formula start: the quote is the text's";
}

TEST(CsvContactImport, HeaderOnlyAndLongValues)
{
    // A header with no data line succeeds with no record.
    const Import headerOnly = ImportText(kHeader + "\r\n");
    EXPECT_TRUE(headerOnly.ok);
    EXPECT_TRUE(headerOnly.records.empty());

    // Values longer than a field are cut: 90 and 80 characters keep their first 63. The row has no
    // town value, so town stays empty.
    const Import longValue = ImportText(kHeader + "\n" + std::string(90, 'N') + ";" + std::string(80, 'A') + ";75001\n");
    ASSERT_EQ(longValue.records.size(), 1u);
    EXPECT_EQ(std::string(longValue.records[0].name), std::string(63, 'N'));
    EXPECT_EQ(std::string(longValue.records[0].address), std::string(63, 'A'));
    EXPECT_STREQ(longValue.records[0].postCode, "75001");
    EXPECT_EQ(longValue.records[0].town[0], 0); // a field the line lacks is empty

    // Empty input is refused.
    EXPECT_FALSE(ImportText("").ok);
}

// A row with no field is no company: blank lines and the empty rows a
// spreadsheet writes as separators only are no records, wherever they are.
TEST(CsvContactImport, BlankRowsAreNoCompanies)
{
    const struct {
        const char* name;
        std::string blank;
    } cases[] = {
        {"empty line", "\n"},
        {"CR LF", "\r\n"},
        {"separators only", ";;;\r\n"},
        {"blanks and separators", " ; \t;  ;\n"},
        {"empty quoted fields", "\"\";\"\";\"\"\n"},
        {"quoted blanks", "\"  \";\n"},
    };
    for (const auto& c : cases) {
        // The blank form is placed before the header, after it, twice between rows and at the end.
        // Only A and B may come out.
        const Import r = ImportText(c.blank + kHeader + "\n" + c.blank + "A;1 rue X;75001;Paris\n" + c.blank + c.blank +
                                    "B;2 rue Y;75002;Paris\n" + c.blank);
        ASSERT_TRUE(r.ok) << c.name;
        ASSERT_EQ(r.records.size(), 2u) << c.name;
        EXPECT_STREQ(r.records[0].name, "A") << c.name;
        EXPECT_STREQ(r.records[1].name, "B") << c.name;
        EXPECT_TRUE(r.messages.empty()) << c.name;
    }
    // A row that holds only a name, or only a town, is still a company.
    const Import partial = ImportText(kHeader + "\nSeul;;;\n;;;Paris\n");
    ASSERT_EQ(partial.records.size(), 2u);
    EXPECT_STREQ(partial.records[1].town, "Paris");

    // A header and a megabyte of line feeds: no record, and no memory asked
    // for them (the speed is ContactBase_bench's BM_ImportBlankLines).
    const Import feeds = ImportText(kHeader + "\n" + std::string(1200000, '\n'));
    EXPECT_TRUE(feeds.ok);
    EXPECT_TRUE(feeds.records.empty());
    EXPECT_LE(feeds.records.capacity(), 1u);
    EXPECT_TRUE(feeds.messages.empty());
}

// A quote that does not close loses only the line it opens on: the rows
// after it are read, and the line is named in one message with the count.
TEST(CsvContactImport, AnUnclosedQuoteSetsItsLineAsideAndTheNextRowsAreKept)
{
    // Two good rows that follow the bad line in each case and must be read.
    const std::string rows = "A;1 rue X;75001;Paris\nB;2 rue Y;75002;Paris\n";
    // Sixty rows of more than 1200 characters in all, then a row whose
    // field ends with a quote of its text.
    std::string sixty;
    std::vector<std::string> sixtyNames;
    // Each row has more than twenty characters, so sixty of them pass 1200 characters in all
    // before the quote in E's row.
    for (int i = 0; i < 60; ++i) {
        sixtyNames.push_back("R" + std::to_string(i));
        sixty += sixtyNames.back() + ";1 rue X;75001;Paris\n";
    }
    sixtyNames.push_back("E");
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> names;
        std::string message;
    } cases[] = {
        {"open to the end of the file",
         kHeader + "\n\"Unclosed;75001;1 rue de Rivoli;Paris\n" + rows, {"A", "B"},
         "Guillemet non ferm\xE9 : 1 ligne du fichier mise de c\xF4t\xE9 (ligne 2)."},
        {"closed by a quote inside a later row's field",
         kHeader + "\n\"Unclosed;75001;1 rue;Paris\nC;3 rue \"bis\";75003;Paris\n" + rows, {"C", "A", "B"},
         "Guillemet non ferm\xE9 : 1 ligne du fichier mise de c\xF4t\xE9 (ligne 2)."},
        {"closed only past the line limit, where a later field ends",
         kHeader + "\n\"Unclosed;1 rue;75001;Paris\n" + sixty + "E;12 rue\";75001;Paris\n", sixtyNames,
         "Guillemet non ferm\xE9 : 1 ligne du fichier mise de c\xF4t\xE9 (ligne 2)."},
        {"in the last line", kHeader + "\n" + rows + "D;\"4 rue;75004;Paris", {"A", "B"},
         "Guillemet non ferm\xE9 : 1 ligne du fichier mise de c\xF4t\xE9 (ligne 4)."},
        {"three lines",
         kHeader + "\n\"U1;1\n" + rows + "\"U2;2\nC;3 rue;75003;Paris\n\"U3;3\n", {"A", "B", "C"},
         "Guillemet non ferm\xE9 : 3 lignes du fichier mises de c\xF4t\xE9 (lignes 2, 5 et 7)."},
    };
    // Each case succeeds, keeps the named rows in file order and gives one message with the count
    // and line numbers of the lines set aside.
    for (const auto& c : cases) {
        const Import r = ImportText(c.text);
        ASSERT_TRUE(r.ok) << c.name;
        std::vector<std::string> names;
        for (const ContactBaseRecord& record : r.records)
            names.push_back(record.name);
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(r.messages, std::vector<std::string>{c.message}) << c.name;
    }
    // A quoted field over several lines that closes where a field ends is
    // one value, as before.
    const Import multiLine = ImportText(kHeader + "\n\"Deux\nlignes\";1 rue;75001;Paris\n" + rows);
    ASSERT_EQ(multiLine.records.size(), 3u);
    EXPECT_STREQ(multiLine.records[0].name, "Deux lignes");
    EXPECT_TRUE(multiLine.messages.empty());

    // Many: the count, the first ten lines named.
    std::string many = kHeader + "\n";
    for (int i = 0; i < 1500; ++i)
        many += "\"Unclosed " + std::to_string(i) + ";1 rue;75001;Paris\n";
    const Import r = ImportText(many + rows);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.messages, std::vector<std::string>{"Guillemet non ferm\xE9 : 1 500 lignes du fichier mises de "
                                                   "c\xF4t\xE9 (lignes 2, 3, 4, 5, 6, 7, 8, 9, 10, 11...)."});
}

TEST(CsvContactImport, QuotedFieldsHoldSeparatorsQuotesAndLineBreaks)
{
    // Quoted titles are matched like bare ones, a doubled quote gives one quote, and "" is an
    // empty address.
    const Import r = ImportText("\"Nom\";\"Adresse\";\"CP\";\"Ville\"\r\n"
                         "\"Dupont; Fils\";\"12 \"\"bis\"\" rue\";\"75001\";\"Paris\"\r\n"
                         "\"Deux\nlignes\";\"\";75002;Paris\r\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_STREQ(r.records[0].name, "Dupont; Fils");
    EXPECT_STREQ(r.records[0].address, "12 \"bis\" rue");
    EXPECT_STREQ(r.records[0].town, "Paris");
    EXPECT_STREQ(r.records[1].name, "Deux lignes");
    EXPECT_STREQ(r.records[1].postCode, "75002");
}

TEST(CsvContactImport, UnicodeFilesAreTranscodedToWindows1252)
{
    // Each case encodes the same text. A character Windows-1252 lacks becomes "?", and the emoji,
    // a pair of UTF-16 units, gives one "?", like the check mark of the other cases.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"with BOM", "\xEF\xBB\xBF" + kHeader + "\nSoci\xC3\xA9t\xC3\xA9 \xE2\x82\xAC;1 rue \xC5\x93uf \xE2\x9C\x93;75001;"
                                                "\xC3\x89vry\n"},
        {"without BOM", kHeader + "\nSoci\xC3\xA9t\xC3\xA9 \xE2\x82\xAC;1 rue \xC5\x93uf \xE2\x9C\x93;75001;\xC3\x89vry\n"},
        // As a spreadsheet's "Unicode text" saves it; a character beyond
        // the first plane is a pair of units.
        {"UTF-16 LE", Utf16(u"Nom;Adresse;CP;Ville\r\nSoci\u00E9t\u00E9 \u20AC;1 rue \u0153uf \U0001F600;75001;\u00C9vry\r\n",
                            true)},
        {"UTF-16 BE", Utf16(u"Nom;Adresse;CP;Ville\r\nSoci\u00E9t\u00E9 \u20AC;1 rue \u0153uf \u2713;75001;\u00C9vry\r\n",
                            false)},
    };
    for (const Case& c : cases) {
        const Import r = ImportText(c.bytes);
        ASSERT_TRUE(r.ok) << c.name;
        ASSERT_EQ(r.records.size(), 1u) << c.name;
        // In Windows-1252 the euro sign is byte 0x80 and œ is byte 0x9C.
        EXPECT_STREQ(r.records[0].name, "Soci\xE9t\xE9 \x80") << c.name;
        EXPECT_STREQ(r.records[0].address, "1 rue \x9C" "uf ?") << c.name; // no check mark in Windows-1252
        EXPECT_STREQ(r.records[0].town, "\xC9vry") << c.name;
    }
    // Windows-1252 bytes that are not UTF-8 are taken as they stand.
    const Import ansi = ImportText(kHeader + "\nSoci\xE9t\xE9;1 rue;75001;\xC9vry\n");
    ASSERT_EQ(ansi.records.size(), 1u);
    EXPECT_STREQ(ansi.records[0].name, "Soci\xE9t\xE9");
    EXPECT_STREQ(ansi.records[0].town, "\xC9vry");
}

TEST(CsvContactImport, ALineOf1200CharactersEndsTheImportWithAMessageNamingIt)
{
    const std::string okLine = "A;1 rue X;75001;Paris\n";
    const std::string longest = "B;" + std::string(1199 - 2, 'x') + "\n"; // 1199 characters: kept
    const std::string tooLong = "C;" + std::string(1200 - 2, 'x') + "\n";
    // The last okLine is not imported: the import stops at the long line but still succeeds,
    // keeping A and B.
    const Import r = ImportText(kHeader + "\n" + okLine + longest + tooLong + okLine);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_STREQ(r.records[1].name, "B");
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("La ligne 4 "), std::string::npos) << r.messages[0];

    // The line end is no character of the line, whatever its form.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        // 1199 characters with each line-end form. None of them counts toward the limit.
        const std::string line1199 = "C;" + std::string(1197, 'x');
        const Import atLimit = ImportText(kHeader + end + line1199 + end + "D;1 rue;75001;Paris" + end);
        EXPECT_EQ(atLimit.records.size(), 2u) << "line end of " << std::strlen(end);
        EXPECT_TRUE(atLimit.messages.empty()) << "line end of " << std::strlen(end);
        // kHeader is 20 characters, so with ";" and 1178 x's the header is exactly 1199 characters
        // and is accepted.
        const Import header1199 = ImportText(kHeader + ";" + std::string(1199 - kHeader.size() - 1, 'x') + end +
                                             "D;1 rue;75001;Paris" + end);
        EXPECT_EQ(header1199.records.size(), 1u) << "line end of " << std::strlen(end);
        // Only its long title, unknown, is named (cut short).
        EXPECT_EQ(header1199.messages, std::vector<std::string>{"Colonne non reconnue, laiss\xE9" "e de c\xF4t\xE9 : "
                                                                "\xAB " + std::string(40, 'x') + "... \xBB."})
            << "line end of " << std::strlen(end);
    }
    // A quote within one long line: the line is too long, not the quote.
    const Import quotedLong = ImportText(kHeader + "\nA;\"" + std::string(1300, 'x') + "\";75001\nB;1 rue;75001;Paris\n");
    EXPECT_TRUE(quotedLong.records.empty());
    ASSERT_EQ(quotedLong.messages.size(), 1u);
    EXPECT_EQ(quotedLong.messages[0].find("La ligne 2 "), 0u) << quotedLong.messages[0];
}

// Several things left out are told in one message, one sentence each.
TEST(CsvContactImport, WhatTheRowsLeftOutIsToldInOneMessage)
{
    tvtest::RecordingSink sink;
    std::vector<ContactBaseRecord> records;
    const std::string text = kHeader + "\n\"U;1\nA;1 rue;75001;Paris\nB;2 rue;75002;Paris\nC;" +
                             std::string(1300, 'x') + "\n";
    // A data-line limit of 1 keeps A only. B passes the limit, and no sentence about C's
    // 1300-character line appears.
    EXPECT_TRUE(ImportContactCsv(text, records, &sink, ContactCsvColumns(), 1));
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(sink.messages.size(), 1u);
    // The two sentences are joined by a line feed into one message, the unclosed quote first.
    EXPECT_EQ(sink.messages[0], "Guillemet non ferm\xE9 : 1 ligne du fichier mise de c\xF4t\xE9 (ligne 2).\n"
                                "Le fichier compte plus de 1 lignes de donn\xE9" "es : seules les 1 premi\xE8res "
                                "sont import\xE9" "es.");
}

TEST(CsvContactImport, DataLinesBeyondTheLimitAreLeftOutWithAMessage)
{
    // 2000 rows named A0 to A1999. The limit is 2000, so Z is the first line left out.
    std::string rows;
    for (int i = 0; i < 2000; ++i)
        rows += "A" + std::to_string(i) + ";1 rue;75001;Paris\n";
    tvtest::RecordingSink sink;
    std::vector<ContactBaseRecord> records;
    EXPECT_TRUE(ImportContactCsv(kHeader + "\n" + rows + "Z;1 rue;75001;Paris\n", records, &sink, ContactCsvColumns(),
                                 2000));
    EXPECT_EQ(records.size(), 2000u);
    EXPECT_STREQ(records.back().name, "A1999");
    ASSERT_EQ(sink.messages.size(), 1u);
    // "2 000" is written with a space between thousands, like the quote count.
    EXPECT_EQ(sink.messages[0], "Le fichier compte plus de 2 000 lignes de donn\xE9" "es : seules les 2 000 "
                                "premi\xE8res sont import\xE9" "es.");
    sink.messages.clear();
    // The same vector is passed again and still holds 2000 records afterwards, so a call replaces
    // its contents rather than adding to them. Blank lines past the limit draw no message.
    EXPECT_TRUE(ImportContactCsv(kHeader + "\n" + rows + "\n\n", records, &sink, ContactCsvColumns(), 2000));
    EXPECT_EQ(records.size(), 2000u);
    EXPECT_TRUE(sink.messages.empty()) << "blank rows are no data lines";
}

TEST(CsvRows, Utf8ValidityCheck)
{
    // Valid one-, two-, three- and four-byte sequences, followed by each kind of invalid sequence
    // that must be refused.
    EXPECT_TRUE(IsValidUtf8("abc \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("\xE9t\xE9"));          // Windows-1252
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));           // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));       // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));           // cut
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // beyond U+10FFFF
}

// 8-bit files are told from their bytes: Mac Roman whose accented letters
// Windows-1252 reads as other letters, as undefined bytes or as signs inside
// words ("H™tel"), while the signs of Windows-1252 French texts keep it.
TEST(CsvCharset, EightBitFilesAreReadInTheCharacterSetThatGivesFrench)
{
    // Each case gives the charset detection must report and the Windows-1252 text the conversion
    // must give. For a charset it cannot tell, the bytes are kept unchanged.
    const struct {
        const char* name;
        std::string bytes;
        CsvCharset charset;
        std::string cp1252; // the text read, Windows-1252
    } cases[] = {
        {"Mac Roman, é read as Ž", "Soci\x8Et\x8E G\x8En\x8Erale", CsvCharset::kMacRoman,
         "Soci\xE9t\xE9 G\xE9n\xE9rale"},
        {"Mac Roman, ç è ê ù undefined in Windows-1252", "Gar\x8Don;P\x8Fre;For\x90t;o\x9D", CsvCharset::kMacRoman,
         "Gar\xE7on;P\xE8re;For\xEAt;o\xF9"},
        {"Mac Roman, only ô (H™tel)", "1 place de l'H\x99tel de Ville;75004;Paris\r4 rue du Rh\x99ne;75004;Paris\r",
         CsvCharset::kMacRoman, "1 place de l'H\xF4tel de Ville;75004;Paris\r4 rue du Rh\xF4ne;75004;Paris\r"},
        {"Mac Roman, only î ï ë", "Ma\x94tre;Mo\x95se;No\x91l", CsvCharset::kMacRoman,
         "Ma\xEEtre;Mo\xEFse;No\xEBl"},
        {"Mac Roman, only Ç in capitals", "FRAN\x82" "AIS;GAR\x82ON", CsvCharset::kMacRoman,
         "FRAN\xC7" "AIS;GAR\xC7ON"},
        {"Windows-1252 accents", "Soci\xE9t\xE9 G\xE9n\xE9rale;H\xF4tel", CsvCharset::kWindows1252,
         "Soci\xE9t\xE9 G\xE9n\xE9rale;H\xF4tel"},
        {"Windows-1252 apostrophe inside words", "l\x92H\xF4tel;aujourd\x92hui;l\x92" "abbaye", CsvCharset::kWindows1252,
         "l\x92H\xF4tel;aujourd\x92hui;l\x92" "abbaye"},
        {"Windows-1252 ligatures and dash", "c\x9Cur;C\x8CUR;Saint\x96" "Denis;Marque\x99 d\xE9pos\xE9" "e",
         CsvCharset::kWindows1252, "c\x9Cur;C\x8CUR;Saint\x96" "Denis;Marque\x99 d\xE9pos\xE9" "e"},
        {"Windows-1252 signs beside words", "\x93Le Grand\x94 Bleu;Marque\x99;\x80" "100;etc\x85",
         CsvCharset::kWindows1252, "\x93Le Grand\x94 Bleu;Marque\x99;\x80" "100;etc\x85"},
        {"DOS code page 850", "Ren\x82;1 rue de l'\x90lys\x82" "e;75008", CsvCharset::kUnknown,
         "Ren\x82;1 rue de l'\x90lys\x82" "e;75008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Detection and conversion are checked separately, so a correct guess with a wrong
        // conversion table still fails.
        EXPECT_EQ(DetectCsvCharset(c.bytes), c.charset);
        EXPECT_EQ(CsvTextToCp1252(c.bytes), c.cp1252);
    }
}

TEST(CsvContactImport, FileReadingRefusesMissingAndEmptyFilesSilently)
{
    // A missing file, an empty file and a folder all return false without writing to the sink. The
    // same records vector then receives the one good file's single record.
    tvtest::TempDir dir;
    tvtest::RecordingSink sink;
    std::vector<ContactBaseRecord> records;
    EXPECT_FALSE(ImportContactCsvFile(dir.file("none.csv"), records, &sink));
    tvtest::WriteFileBytes(dir.file("empty.csv"), "");
    EXPECT_FALSE(ImportContactCsvFile(dir.file("empty.csv"), records, &sink));
    EXPECT_FALSE(ImportContactCsvFile(dir.str(), records, &sink));
    EXPECT_TRUE(sink.messages.empty());
    tvtest::WriteFileBytes(dir.file("one.csv"), kHeader + "\nA;1 rue X;75001;Paris\n");
    EXPECT_TRUE(ImportContactCsvFile(dir.file("one.csv"), records, &sink));
    EXPECT_EQ(records.size(), 1u);
}

// Another program's file under a .csv name is refused on its first bytes:
// the rest (here a terabyte of holes, as a disk image leaves) is never read.
TEST(CsvContactImport, AFileWhoseFirstBytesAreNoTextIsRefusedUnread)
{
    tvtest::TempDir dir;
    const std::string huge = dir.file("image.csv");
    tvtest::WriteFileBytes(huge, "");
    // The file is grown to 2^40 bytes. The added bytes read as zeros, which the first bytes are
    // enough to refuse as no text.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 40);
    const std::string utf16 = dir.file("unicode.csv");
    tvtest::WriteFileBytes(utf16, Utf16(u"Nom;Adresse;CP;Ville\r\nACME;3 rue;75002;Paris\r\n", true));
    struct Case {
        const char* label;
        std::string path;
        BaseFileProblem::Kind kind;
        std::size_t records;
    } cases[] = {
        {"zeros", huge, BaseFileProblem::kNotText, 0},
        {"UTF-16", utf16, BaseFileProblem::kNone, 1},
        {"a folder", dir.str(), BaseFileProblem::kFolder, 0},
    };
    // The call returns true only when problem.kind is kNone. A refused file or folder leaves no
    // record, and the UTF-16 file gives its one company.
    for (const Case& c : cases) {
        std::vector<ContactBaseRecord> records;
        BaseFileProblem problem;
        tvtest::RecordingSink sink;
        EXPECT_EQ(ReadContactCsvFile(c.path, records, &sink, problem), c.kind == BaseFileProblem::kNone) << c.label;
        EXPECT_EQ(problem.kind, c.kind) << c.label;
        EXPECT_EQ(records.size(), c.records) << c.label;
    }
}

} // namespace
