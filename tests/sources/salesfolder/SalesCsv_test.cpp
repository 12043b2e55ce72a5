// The CSV set readers: headers, the exact messages with their line and
// column, dates, amounts, currencies, label tables, extra columns, and what
// a table keeps after an error.
#include "sources/salesfolder/SalesFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "sources/salesfolder/SalesCsvText.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/SpreadsheetCsv.h"
#include "tests/support/TestSupport.h"

namespace {

using salestest::Code;
namespace sheet = salestest::sheet;
using Messages = std::vector<std::string>;

// The title file every set gets by default: the TITRE header over one company row, lines ended by
// CR LF. Passing an empty title instead leaves Titre.csv out, which is how the missing-title case
// is made.
const std::string kTitle = "TITRE\r\nSoci\xE9t\xE9 d'essai\r\n";
// The five columns the client reader requires, in the order its missing-column summary names them.
// The two codes A1 and B2 are the ones sale and action rows below may refer to; any other code,
// such as ZZ, is an unknown client.
const std::string kClients = "CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\n"
                             "A1;Alpha;Dijon;FRANCE;21000\r\n"
                             "B2;Beta;Dijon;FRANCE;21000\r\n";

// A sales file holding only its header, so the set opens with no sales and no message. An empty
// text would leave the file out and be reported as missing.
const std::string kNoSales = "DATE;MONTANT;CODECLIENT\r\n";
// The actions counterpart of kNoSales: a header and no rows, so no action is read and nothing is
// said.
const std::string kNoActions = "DATE;CODECLIENT;CODEACTION\r\n";

// A CSV set in a temporary folder, opened with a recording seam and no
// geocoder (every client then counts as of an unknown country). An empty
// text leaves its file out.
struct CsvSet {
    // Each set has its own temporary folder, so the cases of a loop never see each other's files.
    tvtest::TempDir dir;
    // Holds every message the folder sends through its services. Tests that reopen the folder
    // clear ui.sink.messages first, so only the second open is compared.
    tvtest::RecordingLocatingUi ui;
    // Built before the constructor body runs, so SetServices below always precedes the first Open.
    CSalesFolder folder;
    // Result of the constructor's Open. Some tests overwrite it with the result of a later reopen.
    bool opened = false;

    // With the defaults, sales and actions hold only their headers and the standard title is
    // written. Passing an empty sales, actions or title text leaves that file out.
    explicit CsvSet(const std::string& clients, const std::string& sales = kNoSales,
                    const std::string& actions = kNoActions, const std::string& title = kTitle)
    {
        // Only the message seam is set. The geocoder stays unset, which the locating-pass test at
        // the end relies on to make every client one of an unknown country.
        SalesFolderServices services;
        services.ui = &ui;
        folder.SetServices(services);
        // Titre.csv is written only for a non-empty title.
        if (!title.empty())
            tvtest::WriteFileBytes(dir.file("Titre.csv"), title);
        // Client.csv is always written, even from an empty text, which gives an empty file and not
        // a missing one. Tests that need it missing remove it afterwards.
        tvtest::WriteFileBytes(dir.file("Client.csv"), clients);
        if (!sales.empty())
            tvtest::WriteFileBytes(dir.file("Vente.csv"), sales);
        if (!actions.empty())
            tvtest::WriteFileBytes(dir.file("Action.csv"), actions);
        // Filled by Open but never checked by these tests.
        bool aborted = false;
        // Open is given the path of Client.csv here, while other tests give the path of Titre.csv.
        // Either way the same set of four files is read.
        opened = folder.Open(dir.file("Client.csv").c_str(), "", aborted);
    }
    // Returns the live message list, so after a reopen it holds both opens' messages unless they
    // were cleared.
    const Messages& said() const { return ui.sink.messages; }
};

std::string ClientMessage(int line, const char* column, const char* what)
{
    return std::string("Fichier Client.csv (ligne ") + std::to_string(line) + ", colonne " + column + "): " + what;
}

TEST(SalesCsvText, ColumnLettersGoOnPastZ)
{
    // The zero-based index is written in spreadsheet letters, counted without a zero digit. 25 is
    // the last single letter, Z. 26 starts the two-letter run at AA, and 701 = 26 + 26·26 − 1 ends
    // it at ZZ, so 702 is AAA.
    EXPECT_EQ(ColumnLetters(0), "A");
    EXPECT_EQ(ColumnLetters(25), "Z");
    EXPECT_EQ(ColumnLetters(26), "AA");
    EXPECT_EQ(ColumnLetters(27), "AB");
    EXPECT_EQ(ColumnLetters(51), "AZ");
    EXPECT_EQ(ColumnLetters(52), "BA");
    EXPECT_EQ(ColumnLetters(701), "ZZ");
    EXPECT_EQ(ColumnLetters(702), "AAA");
}

TEST(SalesCsvText, DatesAreLocalNoonOfTheDay)
{
    // Every valid date, whatever follows it on the line, is expected to read as local noon of its
    // day, as salestest::Noon computes it.
    const int32_t march5 = salestest::Noon(2007, 3, 5);
    struct Case {
        const char* text;
        bool valid;
        int32_t time;
    } cases[] = {
        {"5/3/07", true, march5},
        {"05-03-2007", true, march5},
        {"05.03.2007", true, march5},
        {" 5/ 3/2007", true, march5},
        {"30/04/2009", true, salestest::Noon(2009, 4, 30)},
        {"29/02/2008", true, salestest::Noon(2008, 2, 29)}, // leap year
        {"29/02/2000", true, salestest::Noon(2000, 2, 29)}, // leap century
        {"31/04/2009", false, 0},                           // April has 30 days
        {"31/02/2009", false, 0},
        {"29/02/2009", false, 0},
        {"01/01/1971", true, salestest::Noon(1971, 1, 1)},
        {"31/12/2037", true, salestest::Noon(2037, 12, 31)},
        {"15/07/2009", true, salestest::Noon(2009, 7, 15)}, // summer time: still noon
        {"01/01/2038", false, 0},
        {"31/12/1970", false, 0},
        {"32/01/2009", false, 0},
        {"00/01/2009", false, 0},
        {"01/13/2009", false, 0},
        {"2009-03-05", false, 0},
        {"5/3", false, 0},
        {"5//3/2007", false, 0},
        {"", false, 0},
        {"le 5 mars", false, 0},
        {"99999999999999999999/1/2000", false, 0},
        {"01/02/2009abc", false, 0},
        {"01/02/2009 12", false, 0},
        {"01/02/2009 24:00", false, 0},
        {"01/02/2009 10:30 h", false, 0},
        {"01/02/2009 ", true, salestest::Noon(2009, 2, 1)},
        {"01/02/2009 00:00:00", true, salestest::Noon(2009, 2, 1)}, // a date-and-time cell
        {"01/02/2009 9:30", true, salestest::Noon(2009, 2, 1)},
    };
    // Each text is checked for whether it parses; the time is compared only when it does.
    for (const Case& c : cases) {
        // Starts at zero, but a failed parse is not checked for leaving t untouched.
        int32_t t = 0;
        EXPECT_EQ(ParseSalesDate(c.text, t), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(t, c.time) << c.text;
        }
    }
    // Converts the March date back to local time to show that it is noon in the local zone, not
    // noon UTC. The July case above checks that this still holds in summer time.
    std::tm local{};
    const std::time_t t = march5;
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_hour, 12);
}

