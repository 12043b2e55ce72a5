/*
 * Loads and saves CMapSettings through the registry and builds its tables from the map folder.
 * Load empties the tables, reads the map folder from the machine-wide key and lists its Pays/ and
 * Format/ entries with ListMapFolder, which sizes the flag and profile vectors. Only then does it
 * read the user's position, format, country flags and profiles into those vectors. Values are
 * stored as texts: comma lists for the position and flags, hexadecimal for the profiles. Each is
 * parsed leniently, so damaged text leaves defaults or zeros instead of failing.
 */
#include "mapengine/settings/MapSettings.h"

#include "mapengine/foundation/FileList.h"
#include "mapengine/foundation/RegistrySettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// Numbers in settings are read and written in the C locale's form whatever
// the user's locale, as the stored texts are shared with other programs.

void SkipSpaces(std::string_view text, size_t& pos)
{
    // Space and the characters from tab to carriage return, which are the C locale's whitespace.
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
        ++pos;
}

// A leading number as atol/atof take it (spaces, a sign, the digits); pos
// moves past it. Null when there is none.
template <typename T>
std::optional<T> ReadNumber(std::string_view text, size_t& pos)
{
    size_t at = pos;
    SkipSpaces(text, at);
    // from_chars takes no '+', so one is skipped here. A '+' followed by '-' is left in place, so
    // "+-3" reads as no number, as it would with atol.
    if (at < text.size() && text[at] == '+' && at + 1 < text.size() && text[at + 1] != '-')
        ++at;
    T value{};
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // When nothing is parsed, pos stays where it was. A number out of range is passed over but
    // still gives null.
    if (end == text.data() + at)
        return std::nullopt;
    pos = static_cast<size_t>(end - text.data());
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

void SkipOne(std::string_view text, size_t& pos)
{
    if (pos < text.size())
        ++pos;
}

// A float field of the view. A field that is not a finite number in range (or
// not positive when it must be) leaves the target as it was.
void ReadFloatField(std::string_view text, size_t& pos, float& target, bool positive)
{
    size_t before = pos;
    auto value = ReadNumber<double>(text, pos);
    // When there is no number here, pos moves to the next comma or to the end, so that the
    // caller's SkipOne lands on the following field. For "x,48" the target keeps its value and pos
    // stops at the comma.
    if (pos == before) {
        size_t comma = text.find(',', pos);
        pos = comma == std::string_view::npos ? text.size() : comma;
    }
    if (value && std::isfinite(*value) && std::fabs(*value) <= std::numeric_limits<float>::max() &&
        (!positive || *value > 0))
        target = static_cast<float>(*value);
}

std::string FormatFixed(double value, int precision, bool plusSign)
{
    char buf[128];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    std::string text(buf, result.ptr);
    if (plusSign && !text.empty() && text[0] != '-')
        text.insert(text.begin(), '+');
    return text;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string FormatProfile(const CMapSettings::Profile& profile)
{
    std::string text;
    for (uint8_t b : profile) {
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 15];
    }
    return text;
}

// Two hexadecimal digits per byte; a shorter or damaged text gives the bytes
// read up to there, the rest zero.
CMapSettings::Profile ReadProfile(std::string_view text)
{
    CMapSettings::Profile profile{};
    // Only whole pairs are read, so an odd last digit is dropped. A pair that is not two hex
    // digits, such as "0G", ends the loop and leaves that byte zero.
    for (size_t i = 0; i < profile.size() && 2 * i + 1 < text.size(); ++i) {
        const char* pair = text.data() + 2 * i;
        uint8_t byte = 0;
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2)
            break;
        profile[i] = byte;
    }
    return profile;
}

std::string Join(const char* maker, const char* product, const char* tail = nullptr)
{
    std::string path = std::string(maker ? maker : "") + '\\' + (product ? product : "");
    if (tail)
        path += tail;
    return path;
}

// The profiles the program keeps are those of the first formats.
constexpr int kClearedProfiles = 5;

} // namespace

// The map folder and the public view fields are kept. Only the tables are emptied; ListMapFolder
// refills them by appending.
void CMapSettings::Clear()
{
    m_countryFolders.clear();
    m_shown.clear();
    m_current.clear();
    m_formatFiles.clear();
    m_profiles.clear();
    m_profiles2.clear();
    m_profileAbsent.clear();
}

const char* CMapSettings::GetCountryFolder(int i) const
{
    return InRange(i, m_countryFolders.size()) ? m_countryFolders[static_cast<size_t>(i)].c_str() : nullptr;
}

const char* CMapSettings::GetFormatFile(int i) const
{
    return InRange(i, m_formatFiles.size()) ? m_formatFiles[static_cast<size_t>(i)].c_str() : nullptr;
}

bool CMapSettings::IsCountryShown(int i) const
{
    return !InRange(i, m_shown.size()) || m_shown[static_cast<size_t>(i)] != 0;
}

