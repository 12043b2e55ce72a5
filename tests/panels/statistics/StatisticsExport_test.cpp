// The statistics exports (text, semicolon-separated, HTML) and the printed
// sheet's lines, with area names from the real geocoder on its small map.
#include "panels/statistics/StatisticsExport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "mapengine/foundation/CsvCells.h"
#include "mapengine/foundation/PointerList.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/stats/AreaStatistics.h"
#include "platform/settings/FileMessages.h"
#include "sources/contactbase/CsvRows.h"
#include "tests/support/FileFaults.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/HostileCells.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestSupport.h"

namespace {

// The rule of 25 hyphens that the text form writes under each country heading, as the expected
// texts below show.
const std::string kHyphens(25, '-');

// Pads a name with spaces to the 35-character column that the text form and the display lines use.
// For example, "FRANCE" has 6 characters and gets 29 spaces.
std::string Pad35(const std::string& s) { return s + std::string(35 - s.size(), ' '); }

// Builds one CAreaStatistics for France whose title, subtitle and unit are "Clients", "2009" and
// "clients". Area names come from the real geocoder, so expected lines are put together with
// Name() and are not written out.
class StatisticsExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (tvtest::GeoTestMapFolder().empty())
            GTEST_SKIP() << "the geocoder's small map could not be written";
        // Finds France by walking the geocoder's country list for the entry whose first alias is
        // FRANCE. The cursor becomes null after the last entry, and that ends the loop.
        const CPointerList& countries = geocoder.database.Geocoder().GetCountries();
        PointerListNode* cur = nullptr;
        for (void* p = countries.GetFirst(cur); cur; p = countries.GetNext(cur))
            if (std::string(static_cast<CMapCountry*>(p)->GetAlias(0)) == "FRANCE")
                france = static_cast<CMapCountry*>(p);
        // Every test adds values under this country, so a map without FRANCE stops the fixture
        // here.
        ASSERT_NE(france, nullptr);
        std::snprintf(stats.title, sizeof stats.title, "Clients");
        std::snprintf(stats.subtitle, sizeof stats.subtitle, "2009");
        std::snprintf(stats.unit, sizeof stats.unit, "clients");
    }
    // Files a value under three level ids: the region, the département, then the given town. Level
    // 2 of an export is therefore the town level.
    void Add(int32_t town, float value)
    {
        const int32_t ids[3] = {geotest::kBourgogne, geotest::kCoteDOr, town};
        stats.AddValue(france, ids, value);
    }
    std::string Name(int32_t town)
    {
        std::string name;
        // A town without a name fails the test through EXPECT but still returns the empty string,
        // so the expected text can still be built.
        EXPECT_TRUE(namer.AreaName(france, town, name));
        return name;
    }
    // Level 2 is the default, so exports list towns unless a test asks for another level.
    std::string Export(StatExportFormat format, bool byName, int level = 2)
    {
        return FormatStatisticsExport(stats, level, byName, format, namer);
    }

    // Members are built in declaration order, so the geocoder exists before the namer takes its
    // Geocoder() by reference.
    tvtest::CountingGeocoder geocoder{tvtest::GeoTestMapFolder()};
    CGeocoderAreaNamer namer{geocoder.database.Geocoder()};
    CMapCountry* france = nullptr;
    CAreaStatistics stats;
};

// The values 1 and 3 make a total of 4. FRANCE shows 100.00%, Dijon 3/4 = 75.00% and Chenove 1/4 =
// 25.00%. By value, the larger comes first, and every line ends with CR LF.
TEST_F(StatisticsExport, TextFormByValueWithSharesAndCrLf)
{
    Add(geotest::kChenove, 1);
    Add(geotest::kDijon, 3);
    const std::string expected = "Clients 2009 (unit\xE9 : clients)\r\n\r\n\r\n" + Pad35("FRANCE") +
                                 ":         4    100.00%\r\n" + kHyphens + "\r\n" + Pad35(Name(geotest::kDijon)) +
                                 ":         3    75.00%\r\n" + Pad35(Name(geotest::kChenove)) +
                                 ":         1    25.00%\r\n";
    EXPECT_EQ(Export(StatExportFormat::Text, false), expected);
}

