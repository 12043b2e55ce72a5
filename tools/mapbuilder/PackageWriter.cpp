/*
 * Lays out GRP packages: a header with the member count and directory size, a directory sorted by
 * CompareMemberNames, then the members in the order given. EncodePackage builds a whole package in
 * memory. PackageFileWriter writes members straight into a file whose header and directory space
 * is reserved by Create, then fills that space in Close; once a step fails m_ok stays false and
 * later calls fail. WriteCountry drives it together with the country description.
 */
#include "tools/mapbuilder/PackageWriter.h"

#include "mapengine/mapdb/GrpPackage.h"
#include "platform/settings/AtomicFile.h"
#include "tools/mapbuilder/ByteWriter.h"
#include "tools/mapbuilder/CountryWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace mapbuilder {

namespace {

constexpr int kHeader = CGrpPackage::kHeaderSize;
constexpr int kEntry = CGrpPackage::kEntrySize;

template <class E>
void SortByFold(std::vector<E>& entries)
{
    // Stable, so names with equal folds keep the order they were added in.
    std::stable_sort(entries.begin(), entries.end(), [](const E& a, const E& b) {
        return CompareMemberNames(a.name.c_str(), b.name.c_str()) < 0;
    });
}

struct DirEntry {
    std::string name;
    int64_t size;
    int64_t offset;
};

// Writes 1040 header bytes and 108 bytes per entry; names are cut to 23 bytes and a NUL, sizes and
// offsets to 32 bits.
std::string EncodeHeaderAndDirectory(std::vector<DirEntry> entries)
{
    SortByFold(entries);
    ByteWriter out;
    out.Raw(std::string("GRP\0", 4));
    out.I32(static_cast<int32_t>(entries.size()));
    out.I32(static_cast<int32_t>(entries.size() * kEntry));
    out.Zeros(1028);
    for (const DirEntry& e : entries) {
        out.Text(e.name, 24).I32(static_cast<int32_t>(e.size)).I32(static_cast<int32_t>(e.offset));
        out.Zeros(76);
    }
    return out.Take();
}

} // namespace

std::string LayerMemberName(long layerId)
{
    char name[32];
    std::snprintf(name, sizeof name, "%05ld.mln", layerId);
    return name;
}

std::string EncodePackage(const std::vector<PackageMember>& members)
{
    std::vector<DirEntry> entries;
    // Members start after the header and the directory: with members of 10 and 20 bytes, the first
    // sits at kHeader + 2 * kEntry and the second 10 bytes later.
    int64_t offset = kHeader + static_cast<int64_t>(members.size()) * kEntry;
    std::string data;
    for (const PackageMember& m : members) {
        entries.push_back({m.name, static_cast<int64_t>(m.bytes.size()), offset});
        offset += static_cast<int64_t>(m.bytes.size());
        data += m.bytes;
    }
    return EncodeHeaderAndDirectory(std::move(entries)) + data;
}

PackageFileWriter::~PackageFileWriter()
{
    Abandon();
}

// An unfinished package is removed: the path keeps what it held.
void PackageFileWriter::Abandon()
{
    m_file.reset();
    m_ok = false;
}

bool PackageFileWriter::Create(const std::string& path, int capacity)
{
    Abandon();
    m_entries.clear();
    // A negative capacity reserves no directory, so every AddMember then fails.
    m_capacity = std::max(capacity, 0);
    m_file = std::make_unique<tvsettings::AtomicFile>(path, tvsettings::FileAccess::Shared);
    m_end = kHeader + static_cast<int64_t>(m_capacity) * kEntry;
    m_ok = !m_file->Failed();
    return m_ok;
}

bool PackageFileWriter::AddMember(const std::string& name, const std::string& bytes)
{
    // Fails when the reserved directory is full or the data would pass INT32_MAX, since the
    // directory stores 32-bit offsets.
    if (!m_ok || static_cast<int>(m_entries.size()) >= m_capacity
        || m_end + static_cast<int64_t>(bytes.size()) > INT32_MAX)
        return m_ok = false;
    if (!m_file->WriteAt(static_cast<uint64_t>(m_end), bytes.data(), bytes.size()))
        return m_ok = false;
    m_entries.push_back({name, static_cast<int64_t>(bytes.size()), m_end});
    m_end += static_cast<int64_t>(bytes.size());
    return true;
}

bool PackageFileWriter::Close()
{
    if (m_ok) {
        std::vector<DirEntry> entries;
        for (const Entry& e : m_entries)
            entries.push_back({e.name, e.size, e.offset});
        const std::string head = EncodeHeaderAndDirectory(std::move(entries));
        // The header is written last, into the reserved space at offset 0, because the directory
        // is only known now.
        m_ok = m_file->WriteAt(0, head.data(), head.size()) && m_file->Finish();
    }
    if (!m_ok)
        Abandon();
    return m_ok;
}

bool PackageFileWriter::Commit()
{
    // Abandon runs either way, so a second Commit returns false.
    const bool ok = m_ok && m_file->Commit();
    Abandon();
    return ok;
}

bool PackageFileWriter::Finish()
{
    return Close() && Commit();
}

bool WriteCountry(const std::string& folder, const CountryInfo& info,
                  const std::vector<PackageMember>& members)
{
    std::error_code ec;
    // The error code keeps create_directories from throwing; its result is not checked.
    std::filesystem::create_directories(folder, ec);
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    tvsettings::AtomicFile infoFile(base + "Info.mln", tvsettings::FileAccess::Shared);
    if (!infoFile.Write(EncodeCountryInfo(info)) || !infoFile.Finish())
        return false;
    PackageFileWriter package;
    if (!package.Create(base + "Info.fcp", static_cast<int>(members.size())))
        return false;
    for (const PackageMember& m : members)
        if (!package.AddMember(m.name, m.bytes))
            return false;
    return package.Finish() && infoFile.Commit();
}

} // namespace mapbuilder
