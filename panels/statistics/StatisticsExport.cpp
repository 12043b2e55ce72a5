/*
 * Writes an area statistic as a plain-text, semicolon-separated or word-processor HTML file, and
 * builds the fixed-size lines of the statistics sheet. Every form follows the same path: the
 * title, then each country that has named non-zero areas at the chosen level with its rows, then
 * the non-zero DOM-TOM and International totals. CollectStatRows gathers and sorts one country's
 * rows through an IAreaNamer. ExportText turns literal newlines into CR LF but leaves field text
 * untouched, and ExportStatisticsToFile picks the form from the path's extension.
 */
#include "panels/statistics/StatisticsExport.h"

#include <algorithm>
#include <cstring>

#include "mapengine/foundation/CsvCells.h"
#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/NumberText.h"
#include "platform/messages/MessageSink.h"
#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileMessages.h"
#include "sources/geocoder/Geocoder.h"

// The two answers to this question correspond to the two orders that byName chooses between.
const char* const kStatExportOrderQuestion =
    "Voulez-vous classer les r\xE9sultats : \n\n - Oui : par valeur d\xE9" "croissante\n - Non : par ordre alphab\xE9tique ";
const char* const kStatExportDialogTitle = "Fichier d'exportation des statistiques";
// Filter pairs are separated by '|' and the list ends with '||'; each extension offered is one
// that StatExportFormatOf recognises.
const char* const kStatExportFilter = "Fichier html (*.htm)|*.htm|Fichier csv (*.csv)|*.csv|Fichier texte (*.txt)|*.txt||";

bool CGeocoderAreaNamer::AreaName(const CMapCountry* country, int32_t areaId, std::string& name)
{
    // Forwards to the geocoder; the const_cast is there because GetTownName takes a non-const
    // country.
    return m_geocoder.GetTownName(const_cast<CMapCountry*>(country), areaId, name);
}