// Two towns in different départements share one name. The expected order by name is Chenove 9 and
// Dijon 2, then the equal names with 5 before 1.
TEST_F(StatisticsExport, ByNameFoldsAccentsAndEqualNamesComeByValue)
{
    const int32_t v21[3] = {geotest::kBourgogne, geotest::kCoteDOr, geotest::kVilleneuve21};
    const int32_t v71[3] = {geotest::kBourgogne, geotest::kSaoneEtLoire, geotest::kVilleneuve71};
    stats.AddValue(france, v21, 1);
    stats.AddValue(france, v71, 5);
    Add(geotest::kDijon, 2);
    Add(geotest::kChenove, 9);
    ASSERT_EQ(Name(geotest::kVilleneuve21), Name(geotest::kVilleneuve71));
    // Collects the rows of the first accumulator at level 2, sorted by name. This checks the order
    // before formatting.
    const std::vector<StatExportRow> rows = CollectStatRows(stats, *stats.GetAccumulator(0), 2, true, namer);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].value, 9.f);
    EXPECT_EQ(rows[1].value, 2.f);
    EXPECT_EQ(rows[2].value, 5.f) << "equal names: larger value first";
    EXPECT_EQ(rows[3].value, 1.f);

    // These hand-made rows check the accent folding of CompareRowsByName on its own, without the
    // geocoder.
    StatExportRow a, b;
    std::snprintf(a.name, sizeof a.name, "\xC9pinal");
    std::snprintf(b.name, sizeof b.name, "Ezy");
    EXPECT_LT(CompareRowsByName(a, b), 0) << "\xC9 folds to E, and EP sorts before EZ";
    EXPECT_GT(CompareRowsByName(b, a), 0);
}

TEST_F(StatisticsExport, FormatChosenByTheLastFourCharactersInAnyCase)
{
    // Only the last four characters count, in any case: ".TXT", ".Csv" and ".htm" are recognised.
    // "c.html" ends in "html" and "txt" is shorter than four, so both give None.
    EXPECT_EQ(StatExportFormatOf("a/b.TXT"), StatExportFormat::Text);
    EXPECT_EQ(StatExportFormatOf("b.Csv"), StatExportFormat::Csv);
    EXPECT_EQ(StatExportFormatOf("c.htm"), StatExportFormat::Html);
    EXPECT_EQ(StatExportFormatOf("c.html"), StatExportFormat::None);
    EXPECT_EQ(StatExportFormatOf("txt"), StatExportFormat::None);

    Add(geotest::kDijon, 3);
    tvtest::TempDir dir;
    tvtest::RecordingSink sink;
    ASSERT_TRUE(ExportStatisticsToFile(stats, 2, dir.file("s.TXT"), false, namer, &sink));
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("s.TXT")), Export(StatExportFormat::Text, false));
    // An existing file with an unrecognised ending is still opened and emptied, and the export
    // reports success with no message.
    tvtest::WriteFileBytes(dir.file("s.html"), "old");
    ASSERT_TRUE(ExportStatisticsToFile(stats, 2, dir.file("s.html"), false, namer, &sink));
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("s.html")), "") << "emptied, nothing written";
    EXPECT_TRUE(sink.messages.empty());
    // The directory "none" does not exist, so the open fails and exactly one message is sent to
    // the sink.
    EXPECT_FALSE(ExportStatisticsToFile(stats, 2, dir.file("none/s.txt"), false, namer, &sink));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Echec ouverture fichier.");
    // Level 3 fails before any file is created.
    EXPECT_FALSE(ExportStatisticsToFile(stats, 3, dir.file("s3.txt"), false, namer, &sink));
    EXPECT_FALSE(std::filesystem::exists(dir.file("s3.txt")));
}

