/*
 * Geocodes a whole CSV text and keeps the counts of the run. GeocodeCsvText reads the input
 * through ReadAddressText, walks its records with CCsvRecordReader, writes header and blank
 * records back, geocodes the others through CBatchGeocoder and appends the seven result columns
 * after the input's fields. The output is re-encoded in the input's character set with its first
 * line end. GeocodeSummary gathers per-level and per-status counts and the elapsed time for
 * Format; the progress callback runs every 500 geocoded rows and once at the end.
 */
#include "tools/geocode/GeocodeFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "mapengine/foundation/CsvCells.h"

namespace geocodetool {

// Windows-1252, in the order ResultFields writes its values; converted to UTF-8 when added to the
// header.
const char* const kResultColumns[7] = {"Niveau",   "Statut",   "Message",       "Longitude",
                                       "Latitude", "Unit\xE9", "Nom de l'unit\xE9"};

namespace {

// Indexed by level 0 to 6. Written to err by Format as they stand, not converted like the
// Windows-1252 names above.
const char* const kLevelNames[7] = {"non localisé", "pays", "région", "département", "commune", "rue", "numéro"};
// Indexed by the look-up status 0 to 4.
const char* const kStatusNames[5] = {"trouvé", "pays non couvert", "code postal absent", "commune non trouvée",
                                     "plusieurs communes"};

std::string Coordinate(double v)
{
    char text[32];
    // Six decimals of a degree is about 0.11 m of latitude.
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

std::string Percent(size_t n, size_t total)
{
    char text[32];
    // A zero total gives 0.0 rather than a division by zero; 3 of 8 gives " 37.5 %".
    std::snprintf(text, sizeof text, "%5.1f %%", total ? 100.0 * static_cast<double>(n) / static_cast<double>(total) : 0.0);
    return text;
}

} // namespace

const char* LevelName(int level)
{
    // A level out of range gives an empty name.
    return level >= 0 && level < static_cast<int>(std::size(kLevelNames)) ? kLevelNames[level] : "";
}

void GeocodeSummary::Add(const RowResult& r)
{
    ++rows;
    // Refused rows count in rows and errors only, never in levels or statuses.
    if (r.status == kRowError) {
        ++errors;
        return;
    }
    // The bounds checks leave an unexpected level or status counted in rows only.
    if (r.level >= 0 && r.level < static_cast<int>(levels.size()))
        ++levels[static_cast<size_t>(r.level)];
    if (r.status >= 0 && r.status < static_cast<int>(statuses.size()))
        ++statuses[static_cast<size_t>(r.status)];
}

std::string GeocodeSummary::Format() const
{
    std::string text;
    char line[160];
    std::snprintf(line, sizeof line, "%zu lignes en %.2f s (%.0f lignes/s), %zu refusées\n", rows, seconds,
                  seconds > 0 ? static_cast<double>(rows) / seconds : 0.0, errors);
    text += line;
    // Percentages are of the located rows: 10 rows with 2 refused and 4 at one level show 50.0 %
    // for that level.
    const size_t located = rows - errors;
    // Counts down, so the list runs from level 6 (numéro) to level 0.
    for (size_t l = levels.size(); l-- > 0;) {
        std::snprintf(line, sizeof line, "  niveau %zu (%s) : %zu (%s)\n", l, kLevelNames[l], levels[l],
                      Percent(levels[l], located).c_str());
        text += line;
    }
    for (size_t s = 0; s < statuses.size(); ++s) {
        std::snprintf(line, sizeof line, "  statut %zu (%s) : %zu (%s)\n", s, kStatusNames[s], statuses[s],
                      Percent(statuses[s], located).c_str());
        text += line;
    }
    return text;
}

std::vector<std::string> ResultFields(const RowResult& r)
{
    // Longitude and latitude stay empty when not positioned, the unit when its id is -1; text goes
    // back to UTF-8, the form the output is built in.
    return {std::to_string(r.level),
            std::to_string(r.status),
            Cp1252ToUtf8(r.message),
            r.positioned ? Coordinate(r.lon) : std::string(),
            r.positioned ? Coordinate(r.lat) : std::string(),
            r.unitId != -1 ? std::to_string(r.unitId) : std::string(),
            Cp1252ToUtf8(r.unitName)};
}

bool GeocodeCsvText(std::string_view input, CBatchGeocoder& geocoder, std::string& output, GeocodeSummary& summary,
                    BaseFileProblem* problem, const ProgressFn& progress)
{
    CsvFileText text;
    CsvFormat format;
    BaseFileProblem refused;
    if (!ReadAddressText(input, text, format, refused)) {
        if (problem)
            *problem = refused;
        return false;
    }
    const std::string& eol = format.lineEnd;
    std::string utf8;
    utf8.reserve(input.size() * 2);
    // The reader took the "sep=;" line off, so it is put back with the input's own line end.
    if (format.sepLine)
        utf8 += "sep=;" + eol;
    const auto start = std::chrono::steady_clock::now();
    CCsvRecordReader reader(text);
    CsvRecord record;
    size_t width = 0; // fields of the first record: the result columns line up after them
    bool first = true;
    while (reader.Next(record)) {
        // A file this command wrote comes back as it was read.
        for (std::string& f : record.fields)
            f = std::string(WithoutFormulaGuard(f));
        std::vector<std::string> fields = record.fields;
        // At least four; a first record of 6 fields gives width 6. Shorter later rows are padded
        // to it so the result columns line up; longer ones push theirs to the right.
        if (first)
            width = std::max(fields.size(), kAddressFields);
        if (fields.size() < width)
            fields.resize(width);
        // Only the first record can be a header, judged on its unpadded fields.
        if (first && IsHeaderRecord(record.fields)) {
            for (const char* name : kResultColumns)
                fields.push_back(Cp1252ToUtf8(name));
        } else if (IsBlankRecord(record)) {
            // A blank record is written back as read: unpadded, with no result columns, and not
            // counted in the summary.
            fields = record.fields;
        } else {
            RowResult r = geocoder.Geocode(ReadAddressRow(record));
            summary.Add(r);
            for (std::string& f : ResultFields(r))
                fields.push_back(std::move(f));
            // Reports the offset in the prepared text against its size, after every 500th geocoded
            // row.
            if (progress && summary.rows % 500 == 0)
                progress(summary.rows, reader.Offset(), text.text.size());
        }
        first = false;
        utf8 += FormatCsvRecord(fields);
        utf8 += eol;
    }
    // Back to the input's character set, so the output keeps its form.
    output = Utf8ToCsvCharset(utf8, format.charset);
    // Added, not set, so a summary reused over several calls keeps the total time.
    summary.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (progress)
        progress(summary.rows, text.text.size(), text.text.size());
    return true;
}

} // namespace geocodetool
