#pragma once
// A whole address file through the geocoder: every record written back in
// the file's own form (encoding, mark, line ends) with the result columns
// after its fields, and the counts of the run.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "tools/geocode/BatchGeocoder.h"
#include "tools/geocode/CsvText.h"

namespace geocodetool {

// Names of the columns added after the input's own, in a header row.
extern const char* const kResultColumns[7];

// The French name of a precision level, 0 to 6 ("commune", "rue",
// "numéro"), UTF-8; "" for another number.
const char* LevelName(int level);

struct GeocodeSummary {
    size_t rows = 0;   // records geocoded or refused (header and blank lines excluded)
    size_t errors = 0; // records refused (row error)
    std::array<size_t, 7> levels{};
    std::array<size_t, 5> statuses{};
    double seconds = 0;
    void Add(const RowResult& r);
    // French text for the console, UTF-8.
    std::string Format() const;
};

// Called every few hundred rows with the bytes read so far and the total.
using ProgressFn = std::function<void(size_t rowsDone, size_t bytesDone, size_t bytesTotal)>;

// Geocodes the file's bytes into output, in the file's own form. False, with
// why in problem, for a file the program's import refuses too
// (ReadAddressText); unreadable rows are written back with status -1 and
// their message.
bool GeocodeCsvText(std::string_view input, CBatchGeocoder& geocoder, std::string& output, GeocodeSummary& summary,
                    BaseFileProblem* problem = nullptr, const ProgressFn& progress = {});

// The result columns of one row, UTF-8.
std::vector<std::string> ResultFields(const RowResult& r);

} // namespace geocodetool