// Sums as spreadsheets save formatted cells (the text as the reader has it,
// Windows-1252: the euro sign is 0x80, the no-break space 0xA0).
TEST(SalesCsvText, AmountsInTheFormsSpreadsheetsWrite)
{
    // Each text with whether it must parse and, if so, its value. The failing texts mark where the
    // grouping rules end: a comma before a point, groups not of three, a doubled blank, an unknown
    // currency word, or an overflowing exponent.
    struct Case {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"1234,50", true, 1234.5},
        {"1234.50", true, 1234.5},
        {"-3,5", true, -3.5},
        {"+7", true, 7},
        {"1 234,50", true, 1234.5},
        {"1\xA0" "234,50", true, 1234.5},      // no-break space
        {"12 000", true, 12000},
        {"1 234 567,89", true, 1234567.89},
        {"1.234,50", true, 1234.5},
        {"1.234.567,5", true, 1234567.5},
        {"1.234.567", true, 1234567},          // several points: only groups
        {"1 234.50", true, 1234.5},
        {"1 234,50 \x80", true, 1234.5},       // euro sign
        {"1234,50\x80", true, 1234.5},
        {" 12.25 EUR", true, 12.25},
        {"-1\xA0" "234,50\xA0\x80", true, -1234.5},
        {"99 eur", true, 99},
        {",5", true, 0.5},
        {"12,", true, 12},
        {"1,5E+03", true, 1500},
        {"", true, 0},
        {"   ", true, 0},
        {"\x80", true, 0},
        {"1,234.50", false, 0},                // a comma before a point
        {"1,2,3", false, 0},
        {"1.234,5.0", false, 0},
        {"1 2", false, 0},                     // groups of three only
        {"1234 567", false, 0},
        {"1  234", false, 0},
        {"12 34,5", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"12 Euros", false, 0},
        {"$12", false, 0},
        {"- 12", false, 0},
        {",", false, 0},
        {"-", false, 0},
        {"1e", false, 0},
        {"1e999", false, 0},
        {"\"1 234,50\"", false, 0},
    };
    // value starts at -42, so a text that fails is also shown to leave the output unchanged.
    for (const Case& c : cases) {
        double value = -42;
        EXPECT_EQ(ParseAmount(c.text, value), c.number) << c.text;
        // On success the parsed value is compared within a few ULPs. For example, "1 234 567,89"
        // reads as 1234567.89.
        EXPECT_DOUBLE_EQ(value, c.number ? c.value : -42) << c.text;
    }
}

TEST(SalesCsv, TitleMessages)
{
    struct Case {
        const char* name;
        std::string title;
        const char* message;
    } cases[] = {
        {"missing file", "", "Le fichier Titre.csv est manquant."},
        {"no TITRE column", "NOM\r\nX\r\n", "Fichier Titre.csv : la colonne intitul\xE9" "e \"TITRE\" est manquante."},
        {"empty title", "TITRE\r\n\r\n",
         "Fichier Titre.csv : le nom de la soci\xE9t\xE9 ou de l'organisation n'est pas renseign\xE9."},
        {"header only", "\"TITRE\"",
         "Fichier Titre.csv : le nom de la soci\xE9t\xE9 ou de l'organisation n'est pas renseign\xE9."},
    };
    // Sales and actions are left out, yet each case yields exactly one message. A title error
    // therefore ends the open before the missing sales and actions files are reported.
    for (const Case& c : cases) {
        CsvSet set(kClients, "", "", c.title);
        EXPECT_FALSE(set.opened) << c.name;
        EXPECT_EQ(set.said(), Messages{c.message}) << c.name;
    }
    // Quoted as spreadsheets quote: a ";" inside the title, every cell quoted.
    CsvSet quoted(kClients, "", "", "TITRE;Autre\r\n\"Soci\xE9t\xE9 Essai; Paris\";x\r\n");
    // Here too sales and actions are left out, but the open succeeds, so those two files are
    // optional. Their messages are not compared here.
    ASSERT_TRUE(quoted.opened);
    EXPECT_EQ(quoted.folder.GetTitle(), "Soci\xE9t\xE9 Essai; Paris");
    // Every cell is quoted, and each doubled quote inside a quoted cell reads back as one quote.
    CsvSet quoteAll(kClients, "", "", "\"TITRE\"\n\"Soci\xE9t\xE9 \"\"Essai\"\"\"\n");
    ASSERT_TRUE(quoteAll.opened);
    EXPECT_EQ(quoteAll.folder.GetTitle(), "Soci\xE9t\xE9 \"Essai\"");
}

// A sales or actions file that cannot be read leaves the folder open without
// that table, and says which file and why.
TEST(SalesCsv, AnUnreadableSalesOrActionsFileIsNamedWithItsReason)
{
    // The form of the message for a file that exists but cannot be read. Unlike the missing-file
    // message, it carries the full path (see the expected text built below).
    const std::string unread = " n'a pas pu \xEAtre lu : ";
    struct Case {
        const char* name;
        // Called with the path after the file has been removed, so an empty body gives the missing
        // case.
        std::function<void(const std::string&)> make; // puts the entry at that path
        std::string reason;                           // empty: missing
    } cases[] = {
        {"missing", [](const std::string&) {}, ""},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "c'est un dossier."},
        {"a named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "ce n'est pas un fichier ordinaire."},
        {"a link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "ce n'est pas un fichier ordinaire."},
        {"unreadable",
         [](const std::string& p) {
             // The content is written first and its permissions are removed afterwards, so the
             // file exists with sound rows but cannot be opened.
             tvtest::WriteFileBytes(p, kNoSales);
             ::chmod(p.c_str(), 0);
         },
         "la lecture n'est pas permise."},
    };
    // Every kind of bad entry is tried in place of the sales file and of the actions file in turn.
    for (const char* file : {"Vente.csv", "Action.csv"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + ", " + c.name);
            // A process running as root can read a file with no permissions, so that case would
            // not fail.
            if (std::string(c.name) == "unreadable" && ::geteuid() == 0)
                continue; // root reads it all the same
            // One sale and one action, so the counts checked below show the other table is still
            // read.
            CsvSet set(kClients, "DATE;MONTANT;CODECLIENT\r\n01/02/2009;5;A1\r\n",
                       "DATE;CODECLIENT;CODEACTION\r\n01/02/2009;A1;Appel\r\n");
            // The first open had the whole set. The entry is now swapped and the folder opened
            // again, so a second Open reads the files afresh.
            const std::string path = set.dir.file(file);
            std::filesystem::remove(path);
            c.make(path);
            // Drops any message of the first open, so only the reopen's single message is
            // compared.
            set.ui.sink.messages.clear();
            bool aborted = false;
            // A broken optional file never fails the open.
            EXPECT_TRUE(set.folder.Open(set.dir.file("Client.csv").c_str(), "", aborted));
            // A missing file is named by its bare name; any other failure names the full path
            // followed by the reason.
            const std::string said = c.reason.empty() ? std::string("Le fichier ") + file + " est manquant."
                                                      : "Le fichier " + path + unread + c.reason;
            EXPECT_EQ(set.said(), Messages{said});
            EXPECT_TRUE(set.folder.IsIncomplete());
            const bool sales = std::string(file) == "Vente.csv";
            // The broken table reads as empty, while the other keeps its one row.
            EXPECT_EQ(set.folder.GetSaleCount(), sales ? 0 : 1);
            EXPECT_EQ(set.folder.GetActionCount(), sales ? 1 : 0);
        }
    }
    // Header-only sales and actions files still make a complete folder.
    CsvSet whole(kClients);
    EXPECT_TRUE(whole.opened);
    EXPECT_FALSE(whole.folder.IsIncomplete());
}

