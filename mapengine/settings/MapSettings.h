#pragma once
// What the map engine keeps between runs (map folder, home view, current
// format, country flags, display profiles) and what it finds in the map
// folder (country folders under Pays/, style sheets under Format/).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMapSettings {
public:
    static constexpr int kProfileSize = 120;
    static constexpr size_t kDatumMaxLength = 15;
    using Profile = std::array<uint8_t, kProfileSize>;

    CMapSettings() = default;
    ~CMapSettings() { Clear(); }

    // Reads the settings of maker\product; defaultVersion is the edition's
    // settings version, below which stored profiles 0 to 4 are emptied.
    void Load(const char* maker, const char* product, const char* defaultVersion);
    void Save(const char* maker, const char* product) const;
    // Empties the country and format tables with their flags and profiles.
    void Clear();

    // The map folder, ending with '/' (empty when none is set).
    const std::string& GetMapFolder() const { return m_mapFolder; }

    int GetCountryCount() const { return static_cast<int>(m_countryFolders.size()); }
    const char* GetCountryFolder(int i) const;
    int GetFormatCount() const { return static_cast<int>(m_formatFiles.size()); }
    const char* GetFormatFile(int i) const;

    bool IsCountryShown(int i) const;   // true when i is out of range
    bool IsCountryCurrent(int i) const; // false when i is out of range
    void SetCountryShown(int i, bool shown);
    void SetCountryCurrent(int i, bool current);

    // Null when i is out of range or no profile is stored for format i.
    const uint8_t* GetFormatProfile(int i) const;
    const uint8_t* GetFormatProfile2(int i) const;
    // The first min(length, 120) bytes become the profile, the rest zero; a
    // format without a profile also gets them as its second profile.
    void SetFormatProfile(int i, const uint8_t* bytes, int length);

    // The home view and the current format, read and written by the map view.
    float m_scale = 768.0f; // metres per pixel
    float m_x = 2.0f;
    float m_y = 48.0f;
    int32_t m_coordinateMode = 0;
    std::string m_datum = "WGS84";
    int32_t m_currentFormat = 0;
    bool m_positionNotStored = true; // until a stored position has been read

private:
    bool InRange(int i, size_t count) const { return i >= 0 && static_cast<size_t>(i) < count; }
    void ListMapFolder();
    void ReadPosition(const std::string& text);
    void ReadCountryFlags(const std::string& text);
    std::string FormatPosition() const;
    std::string FormatCountryFlags() const;

    std::string m_mapFolder;
    std::vector<std::string> m_countryFolders;
    std::vector<uint8_t> m_shown;
    std::vector<uint8_t> m_current;
    std::vector<std::string> m_formatFiles;
    std::vector<Profile> m_profiles;
    std::vector<Profile> m_profiles2;
    std::vector<uint8_t> m_profileAbsent; // 1 = no profile stored
};
