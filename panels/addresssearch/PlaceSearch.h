#pragma once
// The place list of the address search: the units of one administrative
// level of a country of the address database (tables 12 to 15, in the
// alphabetical order of their names), the units above each, the name
// filter that finds a row from the start of its name, and the point the
// map centres on. No wx: the page shows what this gives.
#include <cstdint>
#include <string>
#include <vector>

class CGeocoder;
class CMapCountry;
class ColumnData;

struct PlaceColumn {
    const char* title; // Windows-1252
    int width;         // pixels
};

// Where the map goes for a row of the list, and what the user is told.
struct PlaceCentring {
    bool moves = false;
    float x = 0, y = 0;
    std::string note; // Windows-1252; empty when the place's own point is used
};

class CPlaceSearch {
public:
    static constexpr int kLevelCount = 4; // région, département, commune, agglomération
    static constexpr int kFirstLevelTable = 12;
    static constexpr int kEntryMax = 1023; // characters of a base entry

    explicit CPlaceSearch(CGeocoder& geocoder) : m_geocoder(geocoder) {}

    // A country's entry in the base list: its names joined with " - ".
    static std::string EntryText(const CMapCountry& country);
    // The entries of every country of the address database, in its order.
    std::vector<std::string> BaseEntries() const;
    // The first country whose entry equals text, or null.
    CMapCountry* FindDatabase(const std::string& text) const;

    void SetCountry(CMapCountry* country) { m_country = country; }
    CMapCountry* Country() const { return m_country; }
    // Any index is kept; one outside 0 to 3 selects no table.
    void SetLevel(int levelIndex) { m_level = levelIndex; }
    int Level() const { return m_level; }
    bool LevelInRange() const { return m_level >= 0 && m_level < kLevelCount; }

    // The list's columns for the current level (none outside 0 to 3).
    std::vector<PlaceColumn> Columns() const;
    int RowCount() const;
    // The unit id of a row, false when the table or the value is missing.
    bool UnitAt(int row, int32_t& unitId) const;
    // The name of the unit `column` levels above the row's unit; empty when
    // anything is missing.
    std::string CellText(int row, int column) const;
    std::string RowName(int row) const { return CellText(row, 0); }

    // The first row, in list order, whose name begins with typed (accents and
    // case ignored), else a row next to where it would sort; -1 when the
    // list or a table is missing.
    int FilterByName(const std::string& typed) const;

    // The point the map centres on for a row: the centre of the unit's
    // smallest area object, else (but for a région) the one boundary object
    // of its name inside its parent's extent. False leaves the map alone.
    bool PlacePoint(int row, float& x, float& y) const;
    // The row's point; for a place that has none (an agglomération inside its
    // commune), the point of the nearest unit above it that has one, with a
    // note naming that unit; else no move and a note saying why. Nothing at
    // all for a row outside the list.
    PlaceCentring CentringOf(int row) const;

private:
    const ColumnData* LevelColumn(int column) const;
    const ColumnData* TableColumnOf(int layerId, int column) const;
    std::string NameOfRow(const ColumnData* nameIndexes, const ColumnData* names, int row) const;
    int32_t Ancestor(int32_t unitId, int levels) const;
    bool BoundaryPoint(int32_t unitId, float& x, float& y) const;
    bool UnitPoint(int32_t unitId, float& x, float& y) const;
    // "sa commune", "son département", "sa région" by administrative level.
    static const char* UnitOfLevel(uint8_t level);

    CGeocoder& m_geocoder;
    CMapCountry* m_country = nullptr;
    int m_level = 0;
};