TEST(SalesCsv, ATitleOrClientsFileThatIsNoFileSaysSo)
{
    // Client.csv is replaced by a folder. The clients are required, so the reopen fails, and the
    // message gives the full path and says it is a folder.
    CsvSet set(kClients);
    std::filesystem::remove(set.dir.file("Client.csv"));
    std::filesystem::create_directory(set.dir.file("Client.csv"));
    set.ui.sink.messages.clear();
    bool aborted = false;
    EXPECT_FALSE(set.folder.Open(set.dir.file("Titre.csv").c_str(), "", aborted));
    EXPECT_EQ(set.said(), Messages{"Le fichier " + set.dir.file("Client.csv") + " n'a pas pu \xEAtre lu : c'est un dossier."});
}

TEST(SalesCsv, MissingRequiredColumnsAreNamedInOrder)
{
    // After the message for the missing column, this summary lists all five required titles in a
    // fixed order, whichever one is absent.
    const std::string summary = "Fichier Client.csv : une des colonnes indispensables est manquante (CODECLIENT, "
                                "NOMCLIENT, VILLE, PAYS, CODEPOSTE).";
    // The header lacks both VILLE and CODEPOSTE, yet only VILLE gets its own message. Only the
    // first missing title in the required order is named before the summary.
    CsvSet noTown("CODECLIENT;NOMCLIENT;PAYS\r\nA;B;C\r\n");
    EXPECT_FALSE(noTown.opened);
    EXPECT_EQ(noTown.said(),
              (Messages{"Fichier Client.csv : la colonne intitul\xE9" "e \"VILLE\" est manquante.", summary}));
    // CODECLIENT heads the required order, so its absence is the first message.
    CsvSet noCode("NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\nA;B;C;D\r\n");
    EXPECT_EQ(noCode.said().front(), "Fichier Client.csv : la colonne intitul\xE9" "e \"CODECLIENT\" est manquante.");
    // The client text is empty, and the file is removed just below, so the last message names
    // Client.csv by its bare name as missing.
    CsvSet noFile("", "", "", kTitle);
    std::filesystem::remove(noFile.dir.file("Client.csv"));
    bool aborted = false;
    EXPECT_FALSE(noFile.folder.Open(noFile.dir.file("Titre.csv").c_str(), "", aborted));
    EXPECT_EQ(noFile.said().back(), "Le fichier Client.csv est manquant.");
}

TEST(SalesCsv, SmallLetterHeaderWithAnExtraColumn)
{
    // Titles match in any case. "CA 2008" is the only extra column, because the untitled column is
    // kept neither as an extra nor as a value, and "adresse" fills the address field.
    CsvSet set("codeclient;nomclient;ville;pays;codeposte;CA 2008;;adresse\r\n"
               "A1;Alpha;Dijon;FRANCE;21000;1500;ignored;3 rue X\r\n");
    ASSERT_TRUE(set.opened) << (set.said().empty() ? "" : set.said()[0]);
    ASSERT_EQ(set.folder.GetExtraColumnCount(), 1);
    EXPECT_STREQ(set.folder.GetExtraColumnName(0), "CA 2008");
    // Extra values are read by client record and by the zero-based index among the extra columns.
    EXPECT_STREQ(set.folder.GetExtraValue(*set.folder.GetClient(0), 0), "1500");
    EXPECT_STREQ(set.folder.GetClient(0)->address, "3 rue X");
}

TEST(SalesCsv, ClientValueErrorsNameLineAndColumn)
{
    // Line 2 has no code (skipped, still counted); line 3 lacks name and town:
    // two messages, then the reading stops and the open fails.
    CsvSet set("CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\n"
               ";Sans code;Dijon;FRANCE;21000\r\n"
               "C3;;;FRANCE;21000\r\n"
               "C4;;Dijon;;\r\n");
    EXPECT_FALSE(set.opened);
    EXPECT_EQ(set.said(), (Messages{ClientMessage(3, "B", "le nom du client n'est pas renseign\xE9."),
                                    ClientMessage(3, "C", "la ville n'est pas renseign\xE9" "e.")}));
    CsvSet late("CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\nA;N;V;P;1\r\nB;N;V;;\r\n");
    EXPECT_EQ(late.said(), (Messages{ClientMessage(3, "D", "le pays n'est pas renseign\xE9."),
                                     ClientMessage(3, "E", "le code postal n'est pas renseign\xE9.")}));
}

TEST(SalesCsv, ColumnsPastZGetTwoLetters)
{
    // Thirty leading columns take the letters A to AD. That puts CODECLIENT at AE and NOMCLIENT at
    // AF, where the row leaves the name blank.
    std::string header, row;
    for (int i = 0; i < 30; ++i) {
        header += "X" + std::to_string(i) + ";";
        row += "v;";
    }
    CsvSet set(header + "CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\n" + row + "A1;;Dijon;FRANCE;21000\r\n");
    EXPECT_EQ(set.said(), Messages{ClientMessage(2, "AF", "le nom du client n'est pas renseign\xE9.")});
}

TEST(SalesCsv, ExtraColumnsAreCappedAt1024)
{
    // 1100 titled columns follow the five required ones.
    std::string header = "CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE", row = "A1;Alpha;Dijon;FRANCE;21000";
    for (int i = 0; i < 1100; ++i) {
        header += ";C" + std::to_string(i);
        row += ";" + std::to_string(i);
    }
    CsvSet set(header + "\r\n" + row + "\r\n");
    // Only the first kMaxExtraColumns of them are kept. Index 1023, the last kept, holds C1023,
    // and index 1024 gives a null pointer rather than an empty string.
    ASSERT_TRUE(set.opened);
    ASSERT_EQ(set.folder.GetExtraColumnCount(), kMaxExtraColumns);
    EXPECT_STREQ(set.folder.GetExtraColumnName(1023), "C1023");
    EXPECT_STREQ(set.folder.GetExtraValue(*set.folder.GetClient(0), 1023), "1023");
    EXPECT_EQ(set.folder.GetExtraValue(*set.folder.GetClient(0), 1024), nullptr);
}

TEST(SalesCsv, ShortLinesHoldNoRoomForColumnsTheyLack)
{
    // A wide header over lines that stop early: the columns no line reaches
    // read empty, and the second reaches only the first extra column.
    std::string header = "CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE";
    // A header with 1000 extra columns E0 to E999. A1 fills two of them (7, 8) and B2 fills one
    // (9).
    for (int i = 0; i < 1000; ++i)
        header += ";E" + std::to_string(i);
    CsvSet set(header + "\r\nA1;Alpha;Dijon;FRANCE;21000;7;8\r\nB2;Beta;Dijon;FRANCE;21000;9\r\n");
    ASSERT_TRUE(set.opened);
    ASSERT_EQ(set.folder.GetExtraColumnCount(), 1000);
    const SalesClientRecord& a = *set.folder.FindClientByCode(Code("A1"));
    const SalesClientRecord& b = *set.folder.FindClientByCode(Code("B2"));
    // A column within the header that the line does not reach reads as an empty string. An index
    // past the column count, such as 1000, gives a null pointer.
    EXPECT_STREQ(set.folder.GetExtraValue(a, 1), "8");
    EXPECT_STREQ(set.folder.GetExtraValue(b, 0), "9");
    EXPECT_STREQ(set.folder.GetExtraValue(b, 1), "");
    EXPECT_STREQ(set.folder.GetExtraValue(a, 999), "");
    EXPECT_EQ(set.folder.GetExtraValue(a, 1000), nullptr);
}

