#include "mapengine/mapdb/MapCountry.h"

#include "mapengine/mapdb/ByteReader.h"
#include "platform/settings/FileBytes.h"

#include <algorithm>

namespace {

// The whole description file, read at its own size; it is small, but a file
// far larger than any description is read only up to 16 MiB (nothing beyond
// the aliases is used).
bool ReadSmallFile(const std::string& path, std::vector<uint8_t>& out)
{
    constexpr size_t kMax = 16 * 1024 * 1024;
    std::string bytes;
    if (!tvsettings::ReadRegularFile(path, bytes, kMax))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

void CMapCountry::Open(const char* folderPath, int index)
{
    m_folder = folderPath ? folderPath : "";
    if (!m_folder.empty() && m_folder.back() != '/' && m_folder.back() != '\\')
        m_folder += '/';
    m_index = index;
    ReadInfo();
}

const char* CMapCountry::GetAlias(int i) const
{
    return (i >= 0 && i < GetAliasCount()) ? m_aliases[static_cast<size_t>(i)].c_str() : nullptr;
}

void CMapCountry::ReadInfo()
{
    m_aliases.clear();
    std::vector<uint8_t> data;
    if (!ReadSmallFile(m_folder + "Info.mln", data))
        return;
    ParseInfo(data.data(), data.size());
    m_package.Open((m_folder + "Info.fcp").c_str());
}

// Fields are read in file order; a short file leaves the rest as they were.
// The alias count is trusted only as far as whole aliases exist.
void CMapCountry::ParseInfo(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    char field[256];
    if (!in.Bytes(field, 256))
        return;
    CopyTextField(m_name, sizeof m_name, field, 256);
    if (!in.Bytes(field, 64))
        return;
    CopyTextField(m_title, sizeof m_title, field, 64);
    if (!in.Bytes(field, 64))
        return;
    CopyTextField(m_version, sizeof m_version, field, 64);
    if (!in.Get(m_roadDataCheck) || !in.Get(m_reserved) || !in.Get(m_homeX) || !in.Get(m_homeY)
        || !in.Get(m_homeScale) || !in.Get(m_coordinateMode))
        return;
    if (!in.Bytes(field, 16))
        return;
    CopyTextField(m_datum, sizeof m_datum, field, 16);
    if (!in.Bytes(m_reservedBlock, sizeof m_reservedBlock))
        return;
    int32_t count = 0;
    if (!in.Get(count) || count <= 0)
        return;
    size_t whole = in.Remaining() / kAliasSize;
    size_t n = std::min(static_cast<size_t>(count), whole);
    m_aliases.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char alias[kAliasSize];
        in.Bytes(field, kAliasSize);
        CopyTextField(alias, sizeof alias, field, kAliasSize);
        m_aliases.emplace_back(alias);
    }
}