bool CMapSettings::IsCountryCurrent(int i) const
{
    return InRange(i, m_current.size()) && m_current[static_cast<size_t>(i)] != 0;
}

void CMapSettings::SetCountryShown(int i, bool shown)
{
    if (InRange(i, m_shown.size()))
        m_shown[static_cast<size_t>(i)] = shown;
}

void CMapSettings::SetCountryCurrent(int i, bool current)
{
    if (InRange(i, m_current.size()))
        m_current[static_cast<size_t>(i)] = current;
}

const uint8_t* CMapSettings::GetFormatProfile(int i) const
{
    if (!InRange(i, m_profileAbsent.size()) || m_profileAbsent[static_cast<size_t>(i)])
        return nullptr;
    return m_profiles[static_cast<size_t>(i)].data();
}

const uint8_t* CMapSettings::GetFormatProfile2(int i) const
{
    // The second profile is given out only while the first one is stored.
    if (!GetFormatProfile(i))
        return nullptr;
    return m_profiles2[static_cast<size_t>(i)].data();
}

void CMapSettings::SetFormatProfile(int i, const uint8_t* bytes, int length)
{
    // ListMapFolder sizes m_profileAbsent and m_profiles2 with m_profiles, so this one check
    // covers all three.
    if (!InRange(i, m_profiles.size()))
        return;
    const size_t index = static_cast<size_t>(i);
    Profile profile{};
    if (bytes && length > 0)
        std::copy_n(bytes, std::min(length, kProfileSize), profile.begin());
    m_profiles[index] = profile;
    if (m_profileAbsent[index])
        m_profiles2[index] = profile;
    m_profileAbsent[index] = 0;
}

// Country folders of Pays/ and style sheets of Format/, each sorted by bytes;
// the first country is the current one.
void CMapSettings::ListMapFolder()
{
    // Without a map folder nothing is listed and every table stays empty, so every index is out of
    // range.
    if (m_mapFolder.empty())
        return;
    CFileList list;
    if (list.ListFolders((m_mapFolder + "Pays/").c_str()))
        for (int i = 0; i < list.GetCount(); ++i)
            m_countryFolders.push_back(std::string(list.GetAt(i)) + '/');
    if (list.ListFiles((m_mapFolder + "Format/").c_str(), nullptr))
        for (int i = 0; i < list.GetCount(); ++i)
            m_formatFiles.push_back(list.GetAt(i));
    // The stored flags and profiles are keyed by index, so they follow name order. Adding or
    // removing a file shifts the indexes of every name after it.
    std::sort(m_countryFolders.begin(), m_countryFolders.end());
    std::sort(m_formatFiles.begin(), m_formatFiles.end());

    // These are the defaults until the stored flags are read: every country shown and only the
    // first current. Load then sets m_profileAbsent from the stored texts.
    m_shown.assign(m_countryFolders.size(), 1);
    m_current.assign(m_countryFolders.size(), 0);
    if (!m_current.empty())
        m_current[0] = 1;
    m_profiles.assign(m_formatFiles.size(), Profile{});
    m_profiles2.assign(m_formatFiles.size(), Profile{});
    m_profileAbsent.assign(m_formatFiles.size(), 0);
}

// "mode,datum,scale,x,y"; without a comma after the datum only the mode is taken.
void CMapSettings::ReadPosition(const std::string& text)
{
    if (text.empty())
        return;
    // Any non-empty stored text marks the position as stored, even one that fails to parse.
    m_positionNotStored = false;
    size_t pos = 0;
    m_coordinateMode = ReadNumber<int32_t>(text, pos).value_or(0);
    SkipOne(text, pos);
    size_t comma = text.find(',', pos);
    if (comma == std::string::npos)
        return;
    m_datum = text.substr(pos, std::min(comma - pos, kDatumMaxLength));
    pos = comma + 1;
    // "1,WGS84,768.0000,+2.000000,+48.000000" gives mode 1, datum WGS84, scale 768, x 2 and y 48.
    // A scale of 0 or below keeps the current one.
    ReadFloatField(text, pos, m_scale, true);
    SkipOne(text, pos);
    ReadFloatField(text, pos, m_x, false);
    SkipOne(text, pos);
    ReadFloatField(text, pos, m_y, false);
}

// "shown,current," per country in list order, while text remains.
void CMapSettings::ReadCountryFlags(const std::string& text)
{
    size_t pos = 0;
    // Reading stops at the end of the text, so later countries keep their ListMapFolder defaults;
    // the default "1,1" sets only the first country. A field with no number reads as 0.
    for (size_t i = 0; i < m_shown.size() && pos < text.size(); ++i) {
        m_shown[i] = ReadNumber<long>(text, pos).value_or(0) != 0;
        SkipOne(text, pos);
        if (pos < text.size()) {
            m_current[i] = ReadNumber<long>(text, pos).value_or(0) != 0;
            SkipOne(text, pos);
        }
    }
}