TEST(SalesCsv, LongValuesAreCutToTheirRoom)
{
    // Every field but the code is 400 characters long. The header order puts them under name,
    // town, country, post code, address, phone and one extra column.
    const std::string longText(400, 'x');
    CsvSet set("CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE;ADRESSE;TELFIXE;Extra\r\n" "ABCDEFGHIJKLMNOP;" + longText +
               ";" + longText + ";" + longText + ";" + longText + ";" + longText + ";" + longText + ";" + longText +
               "\r\n");
    ASSERT_TRUE(set.opened);
    const SalesClientRecord& c = *set.folder.GetClient(0);
    // The 16-character code keeps its first 12 characters. The other fields are cut to the lengths
    // below: 127 for the name, 103 for the address, 31 for the post code, 47 for the town, 23 for
    // the phone and 31 for the extra value. The extra column's title is kept whole.
    EXPECT_EQ(c.clientCode.ToString(), "ABCDEFGHIJKL");
    EXPECT_EQ(std::string(c.name).size(), 127u);
    EXPECT_EQ(std::string(c.address).size(), 103u);
    EXPECT_EQ(std::string(c.postCode).size(), 31u);
    EXPECT_EQ(std::string(c.town).size(), 47u);
    EXPECT_EQ(std::string(c.fixedPhone).size(), 23u);
    EXPECT_EQ(std::string(set.folder.GetExtraValue(c, 0)).size(), 31u);
    EXPECT_EQ(std::string(set.folder.GetExtraColumnName(0)), "Extra");
}

TEST(SalesCsv, ClassificationsFromTypes)
{
    // TYPECLIENT fills the classification table. The blank type of B2 becomes the undefined entry,
    // so two entries result.
    CsvSet set("CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE;TYPECLIENT\r\n"
               "A1;Alpha;Dijon;FRANCE;21000;Revendeur\r\n"
               "B2;Beta;Dijon;FRANCE;21000;\r\n"
               "C3;Gamma;Dijon;FRANCE;21000;Revendeur\r\n");
    ASSERT_TRUE(set.opened);
    ASSERT_EQ(set.folder.GetClassificationCount(), 2);
    // Array order and code numbers differ. The entry at index 0 is the undefined one, yet code 0
    // belongs to Revendeur, the first type met, and B2's blank type got code 1. Look entries up by
    // code, not by index.
    EXPECT_STREQ(set.folder.Classifications()[0].label, "non d\xE9" "fini");
    EXPECT_STREQ(set.folder.Classifications()[1].label, "Revendeur");
    EXPECT_EQ(set.folder.FindClassification(SalesCode::FromFirstWord(0))->label, std::string("Revendeur"));
    EXPECT_EQ(set.folder.FindClientByCode(Code("B2"))->classificationCode, SalesCode::FromFirstWord(1));
    EXPECT_EQ(set.folder.FindClientByCode(Code("C3"))->classificationCode, SalesCode::FromFirstWord(0));
}

TEST(SalesCsv, SalesValuesAndDefaults)
{
    // In the first row the rate of 0 is read as 1. The second row has an empty currency under a
    // DEVISE column, and its rate is 1,25. The third row has no date and is skipped without any
    // message.
    CsvSet withCurrency(kClients, "DATE;MONTANT;CODECLIENT;DEVISE;CHANGE;CODECOMMERCIAL\r\n"
                                  "05/03/2007;1234,50;A1;USD;0;Zo\xE9\r\n"
                                  "04/03/2007;10;B2;;1,25;\r\n"
                                  ";999;A1;EUR;1;Jean\r\n");
    ASSERT_TRUE(withCurrency.opened);
    EXPECT_TRUE(withCurrency.said().empty());
    const auto& sales = withCurrency.folder.Sales();
    // The skipped row leaves two sales, sorted by date: the 4 March sale of B2 comes before the 5
    // March one.
    ASSERT_EQ(sales.size(), 2u); // the line without a date is skipped
    EXPECT_EQ(sales[0].clientCode, Code("B2"));
    // With a DEVISE column, a blank cell stays empty. EUR is filled in only when the column is
    // absent, as the noCurrency set below shows.
    EXPECT_STREQ(sales[0].currency, "");
    EXPECT_FLOAT_EQ(sales[0].exchangeRate, 1.25f);
    EXPECT_FLOAT_EQ(sales[1].amount, 1234.5f);
    EXPECT_FLOAT_EQ(sales[1].exchangeRate, 1.f); // 0 is taken as 1
    EXPECT_STREQ(sales[1].currency, "USD");
    EXPECT_EQ(sales[1].date, salestest::Noon(2007, 3, 5));
    // Salespeople: numbered in order of appearance (Jean's line is skipped), then sorted.
    ASSERT_EQ(withCurrency.folder.GetSalesRepCount(), 2);
    EXPECT_STREQ(withCurrency.folder.SalesReps()[0].label, "non d\xE9" "fini");
    EXPECT_STREQ(withCurrency.folder.FindSalesRep(sales[1].salesRepCode)->label, "Zo\xE9");

    CsvSet noCurrency(kClients, "DATE;MONTANT;CODECLIENT\r\n1/1/2008;5;A1\r\n");
    ASSERT_EQ(noCurrency.folder.GetSaleCount(), 1);
    EXPECT_STREQ(noCurrency.folder.Sales()[0].currency, "EUR");
    // Without a CODECOMMERCIAL column, the salesperson code stays zero.
    EXPECT_TRUE(noCurrency.folder.Sales()[0].salesRepCode.IsZero());
}

// Formatted sums, UTF-8 (no-break and narrow no-break spaces, the euro
// sign) or Windows-1252, are read right; a sum or a rate that is still no
// number stops the reading with its line and column.
TEST(SalesCsv, FormattedAmountsAndTheMessagesForBadOnes)
{
    const char* const header = "DATE;CODECLIENT;MONTANT;CHANGE\r\n";
    // The whole file is taken as UTF-8, and the formatted sums on the first and third lines both
    // read as 1234,5.
    CsvSet utf8(kClients, std::string(header) + "01/01/2009;A1;1\xC2\xA0" "234,50 \xE2\x82\xAC;\r\n"
                                                "02/01/2009;A1;12\xE2\x80\xAF" "000;1,5\r\n"
                                                "03/01/2009;B2;1.234,50 EUR;\r\n");
    EXPECT_TRUE(utf8.said().empty());
    ASSERT_EQ(utf8.folder.GetSaleCount(), 3);
    EXPECT_FLOAT_EQ(utf8.folder.Sales()[0].amount, 1234.5f);
    EXPECT_FLOAT_EQ(utf8.folder.Sales()[1].amount, 12000.f);
    EXPECT_FLOAT_EQ(utf8.folder.Sales()[1].exchangeRate, 1.5f);
    EXPECT_FLOAT_EQ(utf8.folder.Sales()[2].amount, 1234.5f);

    // The same sum written in single-byte Windows-1252 reads the same, so the encoding is settled
    // per file.
    CsvSet cp1252(kClients, std::string(header) + "01/01/2009;A1;1\xA0" "234,50\xA0\x80;\r\n");
    EXPECT_TRUE(cp1252.said().empty());
    ASSERT_EQ(cp1252.folder.GetSaleCount(), 1);
    EXPECT_FLOAT_EQ(cp1252.folder.Sales()[0].amount, 1234.5f);

    CsvSet bad(kClients, std::string(header) + "01/01/2009;A1;12;\r\n"
                                               "02/01/2009;B2;1,234.50;douze\r\n"
                                               "03/01/2009;A1;5;\r\n");
    EXPECT_TRUE(bad.opened);
    EXPECT_EQ(bad.said(),
              (Messages{"Fichier Vente.csv (ligne 3, colonne C): le montant est dans un format non reconnu "
                        "(exemple : 1 234,50).",
                        "Fichier Vente.csv (ligne 3, colonne D): le taux de change est dans un format non reconnu "
                        "(exemple : 1,0850).\nLa lecture s'est arr\xEAt\xE9" "e \xE0 cette ligne : la vente "
                        "suivante n'a pas \xE9t\xE9 lue."}));
    ASSERT_EQ(bad.folder.GetSaleCount(), 1) << "the lines before the error only";
    EXPECT_FLOAT_EQ(bad.folder.Sales()[0].amount, 12.f);
}