// The values 2, -1 and -1 (DOM-TOM) add up to a grand total of 0. The export then writes no share
// at all, with no '%' anywhere, but it still writes the negative values.
TEST_F(StatisticsExport, ZeroGrandTotalLeavesSharesOutAndNegativeDomTomIsWritten)
{
    Add(geotest::kDijon, 2);
    Add(geotest::kChenove, -1);
    stats.AddDomTomValue(-1);
    ASSERT_EQ(stats.grandTotal, 0.f);
    const std::string text = Export(StatExportFormat::Text, false);
    EXPECT_NE(text.find(Pad35(Name(geotest::kChenove)) + ":        -1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\r\n" + Pad35("DOM-TOM") + " :        -1\r\n" + kHyphens + "\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find('%'), std::string::npos);
    const std::string csv = Export(StatExportFormat::Csv, false);
    // In the CSV form, the DOM-TOM line keeps an empty share cell, and the International total of
    // zero writes no line.
    EXPECT_NE(csv.find("\r\n\r\nDOM-TOM;-1;;\r\n\r\n"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("International"), std::string::npos);
}

// Names and titles that outside data may carry.
class TableNamer : public IAreaNamer {
public:
    // Lookup by town id only. An id missing from the map returns false, and the export then leaves
    // that area out, as id 6 shows below.
    std::map<int32_t, std::string> names;
    bool AreaName(const CMapCountry*, int32_t id, std::string& name) override
    {
        auto it = names.find(id);
        if (it == names.end())
            return false;
        name = it->second;
        return true;
    }
};

// The names are hostile: a formula, a separator, a line break and a leading '@'. The values 1 to 6
// add up to 21, and the unnamed id 6 is still counted in it, so id 1 shows 1/21 = 4.76% and id 5
// shows 5/21 = 23.81%.
TEST_F(StatisticsExport, CsvQuotesSeparatorsAndNeutralisesFormulas)
{
    TableNamer hostile;
    hostile.names = {{1, "=HYPERLINK(\"x\")"}, {2, "a;b"}, {3, "deux\r\nlignes"}, {4, "@cmd"}, {5, "Beaune"}};
    for (int32_t id = 1; id <= 6; ++id) {
        // Region and département are -1, so only the town id reaches the namer.
        const int32_t ids[3] = {-1, -1, id};
        stats.AddValue(france, ids, static_cast<float>(id));
    }
    // The unit is guarded too. Its leading '-' gets an apostrophe, and its ';' makes the field
    // quoted.
    std::snprintf(stats.unit, sizeof stats.unit, "-euros;");
    const std::string csv = FormatStatisticsExport(stats, 2, true, StatExportFormat::Csv, hostile);
    // rfind from position 0 checks that the title line is the very first thing written.
    EXPECT_EQ(csv.rfind("Clients 2009; unit\xE9;\"'-euros;\";\r\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("\r\n\"'=HYPERLINK(\"\"x\"\")\";1;4.76%;\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n\"a;b\";2;9.52%;\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\n\"deux\r\nlignes\";3;14.29%;\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\n'@cmd;4;19.05%;\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\nBeaune;5;23.81%;\r\n"), std::string::npos);
    EXPECT_EQ(csv.find(";6;"), std::string::npos) << "an area without name is left out";

    const std::string text = FormatStatisticsExport(stats, 2, true, StatExportFormat::Text, hostile);
    // In the text form, the CR LF inside the name becomes two spaces, so each area stays on one
    // line.
    EXPECT_NE(text.find(Pad35("deux  lignes") + ":         3"), std::string::npos) << "one line per area";
}

// Read back cell by cell, without the guard, the semicolon form gives every
// area name as it was.
TEST_F(StatisticsExport, CsvNamesComeBackCellByCell)
{
    // Each hostile cell becomes a town name with value 1. A data row is therefore one whose second
    // field is "1".
    TableNamer hostile;
    const auto& cells = tvtest::HostileCells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int32_t ids[3] = {-1, -1, static_cast<int32_t>(i + 1)};
        hostile.names[ids[2]] = cells[i].text;
        stats.AddValue(france, ids, 1);
    }
    const std::string csv = FormatStatisticsExport(stats, 2, true, StatExportFormat::Csv, hostile);
    std::set<std::string> names, expected;
    for (const tvtest::HostileCell& c : cells)
        expected.insert(c.text);
    CCsvRowScanner rows(csv);
    // Parses the CSV back into rows and strips the apostrophe guard. Each name must then come back
    // exactly as given.
    for (std::vector<std::string> fields; rows.Next(fields);)
        if (fields.size() >= 3 && fields[1] == "1")
            names.insert(std::string(WithoutFormulaGuard(fields[0])));
    EXPECT_EQ(names, expected);
}

// The area name and the title go through HTML escaping. France 2 and International 2 make 4, so
// each shows 50.00%.
TEST_F(StatisticsExport, HtmlEscapesNamesAndEndsOutsideHeadingsWithoutBreak)
{
    TableNamer namer2;
    namer2.names = {{1, "<b>A & B</b>"}};
    const int32_t ids[3] = {-1, -1, 1};
    stats.AddValue(france, ids, 2);
    stats.AddInternationalValue(2);
    std::snprintf(stats.title, sizeof stats.title, "Ventes <T&C>");
    const std::string html = FormatStatisticsExport(stats, 2, false, StatExportFormat::Html, namer2);
    EXPECT_EQ(html.find("<b>A"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;A &amp; B&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(html.find("Ventes &lt;T&amp;C&gt;  2009  (unit\xE9 : clients)\r\n"), std::string::npos);
    EXPECT_NE(html.find(Pad35("FRANCE") + ":          2 clients   (50.00%)\r\n"), std::string::npos) << html;
    EXPECT_NE(html.find(Pad35("International") + ":          2 clients   (50.00%)<o:p>"), std::string::npos);
    EXPECT_NE(html.find("charset=windows-1252"), std::string::npos);
    // find returns the first occurrence, so this also checks that "</html>\r\n" (9 bytes) occurs
    // only at the very end.
    EXPECT_EQ(html.find("</html>\r\n"), html.size() - 9);
    for (std::size_t i = html.find('\n'); i != std::string::npos; i = html.find('\n', i + 1))
        ASSERT_EQ(html[i - 1], '\r') << "every line ends with CR LF";
}

// +2 and -2 leave France at 0. France then gets no heading, but its table still ends;
// International 1 remains.
TEST_F(StatisticsExport, ACountryWithOnlyZeroSumsGetsNoHeadingButItsTableEnd)
{
    Add(geotest::kDijon, 2);
    Add(geotest::kDijon, -2);
    stats.AddInternationalValue(1);
    const std::string html = Export(StatExportFormat::Html, false);
    EXPECT_EQ(html.find("FRANCE"), std::string::npos);
    EXPECT_NE(html.find("</table>\r\n\r\n"), std::string::npos);
    EXPECT_EQ(Export(StatExportFormat::Text, false).find("FRANCE"), std::string::npos);
    // Only the International total is left. In the display-line layout it takes a heading line and
    // an empty line.
    EXPECT_EQ(CStatDisplayLines::CountDisplayLines(stats, 2), 2);
}

// Dijon 3 and Chenove 1 give 5 display lines: a heading, an empty line, two towns and an empty
// line. DOM-TOM 4 adds a heading and an empty line, making 7 lines and a total of 8. FRANCE then
// shows 4/8 = 50.00% and Dijon 3/8 = 37.50%.
TEST_F(StatisticsExport, DisplayLinesNameTheCountryTheTownsAndTheOutsideTotals)
{
    Add(geotest::kDijon, 3);
    Add(geotest::kChenove, 1);
    EXPECT_EQ(CStatDisplayLines::CountDisplayLines(stats, 2), 5);
    // At level 3 there is nothing to show, so the count is 0.
    EXPECT_EQ(CStatDisplayLines::CountDisplayLines(stats, 3), 0);
    stats.AddDomTomValue(4);
    CStatDisplayLines lines;
    lines.BuildDisplayLines(stats, 2, namer);
    ASSERT_EQ(lines.GetCount(), 7);
    const std::string first = Name(geotest::kDijon) < Name(geotest::kChenove) ? Name(geotest::kDijon) : Name(geotest::kChenove);
    // Heading lines start with '#'. Value lines use ':' between name, value and share, and end
    // with '\n'.
    EXPECT_STREQ(lines.GetLine(0), ("#" + Pad35("FRANCE") + ":4:50.00%\n").c_str());
    EXPECT_STREQ(lines.GetLine(1), "");
    EXPECT_EQ(std::string(lines.GetLine(2)).rfind(Pad35(first) + ":", 0), 0u) << "by name";
    EXPECT_STREQ(lines.GetLine(3), (Pad35(Name(geotest::kDijon)) + ":3:37.50%\n").c_str());
    EXPECT_STREQ(lines.GetLine(4), "");
    EXPECT_STREQ(lines.GetLine(5), ("#" + Pad35("DOM-TOM") + ":4:50.00%\n").c_str());
    EXPECT_STREQ(lines.GetLine(6), "");
    // An index past the last line gives null, not an empty line.
    EXPECT_EQ(lines.GetLine(7), nullptr);
    lines.BuildDisplayLines(stats, 5, namer);
    EXPECT_EQ(lines.GetCount(), 0) << "a new build frees the old lines";
}

// On a full disk the file there stays whole, and the message says it could
// not be written (naming it), not that it could not be opened.
TEST_F(StatisticsExport, AFullDiskKeepsTheOldFileAndSaysSo)
{
    // While the FullDisk object lives, the write fails with ENOSPC. The message must be the
    // write-failure text naming the path, and the old bytes "ancien" must stay.
    Add(geotest::kDijon, 3);
    tvtest::TempDir dir;
    const std::string path = dir.file("s.csv");
    tvtest::WriteFileBytes(path, "ancien");
    tvtest::RecordingSink sink;
    {
        tvtest::FullDisk full;
        EXPECT_FALSE(ExportStatisticsToFile(stats, 2, path, false, namer, &sink));
    }
    EXPECT_EQ(tvtest::ReadFileBytes(path), "ancien");
    EXPECT_EQ(sink.messages, std::vector<std::string>{FileWriteFailedText(path, ENOSPC)});
}

} // namespace