std::string CMapSettings::FormatPosition() const
{
    // This is the form ReadPosition reads; the defaults give
    // "0,WGS84,768.0000,+2.000000,+48.000000".
    return std::to_string(m_coordinateMode) + ',' + m_datum + ',' + FormatFixed(m_scale, 4, false) + ',' +
           FormatFixed(m_x, 6, true) + ',' + FormatFixed(m_y, 6, true);
}

std::string CMapSettings::FormatCountryFlags() const
{
    std::string text;
    // Each country writes "shown,current," as 0 or 1, trailing comma included. ListMapFolder gives
    // m_current the same length as m_shown.
    for (size_t i = 0; i < m_shown.size(); ++i)
        text += std::to_string(int(m_shown[i] != 0)) + ',' + std::to_string(int(m_current[i] != 0)) + ',';
    return text;
}

void CMapSettings::Load(const char* maker, const char* product, const char* defaultVersion)
{
    Clear();
    CRegistrySettings reg;
    tvsettings::SettingsBatch batch(reg.Store());

    reg.SetKey(HKEY_LOCAL_MACHINE, "SOFTWARE");
    // Only the map folder comes from the machine-wide key; every later read and write uses the
    // user's key.
    m_mapFolder = MakeFolderPath(reg.GetString(Join(maker, product, "\\Mirelune\\Settings").c_str(), "DossierCarto", ""));
    ListMapFolder();

    reg.SetKey(HKEY_CURRENT_USER, "Software");
    const std::string productKey = Join(maker, product);
    const std::string edition = defaultVersion ? defaultVersion : "";
    // The stored version is read before this edition's version overwrites it, so the comparison
    // below sees the old value. When no version is stored, the default is the edition itself, and
    // nothing is cleared.
    const std::string stored = reg.GetString(productKey.c_str(), "Version", edition.c_str());
    reg.SetString(productKey.c_str(), "Version", edition.c_str());
    size_t pos = 0, editionPos = 0;
    const std::string profileKey = Join(maker, product, "\\Mirelune\\Profil");
    // Versions compare by their leading numbers, and a text with none counts as 0. A stored "2.1"
    // under edition "3.0" empties profiles 0 to 4 and D0 to D4 before they are read below, so
    // those formats load without a profile.
    if (ReadNumber<double>(stored, pos).value_or(0) < ReadNumber<double>(edition, editionPos).value_or(0)) {
        for (int i = 0; i < kClearedProfiles; ++i) {
            reg.SetString(profileKey.c_str(), std::to_string(i).c_str(), "");
            reg.SetString(profileKey.c_str(), ("D" + std::to_string(i)).c_str(), "");
        }
    }

    const std::string mapKey = Join(maker, product, "\\Mirelune");
    ReadPosition(reg.GetString(mapKey.c_str(), "Position2D", ""));
    pos = 0;
    // A first start opens on the first format, the general map: the formats
    // from 2 on are the statistics maps (communes, départements, régions).
    m_currentFormat = ReadNumber<int32_t>(reg.GetString(mapKey.c_str(), "Format2D", "0"), pos).value_or(0);
    ReadCountryFlags(reg.GetString(mapKey.c_str(), "EtatPays", "1,1"));

    // An empty first text marks the format as having no profile and leaves its zeros. The D text
    // is read on its own and may fill m_profiles2 even then.
    for (size_t i = 0; i < m_formatFiles.size(); ++i) {
        const std::string first = reg.GetString(profileKey.c_str(), std::to_string(i).c_str(), "");
        m_profileAbsent[i] = first.empty();
        if (!first.empty())
            m_profiles[i] = ReadProfile(first);
        const std::string second = reg.GetString(profileKey.c_str(), ("D" + std::to_string(i)).c_str(), "");
        if (!second.empty())
            m_profiles2[i] = ReadProfile(second);
    }
}

void CMapSettings::Save(const char* maker, const char* product) const
{
    CRegistrySettings reg;
    tvsettings::SettingsBatch batch(reg.Store());
    reg.SetKey(HKEY_CURRENT_USER, "Software");

    // Save writes neither the map folder nor Version.
    const std::string mapKey = Join(maker, product, "\\Mirelune");
    reg.SetString(mapKey.c_str(), "Position2D", FormatPosition().c_str());
    reg.SetString(mapKey.c_str(), "Format2D", std::to_string(m_currentFormat).c_str());
    reg.SetString(mapKey.c_str(), "EtatPays", FormatCountryFlags().c_str());

    const std::string profileKey = Join(maker, product, "\\Mirelune\\Profil");
    for (size_t i = 0; i < m_formatFiles.size(); ++i) {
        reg.SetString(profileKey.c_str(), std::to_string(i).c_str(), FormatProfile(m_profiles[i]).c_str());
        reg.SetString(profileKey.c_str(), ("D" + std::to_string(i)).c_str(), FormatProfile(m_profiles2[i]).c_str());
    }
}