TEST(SalesCsv, ADayTheMonthDoesNotHaveIsABadLine)
{
    // The same date message is used for sales and actions, for a day the month lacks as for a year
    // outside 1971–2037.
    const std::string message = "la date est dans un format non reconnu (JJ/MM/AAAA).\nSeules, les dates entre "
                                "1971 et 2037 sont prises en compte.";
    CsvSet set(kClients, "DATE;MONTANT;CODECLIENT\r\n"
                         "28/02/2009;1;A1\r\n"
                         "31/02/2009;2;A1\r\n",
               "DATE;CODECLIENT;CODEACTION\r\n"
               "31/06/2009;B2;Appel\r\n");
    EXPECT_EQ(set.said(), (Messages{"Fichier Vente.csv (ligne 3, colonne A): " + message,
                                    "Fichier Action.csv (ligne 2, colonne A): " + message}));
    ASSERT_EQ(set.folder.GetSaleCount(), 1);
    EXPECT_EQ(set.folder.Sales()[0].date, salestest::Noon(2009, 2, 28));
    EXPECT_EQ(set.folder.GetActionCount(), 0);
}

TEST(SalesCsv, SaleErrorsKeepOnlyTheSoundLinesBefore)
{
    CsvSet set(kClients, "DATE;MONTANT;CODECLIENT\r\n"
                         "03/01/2009;1;B2\r\n"
                         "01/01/2009;2;A1\r\n"
                         "31/12/1970;3;ZZ\r\n"
                         "02/01/2009;4;A1\r\n");
    EXPECT_TRUE(set.opened); // a sale error leaves the folder open
    const std::string prefix = "Fichier Vente.csv (ligne 4, colonne ";
    EXPECT_EQ(set.said(),
              (Messages{prefix + "A): la date est dans un format non reconnu (JJ/MM/AAAA).\nSeules, les dates entre "
                                 "1971 et 2037 sont prises en compte.",
                        prefix + "C): le code client utilis\xE9 pour cette vente n'existe pas dans le fichier "
                                 "Client.csv.\nLa lecture s'est arr\xEAt\xE9" "e \xE0 cette ligne : la vente "
                                 "suivante n'a pas \xE9t\xE9 lue."}));
    // Two rows, sorted: no zero row of 1970 and nothing after the error.
    ASSERT_EQ(set.folder.GetSaleCount(), 2);
    // The two kept sales are sorted by date, 1 January before 3 January. The bad line adds no
    // record dated 1970.
    EXPECT_EQ(set.folder.Sales()[0].date, salestest::Noon(2009, 1, 1));
    EXPECT_EQ(set.folder.Sales()[1].date, salestest::Noon(2009, 1, 3));
}

