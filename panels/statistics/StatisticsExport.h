#pragma once
// One level of a CAreaStatistics listed per country: as a file the user
// saves (text, semicolon-separated values or a word processor's HTML page,
// Windows-1252 with CR LF line ends) and as the lines of the statistics
// sheet printed after a statistics map.
#include <cstdint>
#include <string>
#include <vector>

class CAreaStatistics;
class AreaStatAccumulator;
class CMapCountry;
class CGeocoder;
class CMessageSink;

// Gives an area's name; false when the area has none.
class IAreaNamer {
public:
    virtual ~IAreaNamer() = default;
    virtual bool AreaName(const CMapCountry* country, int32_t areaId, std::string& name) = 0;
};

// The names of the geocoder's town layer.
class CGeocoderAreaNamer : public IAreaNamer {
public:
    explicit CGeocoderAreaNamer(CGeocoder& geocoder) : m_geocoder(geocoder) {}
    bool AreaName(const CMapCountry* country, int32_t areaId, std::string& name) override;

private:
    CGeocoder& m_geocoder;
};

struct StatExportRow {
    char name[128] = {};
    double value = 0;
    double share = 0; // -9999 when the grand total is 0
};

// Value descending, equal values by name; name ascending, equal names by
// value descending. Names compare folded (capitals without accents).
int CompareRowsByValue(const StatExportRow& a, const StatExportRow& b);
int CompareRowsByName(const StatExportRow& a, const StatExportRow& b);

// The named areas of a country whose sum at the level is not 0, with their
// shares, sorted.
std::vector<StatExportRow> CollectStatRows(const CAreaStatistics& stats, const AreaStatAccumulator& country,
                                           int level, bool byName, IAreaNamer& namer);

enum class StatExportFormat { None, Text, Csv, Html };
// By the path's last four characters, in any case: ".txt", ".csv", ".htm".
StatExportFormat StatExportFormatOf(const std::string& path);

// The file's bytes; empty for a level outside 0 to 2 or StatExportFormat::None.
std::string FormatStatisticsExport(const CAreaStatistics& stats, int level, bool byName, StatExportFormat format,
                                   IAreaNamer& namer);

// Writes the file in path's place; "Echec ouverture fichier." to sink when it
// cannot be created there, the write-failure message naming it and the
// reason when the writing fails or the folder may not be written (an old
// file is then left whole). Does nothing for a level
// outside 0 to 2.
bool ExportStatisticsToFile(const CAreaStatistics& stats, int level, const std::string& path, bool byName,
                            IAreaNamer& namer, CMessageSink* sink);

// The question of the export command: Yes orders by value, No by name.
extern const char* const kStatExportOrderQuestion;
extern const char* const kStatExportDialogTitle;
extern const char* const kStatExportFilter;

// The statistics sheet: count x 256-character slots, one line each, slots
// past the named rows left empty.
class CStatDisplayLines {
public:
    static constexpr int kLineSize = 256;

    static int CountDisplayLines(const CAreaStatistics& stats, int level);
    // Frees the previous lines, then builds those of the level (none for a
    // level outside 0 to 2).
    void BuildDisplayLines(const CAreaStatistics& stats, int level, IAreaNamer& namer);
    void FreeDisplayLines() { m_lines.clear(); }

    int GetCount() const { return static_cast<int>(m_lines.size() / kLineSize); }
    const char* GetLine(int i) const { return i >= 0 && i < GetCount() ? &m_lines[static_cast<std::size_t>(i) * kLineSize] : nullptr; }

private:
    std::vector<char> m_lines;
};