namespace {

const char kUnitWord[] = "unit\xE9";

// The 64 folded characters a name sorts by.
std::string FoldedKey(const char* name)
{
    // The buffer is zero-filled and one byte longer than the key, so a name of 64 or more
    // characters is cut at 64 and still terminated.
    char buf[65] = {};
    std::strncpy(buf, name, 64);
    FoldTextToAscii(buf, 64);
    // All 64 bytes are kept, trailing zeros included, so a name sorts before any longer name that
    // begins with it.
    return std::string(buf, 64);
}

int CompareFoldedNames(const StatExportRow& a, const StatExportRow& b)
{
    const int c = FoldedKey(a.name).compare(FoldedKey(b.name)); // std::string compares as unsigned char
    // The result is narrowed to -1, 0 or 1 for the row comparers.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareValuesDescending(const StatExportRow& a, const StatExportRow& b)
{
    // Larger values come first, and equal values give 0 so the caller can break the tie.
    return a.value > b.value ? -1 : (a.value < b.value ? 1 : 0);
}

const char* CountryName(const AreaStatAccumulator& a)
{
    const char* alias = a.country ? a.country->GetAlias(0) : nullptr;
    // A missing country or alias gives an empty name instead of a null pointer.
    return alias ? alias : "";
}

// Gives a percentage of the grand total; for example, 25 of 200 gives 12.5. A zero grand total
// gives -9999, and every section then has withShare false, so that value is never printed.
double Share(double value, double grandTotal) { return grandTotal != 0 ? value * 100 / grandTotal : -9999.0; }

// printf's "%*.*f", in the C locale's form whatever the process locale.
std::string Num(double v, int width, int decimals)
{
    std::string s = FixedText(v, decimals);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// "%-35s".
std::string Left35(const std::string& s)
{
    // Longer names are left whole, which pushes the colon that follows to the right.
    return s.size() < 35 ? s + std::string(35 - s.size(), ' ') : s;
}

// Line breaks inside outside text would split a line of the text form.
std::string OneLine(std::string s)
{
    std::replace(s.begin(), s.end(), '\r', ' ');
    // Each CR and each LF becomes a space, so a CR LF pair becomes two spaces.
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::string HtmlText(const std::string& text)
{
    std::string s;
    // Line breaks are flattened first, then only &, < and > are replaced.
    for (char c : OneLine(text)) {
        if (c == '&')
            s += "&amp;";
        else if (c == '<')
            s += "&lt;";
        else if (c == '>')
            s += "&gt;";
        else
            s += c;
    }
    return s;
}

// The file's bytes: literal pieces have their "\n" written as CR LF, field
// texts go as they are (a quoted CSV field keeps its own line breaks).
class ExportText {
public:
    ExportText& operator<<(const std::string& literal)
    {
        for (char c : literal) {
            // A literal "\n" becomes CR LF; a '\r' already in a literal is copied unchanged, so a
            // literal CR LF would come out as CR CR LF.
            if (c == '\n')
                m_bytes += '\r';
            m_bytes += c;
        }
        return *this;
    }
    // Field bytes are appended unchanged, so quoted CSV cells keep their own line breaks and gain
    // no extra CR.
    void Field(const std::string& text) { m_bytes += text; }
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// One heading or row in any form: its name, its value, its share in percent and whether that share
// is shown.
struct Section {
    std::string name;
    double total;
    double share;
    bool withShare;
};

// ---- The text form

void TextLine(ExportText& out, const Section& s, const char* colonWithoutShare)
{
    // With a share, the name is padded to 35 and followed by ": ", the total right-aligned in 9
    // columns without decimals, four spaces, and the share in 5 columns with two decimals plus
    // "%".
    if (s.withShare)
        out << Left35(OneLine(s.name)) + ": " + Num(s.total, 9, 0) + "    " + Num(s.share, 5, 2) + "%\n";
    else
        out << Left35(OneLine(s.name)) + colonWithoutShare + Num(s.total, 9, 0) + "\n";
}

// Underlines each country heading and each outside heading in the text form.
const std::string kHyphens = std::string(25, '-') + "\n";

// ---- The semicolon form

void CsvLine(ExportText& out, const Section& s)
{
    // The name is written as a field so that CsvTextCell's quoting survives; the numbers are
    // written without padding.
    out.Field(CsvTextCell(s.name));
    if (s.withShare)
        out << ";" + FixedText(s.total, 0) + ";" + FixedText(s.share, 2) + "%;\n";
    else
        out << ";" + FixedText(s.total, 0) + ";;\n";
}

// ---- The word processor's HTML form

const char kHtmlHead[] =
    "<html xmlns:o=\"\"\nxmlns:w=\"\"\nxmlns=\"\">\n\n<head>\n"
    "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\n"
    "<meta name=ProgId content=\"\">\n<meta name=Generator content=\"\">\n<meta name=Originator content=\"\">\n"
    "<title>\n";

// Written right after the title text, it closes the title element and opens the h1 that repeats
// the title.
const char kHtmlBodyStart[] =
    "</title>\n<!--[if gte mso 9]><xml>\n <o:DocumentProperties>\n  <o:Author></o:Author>\n"
    "  <o:LastAuthor></o:LastAuthor>\n  <o:Revision>1</o:Revision>\n  <o:TotalTime>1</o:TotalTime>\n"
    "  <o:Created>2007-06-01T14:12:00Z</o:Created>\n  <o:LastSaved>2007-06-01T14:13:00Z</o:LastSaved>\n"
    "  <o:Pages>1</o:Pages>\n  <o:Company></o:Company>\n  <o:Lines>1</o:Lines>\n  <o:Paragraphs>1</o:Paragraphs>\n"
    "  <o:Version>9.3821</o:Version>\n </o:DocumentProperties>\n</xml><![endif]--><!--[if gte mso 9]><xml>\n"
    " <w:WordDocument>\n  <w:HyphenationZone>21</w:HyphenationZone>\n </w:WordDocument>\n</xml><![endif]-->\n"
    "<style>\n<!--\n"
    "p.MsoNormal, li.MsoNormal, div.MsoNormal\n\t{margin:0cm;\n\tmargin-bottom:.0001pt;\n\tfont-size:12.0pt;\n"
    "\tfont-family:Arial;}\n"
    "h1\n\t{margin-top:12.0pt;\n\tmargin-right:0cm;\n\tmargin-bottom:3.0pt;\n\tmargin-left:0cm;\n"
    "\tpage-break-after:avoid;\n\tfont-size:18.0pt;\n\tfont-family:Arial;}\n"
    "h2\n\t{margin-top:12.0pt;\n\tmargin-right:0cm;\n\tmargin-bottom:3.0pt;\n\tmargin-left:0cm;\n"
    "\tpage-break-after:avoid;\n\tfont-size:12.0pt;\n\tfont-family:Arial;\n\tfont-style:italic;}\n"
    "@page Section1\n\t{size:595.3pt 841.9pt;\n\tmargin:70.85pt 70.85pt 70.85pt 70.85pt;\n"
    "\tmso-header-margin:35.4pt;\n\tmso-footer-margin:35.4pt;}\n"
    "div.Section1\n\t{page:Section1;}\n-->\n</style>\n</head>\n\n"
    "<body lang=FR style='tab-interval:35.4pt'>\n\n<div class=Section1>\n\n"
    "<h1><u><span style='font-size:12.0pt'>";

const char kHtmlEmptyParagraph[] = "<p class=MsoNormal><span style='font-family:Arial'>&nbsp;<o:p></o:p></span></p>\n\n";
const char kHtmlHeadingOpen[] = "<h2><u><span style='font-family:Arial'>";
const char kHtmlHeadingClose[] = "<o:p></o:p></span></u></h2>\n\n";
const char kHtmlTableOpen[] =
    "<table border=1 cellspacing=0 cellpadding=0 style='border-collapse:collapse;border:none;"
    "mso-border-alt:solid windowtext .5pt;mso-padding-alt:0cm 3.5pt 0cm 3.5pt'>\n";
// Closes a cell that HtmlCell opened.
const char kHtmlCellEnd[] = "&nbsp;<u1:p></u1:p><o:p></o:p></span></p>\n  </td>\n";
const char kHtmlEnd[] =
    "<p class=MsoNormal><![if !supportEmptyParas]>&nbsp;<![endif]><o:p></o:p></p>\n\n</div>\n\n</body>\n\n</html>\n";

std::string HtmlCell(int width, const char* points, bool leftBorder)
{
    // width is given in pixels and points gives the same width in CSS points; every cell after the
    // first drops its left border, so adjacent collapsed borders are drawn once.
    return std::string("  <td width=") + std::to_string(width) + " valign=top style='width:" + points +
           ";border:solid windowtext .5pt;" + (leftBorder ? "" : "border-left:none;") +
           "padding:0cm 3.5pt 0cm 3.5pt'>\n  <p class=MsoNormal><span style='font-family:Arial'>";
}

void HtmlHeading(ExportText& out, const Section& s, const std::string& unit, bool lineBreak)
{
    out << kHtmlEmptyParagraph;
    out << kHtmlEmptyParagraph;
    out << kHtmlHeadingOpen;
    // A country heading without a share gets one space after the colon; every other heading gets
    // two.
    const std::string gap = lineBreak && !s.withShare ? ": " : ":  ";
    std::string text = Left35(HtmlText(s.name)) + gap + Num(s.total, 9, 0) + " " + HtmlText(unit);
    if (s.withShare)
        text += "   (" + FixedText(s.share, 2) + "%)";
    out.Field(text);
    // Only country headings end with a line break here; the caller closes the heading in both
    // cases.
    if (lineBreak)
        out << "\n";
}

void HtmlRow(ExportText& out, const StatExportRow& r, bool withShare)
{
    // Each row has three cells: the escaped name, the value without decimals, and the share or
    // nothing.
    out << " <tr>\n" + HtmlCell(251, "188.6pt", true);
    out.Field(HtmlText(r.name));
    out << kHtmlCellEnd;
    out << HtmlCell(158, "118.45pt", false) + FixedText(r.value, 0) + kHtmlCellEnd;
    out << HtmlCell(205, "153.55pt", false) + (withShare ? FixedText(r.share, 2) + "%" : std::string()) +
               kHtmlCellEnd + " </tr>\n";
}

std::string TitleLine(const CAreaStatistics& s, const char* gap)
{
    // The title, subtitle and unit joined by gap; the HTML form writes it both in the head's title
    // and in the h1.
    return std::string(s.title) + gap + s.subtitle + gap + "(" + kUnitWord + " : " + s.unit + ")";
}

// ---- Shared walk

std::vector<Section> OutsideSections(const CAreaStatistics& stats, const char* domTomName)
{
    std::vector<Section> out;
    // DOM-TOM comes before International, and each appears only when its total is non-zero; the
    // caller passes the DOM-TOM spelling because the HTML form uses a different case.
    const bool share = stats.grandTotal != 0;
    if (stats.domTomTotal != 0)
        out.push_back({domTomName, stats.domTomTotal, Share(stats.domTomTotal, stats.grandTotal), share});
    if (stats.internationalTotal != 0)
        out.push_back({"International", stats.internationalTotal, Share(stats.internationalTotal, stats.grandTotal),
                       share});
    return out;
}

Section CountrySection(const CAreaStatistics& stats, const AreaStatAccumulator& a)
{
    // The heading's total is the country's whole accumulated total, which can differ from the sum
    // of the named rows.
    return {CountryName(a), a.total, Share(a.total, stats.grandTotal), stats.grandTotal != 0};
}

// The share was computed when the row was collected; the share argument only decides whether it is
// shown.
Section RowSection(const StatExportRow& r, bool share) { return {r.name, r.value, r.share, share}; }

// Each country in list order with its rows (none when no area is named and non-zero).
template <typename Fn>
void ForEachCountryRows(const CAreaStatistics& stats, int level, bool byName, IAreaNamer& namer, Fn fn)
{
    // fn is called for every country, including those with no rows, and each writer decides what
    // to do then.
    for (int i = 0; i < stats.GetAccumulatorCount(); ++i) {
        const AreaStatAccumulator& a = *stats.GetAccumulator(i);
        fn(a, CollectStatRows(stats, a, level, byName, namer));
    }
}

void WriteText(ExportText& out, const CAreaStatistics& stats, int level, bool byName, IAreaNamer& namer)
{
    const bool share = stats.grandTotal != 0;
    // The title is flattened so that the text form's first line stays a single line.
    out << OneLine(std::string(stats.title) + " " + stats.subtitle + " (" + kUnitWord + " : " + stats.unit + ")") + "\n";
    ForEachCountryRows(stats, level, byName, namer, [&](const AreaStatAccumulator& a, const auto& rows) {
        // A country with no named non-zero area is left out of the text form entirely.
        if (rows.empty())
            return;
        out << "\n\n";
        TextLine(out, CountrySection(stats, a), ": ");
        out << kHyphens;
        for (const StatExportRow& r : rows)
            TextLine(out, RowSection(r, share), ": ");
    });
    for (const Section& s : OutsideSections(stats, "DOM-TOM")) {
        out << "\n\n";
        // Outside sections put " : " before the total and have no rows under them.
        TextLine(out, s, " : ");
        out << kHyphens;
    }
}

void WriteCsv(ExportText& out, const CAreaStatistics& stats, int level, bool byName, IAreaNamer& namer)
{
    const bool share = stats.grandTotal != 0;
    // Title and subtitle form one cell, followed by the unit word and the unit.
    out.Field(CsvTextCell(std::string(stats.title) + " " + stats.subtitle));
    out << std::string("; ") + kUnitWord + ";";
    out.Field(CsvTextCell(stats.unit));
    out << ";\n";
    ForEachCountryRows(stats, level, byName, namer, [&](const AreaStatAccumulator& a, const auto& rows) {
        if (rows.empty())
            return;
        out << "\n\n";
        CsvLine(out, CountrySection(stats, a));
        out << "\n";
        for (const StatExportRow& r : rows)
            CsvLine(out, RowSection(r, share));
    });
    for (const Section& s : OutsideSections(stats, "DOM-TOM")) {
        out << "\n\n";
        CsvLine(out, s);
        out << "\n";
    }
}

void WriteHtml(ExportText& out, const CAreaStatistics& stats, int level, bool byName, IAreaNamer& namer)
{
    const bool share = stats.grandTotal != 0;
    out << kHtmlHead;
    out.Field(HtmlText(TitleLine(stats, "  ")));
    out << "\n";
    out << kHtmlBodyStart;
    out.Field(HtmlText(TitleLine(stats, "  ")));
    out << "\n<o:p></o:p></span></u></h1>\n\n";
    ForEachCountryRows(stats, level, byName, namer, [&](const AreaStatAccumulator& a, const auto& rows) {
        if (!rows.empty()) {
            // A country with rows gets a heading, an empty paragraph and a table with one row per
            // area.
            HtmlHeading(out, CountrySection(stats, a), stats.unit, true);
            out << kHtmlHeadingClose;
            out << kHtmlEmptyParagraph;
            out << kHtmlTableOpen;
            for (const StatExportRow& r : rows)
                HtmlRow(out, r, share);
        }
        out << "</table>\n\n";
    });
    for (const Section& s : OutsideSections(stats, "Dom-Tom")) {
        // Outside headings are closed straight away, with no line break and no table.
        HtmlHeading(out, s, stats.unit, false);
        out << kHtmlHeadingClose;
        out << kHtmlEmptyParagraph;
    }
    out << kHtmlEnd;
}

// Levels 0 to 2 select one of an accumulator's area tables; every entry point that checks this
// produces nothing for any other level.
bool ValidLevel(int level) { return level >= 0 && level <= 2; }

} // namespace

int CompareRowsByValue(const StatExportRow& a, const StatExportRow& b)
{
    const int c = CompareValuesDescending(a, b);
    // Ties on value fall back to the folded name.
    return c ? c : CompareFoldedNames(a, b);
}

int CompareRowsByName(const StatExportRow& a, const StatExportRow& b)
{
    const int c = CompareFoldedNames(a, b);
    // Ties on folded name fall back to the larger value first.
    return c ? c : CompareValuesDescending(a, b);
}

std::vector<StatExportRow> CollectStatRows(const CAreaStatistics& stats, const AreaStatAccumulator& country,
                                           int level, bool byName, IAreaNamer& namer)
{
    std::vector<StatExportRow> rows;
    if (!ValidLevel(level))
        return rows;
    HashCursor cursor;
    std::string name;
    // The level's hash table is walked in its own order; the sort below decides the final order.
    for (void* p = country.tables[level].GetFirst(cursor); p; p = country.tables[level].GetNext(cursor)) {
        const auto* e = static_cast<const AreaStatEntry*>(p);
        // Areas with a zero sum, or with no name from the namer, are dropped; the name string is
        // reused from one entry to the next.
        if (e->sum == 0 || !namer.AreaName(country.country, e->areaId, name))
            continue;
        StatExportRow r;
        // A name longer than the row's buffer is cut to fit and terminated.
        std::snprintf(r.name, sizeof r.name, "%s", name.c_str());
        r.value = e->sum;
        r.share = Share(e->sum, stats.grandTotal);
        rows.push_back(r);
    }
    auto compare = byName ? CompareRowsByName : CompareRowsByValue;
    // std::sort needs a strict weak order, hence compare(a, b) < 0; rows equal in both value and
    // folded name may come out in either order.
    std::sort(rows.begin(), rows.end(), [&](const StatExportRow& a, const StatExportRow& b) { return compare(a, b) < 0; });
    return rows;
}

StatExportFormat StatExportFormatOf(const std::string& path)
{
    // Only the last four characters count, compared without regard to case. Example: "Stats.CSV"
    // gives Csv, while "report.html" gives None because it ends in "html".
    if (path.size() < 4)
        return StatExportFormat::None;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (end == ".txt")
        return StatExportFormat::Text;
    if (end == ".csv")
        return StatExportFormat::Csv;
    if (end == ".htm")
        return StatExportFormat::Html;
    return StatExportFormat::None;
}

std::string FormatStatisticsExport(const CAreaStatistics& stats, int level, bool byName, StatExportFormat format,
                                   IAreaNamer& namer)
{
    ExportText out;
    // An invalid level, or the None format, gives an empty string.
    if (!ValidLevel(level))
        return {};
    switch (format) {
    case StatExportFormat::Text:
        WriteText(out, stats, level, byName, namer);
        break;
    case StatExportFormat::Csv:
        WriteCsv(out, stats, level, byName, namer);
        break;
    case StatExportFormat::Html:
        WriteHtml(out, stats, level, byName, namer);
        break;
    case StatExportFormat::None:
        break;
    }
    return out.Take();
}

bool ExportStatisticsToFile(const CAreaStatistics& stats, int level, const std::string& path, bool byName,
                            IAreaNamer& namer, CMessageSink* sink)
{
    if (!ValidLevel(level))
        return false;
    // The form follows the path's extension; WriteUserFile fills failure when the write does not
    // succeed.
    const std::string bytes = FormatStatisticsExport(stats, level, byName, StatExportFormatOf(path), namer);
    tvsettings::WriteFailure failure;
    if (tvsettings::WriteUserFile(path, bytes, &failure))
        return true;
    // Without a sink, the only sign of failure is the false return.
    if (sink)
        sink->ShowMessage(ExportFailedText(path, failure, "Echec ouverture fichier."));
    return false;
}

// ---- The statistics sheet

namespace {

// Counts the entries of the level's table with a non-zero sum; count, when given, receives that
// number.
bool HasNonZeroEntry(const AreaStatAccumulator& a, int level, int* count)
{
    HashCursor cursor;
    int n = 0;
    for (void* p = a.tables[level].GetFirst(cursor); p; p = a.tables[level].GetNext(cursor))
        n += static_cast<const AreaStatEntry*>(p)->sum != 0;
    if (count)
        *count = n;
    return n > 0;
}

std::string SheetLine(const Section& s, bool heading)
{
    // Sheet lines separate their fields with ':' alone, and a heading is marked by a leading '#'.
    std::string line = (heading ? "#" : "") + Left35(OneLine(s.name)) + ":" + FixedText(s.total, 0);
    if (s.withShare)
        line += ":" + Num(s.share, 5, 2) + "%";
    return line + "\n";
}

} // namespace

int CStatDisplayLines::CountDisplayLines(const CAreaStatistics& stats, int level)
{
    if (!ValidLevel(level))
        return 0;
    int lines = 0;
    for (int i = 0; i < stats.GetAccumulatorCount(); ++i) {
        int n = 0;
        // A country with n non-zero areas takes n + 3 lines (heading, blank, n rows, blank); for
        // example, 5 areas take 8 lines. Each non-zero outside total takes 2 lines.
        if (HasNonZeroEntry(*stats.GetAccumulator(i), level, &n))
            lines += n + 3;
    }
    return lines + (stats.domTomTotal != 0 ? 2 : 0) + (stats.internationalTotal != 0 ? 2 : 0);
}

void CStatDisplayLines::BuildDisplayLines(const CAreaStatistics& stats, int level, IAreaNamer& namer)
{
    // Earlier lines are freed first, so an invalid level leaves the sheet empty.
    FreeDisplayLines();
    if (!ValidLevel(level))
        return;
    const int count = CountDisplayLines(stats, level);
    // One flat, zero-filled buffer of count lines of kLineSize bytes each; a slot that is never
    // written stays an empty line.
    m_lines.assign(static_cast<std::size_t>(count) * kLineSize, '\0');
    int slot = 0;
    auto put = [&](const std::string& line) {
        // Areas the namer cannot name are counted but not written, so trailing slots can stay
        // empty; any slot at or past count is skipped.
        if (slot < count)
            std::snprintf(&m_lines[static_cast<std::size_t>(slot) * kLineSize], kLineSize, "%s", line.c_str());
        ++slot;
    };
    const bool share = stats.grandTotal != 0;
    for (int i = 0; i < stats.GetAccumulatorCount(); ++i) {
        const AreaStatAccumulator& a = *stats.GetAccumulator(i);
        if (!HasNonZeroEntry(a, level, nullptr))
            continue;
        put(SheetLine(CountrySection(stats, a), true));
        // Skipping a slot leaves the blank line after the heading.
        ++slot;
        // The sheet always lists rows by name.
        for (const StatExportRow& r : CollectStatRows(stats, a, level, true, namer))
            put(SheetLine(RowSection(r, share), false));
        // Leaves the blank line that closes the country.
        ++slot;
    }
    for (const Section& s : OutsideSections(stats, "DOM-TOM")) {
        put(SheetLine(s, true));
        // Leaves the blank line after each outside heading, matching the 2 lines that
        // CountDisplayLines counts for it.
        ++slot;
    }
}