// Reading stops at a bad line: its last message says how many records of
// the lines after it were left unread, so that a short table is never taken
// for the whole one.
TEST(SalesCsv, TheLineWhereReadingStoppedSaysWhatWasLeftUnread)
{
    // Text between a bad line's message and the count of records left unread.
    const std::string stopped = "\nLa lecture s'est arr\xEAt\xE9" "e \xE0 cette ligne : ";
    const std::string amount = "le montant est dans un format non reconnu (exemple : 1 234,50).";
    struct Case {
        const char* name;
        int lines;   // sale lines, all sound but one
        int badLine; // its line number in the file
        std::string message;
        int kept;
    } cases[] = {
        {"second line of 100", 100, 2, "Fichier Vente.csv (ligne 2, colonne B): " + amount + stopped +
                                           "les 99 ventes suivantes n'ont pas \xE9t\xE9 lues.", 0},
        {"one line after", 5, 5, "Fichier Vente.csv (ligne 5, colonne B): " + amount + stopped +
                                     "la vente suivante n'a pas \xE9t\xE9 lue.", 3},
        {"last line", 5, 6, "Fichier Vente.csv (ligne 6, colonne B): " + amount, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string sales = "DATE;MONTANT;CODECLIENT\r\n";
        for (int line = 2; line < c.lines + 2; ++line)
            sales += "01/01/2009;" + std::string(line == c.badLine ? "12abc" : "12") + ";A1\r\n";
        CsvSet set(kClients, sales);
        EXPECT_TRUE(set.opened);
        EXPECT_EQ(set.said(), Messages{c.message});
        EXPECT_EQ(set.folder.GetSaleCount(), c.kept);
    }
    CsvSet actions(kClients, kNoSales, "DATE;CODECLIENT;CODEACTION\r\n1/1/2009;ZZ;Appel\r\n1/1/2009;A1;Appel\r\n"
                                 "1/1/2009;A1;Appel\r\n");
    EXPECT_EQ(actions.said(), Messages{"Fichier Action.csv (ligne 2, colonne B): le code client utilis\xE9 pour cette "
                                       "action n'existe pas dans le fichier Client.csv." + stopped +
                                       "les 2 actions suivantes n'ont pas \xE9t\xE9 lues."});
    EXPECT_EQ(actions.folder.GetActionCount(), 0);
}

TEST(SalesCsv, ActionsAndTheirErrors)
{
    // The blank action code of B2 gets the undefined label. Actions are sorted by date, so B2 on 1
    // February comes first.
    CsvSet good(kClients, kNoSales, "DATE;CODECLIENT;CODEACTION\r\n2/2/2009;A1;Appel\r\n1/2/2009;B2;\r\n");
    ASSERT_TRUE(good.opened);
    ASSERT_EQ(good.folder.GetActionCount(), 2);
    EXPECT_EQ(good.folder.Actions()[0].clientCode, Code("B2"));
    EXPECT_STREQ(good.folder.FindActionCode(good.folder.Actions()[0].actionCode)->label, "non d\xE9" "fini");
    EXPECT_STREQ(good.folder.FindActionCode(good.folder.Actions()[1].actionCode)->label, "Appel");

    CsvSet bad(kClients, kNoSales, "CODEACTION;CODECLIENT;DATE\r\nAppel;;2/2/2009\r\nAppel;A1;3/2/2009\r\n");
    EXPECT_TRUE(bad.opened);
    EXPECT_EQ(bad.said(),
              Messages{"Fichier Action.csv (ligne 2, colonne B): le code client n'est pas renseign\xE9.\nLa lecture "
                       "s'est arr\xEAt\xE9" "e \xE0 cette ligne : l'action suivante n'a pas \xE9t\xE9 lue."});
    EXPECT_EQ(bad.folder.GetActionCount(), 0);

    // A missing required column in Action.csv gets the same two messages as in Client.csv: the
    // first missing title, then the summary of the three required ones.
    CsvSet missing(kClients, kNoSales, "DATE;CODECLIENT\r\n1/1/2009;A1\r\n");
    EXPECT_EQ(missing.said(),
              (Messages{"Fichier Action.csv : la colonne intitul\xE9" "e \"CODEACTION\" est manquante.",
                        "Fichier Action.csv : une des colonnes indispensables est manquante (DATE, CODECLIENT, "
                        "CODEACTION)."}));
}

// Titles are found without regard to case, accents and the blanks around
// them; those that name no column of their file are told in one message.
TEST(SalesCsv, TitlesAreFoundAsTypedAndTheUnknownOnesAreNamed)
{
    // "Nom client" and "code poste" match NOMCLIENT and CODEPOSTE, so blanks inside a title are
    // ignored as well. Every client title matches, which leaves no extra column. The title file's
    // header is padded with blanks.
    CsvSet set("Codeclient ;Nom client;VILLE;Pays;code poste\r\nA1;Alpha;Dijon;FRANCE;21000\r\n",
               " date;Montant ;CODECLIENT; Devise ;Commentaire;Remise\r\n05/03/2009;12,5;A1;USD;x;y\r\n",
               "DATE;CODECLIENT;Code action;Note\r\n07/03/2009;A1;Appel;z\r\n", " Titre \r\nSoci\xE9t\xE9\r\n");
    ASSERT_TRUE(set.opened) << (set.said().empty() ? "" : set.said()[0]);
    // Unmatched sales and actions titles are not kept as extra columns. Each file lists them in
    // one message, plural for two and singular for one.
    EXPECT_EQ(set.said(), (Messages{"Fichier Vente.csv : colonnes non reconnues, laiss\xE9" "es de c\xF4t\xE9 : "
                                    "\xAB Commentaire \xBB et \xAB Remise \xBB.",
                                    "Fichier Action.csv : colonne non reconnue, laiss\xE9" "e de c\xF4t\xE9 : "
                                    "\xAB Note \xBB."}));
    EXPECT_STREQ(set.folder.FindClientByCode(Code("A1"))->name, "Alpha");
    EXPECT_STREQ(set.folder.FindClientByCode(Code("A1"))->postCode, "21000");
    EXPECT_EQ(set.folder.GetExtraColumnCount(), 0);
    ASSERT_EQ(set.folder.GetSaleCount(), 1);
    EXPECT_STREQ(set.folder.Sales()[0].currency, "USD");
    EXPECT_EQ(set.folder.GetActionCount(), 1);
}

TEST(SalesCsv, QuotedFieldsAndLineEnds)
{
    // Fields read as spreadsheets write them: a quoted field holds ";" and
    // doubled quotes, a quote inside a plain field stays, every header cell
    // may be quoted; lone CR, CR LF and a missing final line feed.
    CsvSet set("\"CODECLIENT\";\"NOMCLIENT\";\"VILLE\";\"PAYS\";\"CODEPOSTE\"\n"
               "A1;\"Alpha; Fils\";Dijon;FRANCE;21000\r"
               "B2;\"Atelier \"\"Le Grand\"\" Bleu\";\"Dijon\";FRANCE;21000\r\n"
               "C3;rue dite \"la Haute\";Dijon;FRANCE;21000");
    // A lone CR, CR LF and a missing final line end all close a row, so three clients are read.
    ASSERT_TRUE(set.opened) << (set.said().empty() ? "" : set.said()[0]);
    ASSERT_EQ(set.folder.GetClientCount(), 3);
    EXPECT_STREQ(set.folder.FindClientByCode(Code("A1"))->name, "Alpha; Fils");
    EXPECT_STREQ(set.folder.FindClientByCode(Code("A1"))->town, "Dijon");
    EXPECT_STREQ(set.folder.FindClientByCode(Code("B2"))->name, "Atelier \"Le Grand\" Bleu");
    EXPECT_STREQ(set.folder.FindClientByCode(Code("C3"))->name, "rue dite \"la Haute\"");
}

// The forms spreadsheets save a set in: every line end in any mix, UTF-16
// with its mark, a "sep=;" line. Each form of the four files opens the same
// folder as CR LF does.
TEST(SalesCsv, EveryFormSpreadsheetsSaveOpensTheSameFolder)
{
    const std::string sales = "DATE;MONTANT;CODECLIENT\r\n05/03/2009;1234,50;A1\r\n06/03/2009;10;B2\r\n";
    const std::string actions = "DATE;CODECLIENT;CODEACTION\r\n07/03/2009;B2;Appel\r\n";
    // Returns a transform that replaces each CR LF pair with the given line end and leaves every
    // other byte alone.
    auto lineEnds = [](const char* end) {
        return [end](std::string text) {
            std::string out;
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text.compare(i, 2, "\r\n") == 0) {
                    out += end;
                    ++i;
                } else {
                    out += text[i];
                }
            return out;
        };
    };
    // Returns a transform that puts the byte order mark first and pairs each byte with a zero
    // byte, in the order the chosen endianness needs.
    auto utf16 = [](bool bigEndian) {
        return [bigEndian](std::string text) {
            std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
            for (char c : text) {
                // The set's texts hold no character beyond U+00FF: each is its own byte.
                out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
            }
            return out;
        };
    };
    // Lines ended by LF, CR LF and a lone CR in turn.
    auto mixed = [](std::string text) {
        std::string out;
        int line = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text.compare(i, 2, "\r\n") == 0) {
                out += line++ % 3 == 0 ? "\r" : line % 3 == 0 ? "\n" : "\r\n";
                ++i;
            } else {
                out += text[i];
            }
        return out;
    };
    const struct {
        const char* name;
        std::function<std::string(std::string)> form;
    } cases[] = {
        {"lone CR", lineEnds("\r")},
        {"LF", lineEnds("\n")},
        {"a mix of the three", mixed},
        {"UTF-16 LE with its mark", utf16(false)},
        {"UTF-16 BE with its mark", utf16(true)},
        {"a sep=; line", [](std::string text) { return "sep=;\r\n" + text; }},
        {"a sep=; line, UTF-8 mark, lone CR", [lineEnds](std::string text) {
             // A UTF-8 mark and a "sep=;" line ended by a lone CR. Each 0xE9 byte, the only byte
             // above 0x7F in these texts, is rewritten as its two UTF-8 bytes.
             std::string utf8 = "\xEF\xBB\xBFsep=;\r";
             for (char c : lineEnds("\r")(text))
                 utf8 += c == '\xE9' ? std::string("\xC3\xA9") : std::string(1, c);
             return utf8;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four files, the title file included, go through the same form.
        CsvSet set(c.form(kClients), c.form(sales), c.form(actions), c.form(kTitle));
        EXPECT_TRUE(set.opened);
        // The streamed front() is evaluated only when the expectation fails, that is, when the
        // list is not empty.
        EXPECT_TRUE(set.said().empty()) << set.said().front();
        EXPECT_EQ(set.folder.GetTitle(), "Soci\xE9t\xE9 d'essai");
        EXPECT_EQ(set.folder.GetClientCount(), 2);
        ASSERT_EQ(set.folder.GetSaleCount(), 2);
        // Compared as a sum (1234,5 + 10 = 1244,5), so the check does not depend on the order of
        // the sales.
        EXPECT_DOUBLE_EQ(set.folder.Sales()[0].amount + set.folder.Sales()[1].amount, 1244.5);
        EXPECT_EQ(set.folder.GetActionCount(), 1);
    }
}

// Each form a spreadsheet saves the set in opens the same folder, every
// value whole (a quoted line break read as a blank); the commas of Google
// Sheets are refused in one sentence.
TEST(SalesCsv, EverySpreadsheetFormOpensTheSameFolderWithItsValuesWhole)
{
    for (const tvtest::SpreadsheetFormCase& form : tvtest::SpreadsheetForms()) {
        SCOPED_TRACE(form.name);
        // Every form saves the same fixture rows, so the values read must not depend on the form.
        auto save = [&](const sheet::Rows& rows) { return tvtest::SaveAs(form.form, rows); };
        CsvSet set(save(sheet::kClients), save(sheet::kSales), save(sheet::kActions), save(sheet::kTitle));
        ASSERT_TRUE(set.opened) << (set.said().empty() ? "" : set.said()[0]);
        EXPECT_EQ(set.said(), Messages{});
        // A ";" inside a quoted cell stays part of the value, in the title as in the client and
        // salesperson fields below.
        EXPECT_EQ(set.folder.GetTitle(), "Soci\xE9t\xE9 Essai; Paris");
        ASSERT_EQ(set.folder.GetClientCount(), 3);
        const SalesClientRecord* a = set.folder.FindClientByCode(Code("A1"));
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->name, "Caf\xE9; Bar du Coin");
        EXPECT_STREQ(a->postCode, "75013");
        EXPECT_STREQ(a->town, "Paris");
        EXPECT_STREQ(a->country, "FRANCE");
        EXPECT_STREQ(a->address, "31 Rue Vandrezanne");
        EXPECT_STREQ(a->fixedPhone, "01 45 80 00 00");
        EXPECT_STREQ(set.folder.FindClientByCode(Code("B2"))->name, "Atelier \"Le Grand\" Bleu");
        EXPECT_STREQ(set.folder.FindClientByCode(Code("B2"))->address, "12 rue de l'\xC9glise");
        EXPECT_STREQ(set.folder.FindClientByCode(Code("C3"))->address, "B\xE2timent A 29 boulevard Haussmann");
        ASSERT_EQ(set.folder.GetSaleCount(), 1);
        EXPECT_DOUBLE_EQ(set.folder.Sales()[0].amount, 1234.5);
        ASSERT_EQ(set.folder.GetSalesRepCount(), 1);
        EXPECT_STREQ(set.folder.SalesReps()[0].label, "Zo\xE9 Martin; Paris");
        ASSERT_EQ(set.folder.GetActionCount(), 1);
        EXPECT_STREQ(set.folder.ActionCodes()[0].label, "Appel \"urgent\"");
    }
    // A comma-separated save is refused at the first file read, Client.csv. Client.csv is
    // required, so the open fails with one message.
    auto commas = [](const sheet::Rows& rows) { return tvtest::SaveAs(tvtest::SpreadsheetForm::kGoogleSheetsCommas, rows); };
    CsvSet google(commas(sheet::kClients), commas(sheet::kSales), commas(sheet::kActions), commas(sheet::kTitle));
    EXPECT_FALSE(google.opened);
    EXPECT_EQ(google.said(), Messages{"Fichier Client.csv : la ligne des noms de colonnes n'a pas de point-virgule, "
                                      "son s\xE9parateur semble \xEAtre la virgule ; enregistrez-le depuis le tableur "
                                      "au format CSV, avec le point-virgule pour s\xE9parateur."});
}

