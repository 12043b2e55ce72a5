/*
 * Holds one country's folder, the fields parsed from its description and the package that its
 * layer files read from. Open stores the folder and index and then calls ReadInfo. ReadInfo clears
 * the aliases and parses the description, and it opens the package only when the description could
 * be read. Copying is deleted because layer files keep a pointer into m_package.
 */
#pragma once
// One country of the map database: its description Info.mln and its package
// Info.fcp of layer files.
#include "mapengine/mapdb/GrpPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapCountry {
public:
    // The fields before the aliases come to 256 + 64 + 64 + 24 + 16 + 1024 = 1448 bytes, and the
    // 4-byte alias count brings this to 1452.
    static constexpr int kInfoFixedSize = 1452;
    // Each alias is stored as a fixed field of this many bytes, and only whole fields are read.
    static constexpr int kAliasSize = 64;

    CMapCountry() = default;
    CMapCountry(const CMapCountry&) = delete;
    CMapCountry& operator=(const CMapCountry&) = delete;

    // folderPath is the country's folder (Pays/<country>); a missing final
    // separator is added.
    void Open(const char* folderPath, int index);
    void ReadInfo();

    void SetShown(bool shown) { m_shown = shown; }
    void SetCurrent(bool current) { m_current = current; }
    bool IsShown() const { return m_shown; }
    bool IsCurrent() const { return m_current; }

    const std::string& GetFolder() const { return m_folder; }
    int GetIndex() const { return m_index; }
    const char* GetName() const { return m_name; }
    const char* GetTitle() const { return m_title; }
    const char* GetVersion() const { return m_version; }
    int32_t GetRoadDataCheck() const { return m_roadDataCheck; }
    int32_t GetReserved() const { return m_reserved; }
    float GetHomeX() const { return m_homeX; }
    float GetHomeY() const { return m_homeY; }
    float GetHomeScale() const { return m_homeScale; }
    int32_t GetCoordinateMode() const { return m_coordinateMode; }
    const char* GetDatum() const { return m_datum; }
    int GetAliasCount() const { return static_cast<int>(m_aliases.size()); }
    const char* GetAlias(int i) const;

    CGrpPackage& GetPackage() { return m_package; }
    const CGrpPackage& GetPackage() const { return m_package; }

private:
    void ParseInfo(const uint8_t* data, size_t size);

    std::string m_folder;
    int m_index = -1;
    char m_name[256] = {};
    char m_title[64] = {};
    char m_version[64] = {};
    int32_t m_roadDataCheck = 0;
    int32_t m_reserved = 0;
    float m_homeX = 0;
    float m_homeY = 0;
    float m_homeScale = 0;
    int32_t m_coordinateMode = 0;
    char m_datum[16] = {};
    uint8_t m_reservedBlock[1024] = {};
    std::vector<std::string> m_aliases;
    bool m_current = false;
    // A country counts as shown until it is told otherwise.
    bool m_shown = true;
    CGrpPackage m_package;
};