// A file that holds no rows a reader can take says in one sentence what it
// is and what to do, and a row without the header's separator is named with
// its line, before any row of the file is taken.
TEST(SalesCsv, AFileWithoutRowsToTakeSaysWhatItIsAndWhatToDo)
{
    // The advice that ends most of the messages below.
    const std::string save = " ; enregistrez-le depuis le tableur au format CSV, avec le point-virgule pour "
                             "s\xE9parateur.";
    const std::string noSemicolon = " : cette ligne n'a pas de point-virgule, le s\xE9parateur de la ligne des noms "
                                    "de colonnes ; corrigez-la dans le tableur et enregistrez le fichier de nouveau : "
                                    "aucune de ses lignes n'a \xE9t\xE9 lue.";
    using namespace std::string_literals;
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"empty sales", "Vente.csv", "", "Fichier Vente.csv : le fichier est vide, sans m\xEAme la ligne des noms de "
                                         "colonnes" + save},
        {"blank lines", "Action.csv", "\r\n \r\n", "Fichier Action.csv : le fichier est vide, sans m\xEAme la "
                                                    "ligne des noms de colonnes" + save},
        // The empty rows of a sheet, as a spreadsheet saves them.
        {"separators and blanks only", "Client.csv", ";;;;\r\n ; ;\t;;\r\n",
         "Fichier Client.csv : le fichier est vide, sans m\xEAme la ligne des noms de colonnes" + save},
        {"UTF-16 without its mark", "Vente.csv", "D\0A\0T\0E\0;\0"s,
         "Fichier Vente.csv : ce n'est pas un fichier texte (un classeur, ou un texte Unicode sans sa marque)" + save},
        {"a workbook", "Client.csv", "PK\x03\x04\x14\0\x06\0"s,
         "Fichier Client.csv : ce n'est pas un fichier texte (un classeur, ou un texte Unicode sans sa marque)" + save},
        {"commas", "Vente.csv", "DATE,MONTANT,CODECLIENT\r\n01/02/2009,5,A1\r\n",
         "Fichier Vente.csv : la ligne des noms de colonnes n'a pas de point-virgule, son s\xE9parateur semble \xEAtre "
         "la virgule ; enregistrez-le depuis le tableur au format CSV, avec le point-virgule pour s\xE9parateur."},
        {"sep=, line", "Vente.csv", "sep=,\r\nDATE,MONTANT,CODECLIENT\r\n",
         "Fichier Vente.csv : sa premi\xE8re ligne \"sep=,\" lui donne la virgule pour s\xE9parateur" + save},
        {"a sales row without separator", "Vente.csv",
         "DATE;MONTANT;CODECLIENT\r\n01/02/2009;5;A1\r\n\r\n02/02/2009,6,A1\r\n",
         "Fichier Vente.csv (ligne 4)" + noSemicolon},
        {"a client row without separator, after a sep= line", "Client.csv",
         "sep=;\nNOMCLIENT;CODECLIENT;VILLE;PAYS;CODEPOSTE\nAlpha;A1;Dijon;FRANCE;21000\nBeta,B2,Dijon,FRANCE,21000\n",
         "Fichier Client.csv (ligne 4)" + noSemicolon},
        {"a quote that never closes", "Client.csv",
         "CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\nA1;\"Alpha;Dijon;FRANCE;21000\nB2;Beta;Dijon;FRANCE;21000\n",
         "Fichier Client.csv (ligne 2) : un guillemet ouvert dans cette ligne n'est pas ferm\xE9 ; corrigez-la dans "
         "le tableur et enregistrez le fichier de nouveau : aucune de ses lignes n'a \xE9t\xE9 lue."},
        {"DOS text (code page 850)", "Vente.csv", "DATE;MONTANT;CODECLIENT;CODECOMMERCIAL\r\n"
         "01/02/2009;5;A1;Ren\x82 de l'\x90lys\x82" "e\r\n",
         "Fichier Vente.csv : son codage des caract\xE8res n'est pas reconnu (ni UTF-8, ni Windows-1252, ni Mac "
         "Roman) ; enregistrez-le depuis le tableur au format \xAB CSV UTF-8 \xBB, avec le point-virgule pour "
         "s\xE9parateur."},
        {"a title in UTF-16 without its mark", "Titre.csv", "T\0I\0T\0R\0E\0"s,
         "Fichier Titre.csv : ce n'est pas un fichier texte (un classeur, ou un texte Unicode sans sa marque)" + save},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.file;
        // Each case starts from a set that opens without messages. Since the list is not cleared,
        // the comparison below relies on that first open having said nothing.
        CsvSet set(kClients, "DATE;MONTANT;CODECLIENT\r\n01/02/2009;5;A1\r\n");
        ASSERT_TRUE(set.opened);
        // One file is overwritten with the case's bytes, and the set is reopened through the path
        // of Titre.csv.
        tvtest::WriteFileBytes(set.dir.file(file), c.bytes);
        bool aborted = false;
        set.opened = set.folder.Open(set.dir.file("Titre.csv").c_str(), "", aborted);
        EXPECT_EQ(set.said(), Messages{c.message});
        // Only a broken sales or actions file leaves the folder open, and then the folder is
        // marked incomplete.
        EXPECT_EQ(set.opened, file == "Vente.csv" || file == "Action.csv");
        // No sale is kept, not even from the sound row before a row without separator, because the
        // file is refused before any row is taken.
        if (file == "Vente.csv")
            EXPECT_EQ(set.folder.GetSaleCount(), 0);
        if (set.opened)
            EXPECT_TRUE(set.folder.IsIncomplete());
    }
}

// A code given to several clients is named with the lines of all of them:
// taken, every sale of the code would go to the first, none to the others.
TEST(SalesCsv, ARepeatedClientCodeIsNamedWithItsLines)
{
    const std::string header = "CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\n";
    // Builds one client row per code with the same name, town, country and post code, so only the
    // codes differ.
    auto rows = [](std::initializer_list<const char*> codes) {
        std::string text;
        for (const char* code : codes)
            text += std::string(code) + ";Nom;Dijon;FRANCE;21000\r\n";
        return text;
    };
    const std::string own = " est donn\xE9 \xE0 plusieurs clients ; donnez \xE0 chacun un code qui soit le sien.";
    const struct {
        const char* name;
        std::string clients;
        std::string message; // empty: the set opens
    } cases[] = {
        {"one code twice", header + rows({"A1", "B2", "A1"}),
         "Fichier Client.csv (lignes 2 et 4, colonne A): le code client A1" + own},
        {"six clients, three codes", header + rows({"K3", "K1", "K2", "K1", "K2", "K3"}),
         "Fichier Client.csv (lignes 2 et 7, colonne A): le code client K3" + own +
             "\n2 autres codes sont aussi donn\xE9s \xE0 plusieurs clients."},
        {"codes alike in their first 12 characters",
         "NOMCLIENT;VILLE;PAYS;CODEPOSTE;CODECLIENT\r\nN;V;P;1;ABCDEFGHIJKL-1\r\n;;;;\r\nN;V;P;1;ABCDEFGHIJKL-2\r\n",
         "Fichier Client.csv (lignes 2 et 4, colonne E): le code client ABCDEFGHIJKL est donn\xE9 \xE0 plusieurs "
         "clients (seuls ses 12 premiers caract\xE8res comptent) ; donnez \xE0 chacun un code qui soit le sien."},
        {"codes that differ in case only", header + rows({"a1", "A1"}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CsvSet set(c.clients, "DATE;MONTANT;CODECLIENT\r\n");
        // A repeated code fails the open; codes that differ only in case open.
        EXPECT_EQ(set.opened, c.message.empty());
        EXPECT_EQ(set.said(), c.message.empty() ? Messages{} : Messages{c.message});
    }
    std::string many = header;
    for (int i = 0; i < 12; ++i)
        many += rows({"Z"});
    CsvSet twelve(many, "DATE;MONTANT;CODECLIENT\r\n");
    ASSERT_EQ(twelve.said().size(), 1u);
    EXPECT_EQ(twelve.said()[0].rfind("Fichier Client.csv (lignes 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 et 2 autres, "
                                     "colonne A): le code client Z", 0), 0u) << twelve.said()[0];
}

// The tables keep sums and rates as 32-bit floats: one beyond their range
// would be infinite there and in every total, so it is a bad value.
TEST(SalesCsv, SumsAndRatesBeyondTheTablesAreBadValues)
{
    // The limit is given in absolute value: a negative sum beyond it is refused as well.
    const std::string tooLarge = "le montant d\xE9passe ce que les tables de ventes peuvent tenir (3,4E+38 au plus, "
                                 "en valeur absolue).";
    const struct {
        const char* amount;
        const char* rate;
        std::string message; // empty: taken
    } cases[] = {
        {"9e307", "1", "Fichier Vente.csv (ligne 2, colonne B): " + tooLarge},
        {"1e39", "1", "Fichier Vente.csv (ligne 2, colonne B): " + tooLarge},
        {"-3,5E+38", "1", "Fichier Vente.csv (ligne 2, colonne B): " + tooLarge},
        {"3,4E+38", "1", ""},
        {"12", "1e39", "Fichier Vente.csv (ligne 2, colonne C): le taux de change d\xE9passe ce que les tables de "
                       "ventes peuvent tenir (3,4E+38 au plus)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // The header puts the sum in column B and the rate in column C. With one row only, no stop
        // notice follows the message, and a refused row leaves no sale.
        CsvSet set(kClients, std::string("DATE;MONTANT;CHANGE;CODECLIENT\r\n01/02/2009;") + c.amount + ";" + c.rate +
                                 ";A1\r\n");
        EXPECT_EQ(set.said(), c.message.empty() ? Messages{} : Messages{c.message});
        EXPECT_EQ(set.folder.GetSaleCount(), c.message.empty() ? 1 : 0);
    }
}

TEST(SalesCsv, ClientsWithoutRowsOpenEmpty)
{
    // The only row is blank and is skipped, so the set opens with no client. An empty code then
    // finds nothing.
    CsvSet set("CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\n;;;;\r\n");
    EXPECT_TRUE(set.opened);
    EXPECT_EQ(set.folder.GetClientCount(), 0);
    EXPECT_EQ(set.folder.FindClientByCode(Code("")), nullptr);
}

} // namespace

namespace {

TEST(SalesLocatingPass, ShowsItsProgressAtMostEveryTenthOfASecondAndCountsUnknownCountries)
{
    // Enough clients for the pass to last long enough that the progress throttling can be
    // measured.
    constexpr int kClients = 20000;
    std::string clients = "CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\n";
    for (int i = 0; i < kClients; ++i)
        clients += "K" + std::to_string(i) + ";Nom " + std::to_string(i) + ";Dijon;FRANCE;21000\r\n";
    // The time covers the whole construction and open, so it bounds how many progress updates
    // could have been shown.
    const auto start = std::chrono::steady_clock::now();
    CsvSet set(clients); // no geocoder: no country is known
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(set.opened);
    tvtest::ExpectShownAtMostEveryTenthOfASecond(set.ui, kClients, elapsed);
    // Without a geocoder, every client is counted as one of an unknown country, both in what was
    // shown and in the folder's last counts.
    EXPECT_EQ(set.ui.counts[0], kClients);
    EXPECT_EQ(set.folder.LastCounts()[0], kClients);
    // Each record also carries the unknown-country flag and no saved position.
    for (const SalesClientRecord& c : set.folder.Clients()) {
        EXPECT_EQ(c.unknownCountry, 1);
        EXPECT_EQ(c.savedPosition, 0);
    }
}

} // namespace
