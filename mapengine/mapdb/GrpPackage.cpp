/*
 * Opens a GRP package file, maps it read-only when it can and reads its directory of named
 * members, dropping entries that do not lie within the file. A member is chosen by name with a
 * binary search or by pointer and becomes the current entry; Read, Seek, ReadAt and MappedAt then
 * work inside that member through one shared position. ReadBuffer supplies a reusable scratch
 * buffer for callers that read cells instead of using the mapping.
 */
#include "mapengine/mapdb/GrpPackage.h"

#include "mapengine/mapdb/ByteReader.h"
#include "platform/settings/FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>

namespace {

int FoldLower(unsigned char c)
{
    // Only ASCII A to Z are folded; other bytes, including those above 127, compare by value.
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// pread until n bytes or the end of the file; the number of bytes read.
int64_t ReadFully(int fd, void* buffer, int64_t n, int64_t at)
{
    int64_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < n) {
        // An interrupted read is retried; end of file (0) or another error stops the loop, so a
        // short count means the file ended or the read failed.
        ssize_t got = ::pread(fd, out + done, static_cast<size_t>(n - done), at + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

} // namespace

int CompareMemberNames(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int ca = FoldLower(static_cast<unsigned char>(*a));
        int cb = FoldLower(static_cast<unsigned char>(*b));
        // Example: "Roads" and "ROADS" compare equal, and "road" sorts before "roads" because its
        // NUL is compared against 's'.
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CGrpPackage::CGrpPackage() = default;

CGrpPackage::~CGrpPackage()
{
    Close();
}

bool CGrpPackage::Open(const char* path)
{
    Close();
    m_current = nullptr;
    if (!path)
        return false;
    m_fd = tvsettings::OpenRegularFile(path);
    if (m_fd < 0)
        return false;
    struct stat st {};
    // A failed fstat or a non-regular file gives size 0, which leaves the file unmapped and the
    // directory empty, yet Open still reports success.
    m_fileSize = (::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) ? st.st_size : 0;
    MapFile();
    ReadDirectory();
    return true;
}

// Cells are parsed straight out of the page cache instead of being copied
// into a read buffer first. Reads stay the fallback where mapping fails.
void CGrpPackage::MapFile()
{
    // An empty file is not mapped, and a size too large for size_t could not be passed to mmap.
    if (m_fileSize <= 0 || static_cast<uint64_t>(m_fileSize) > SIZE_MAX)
        return;
    void* map = ::mmap(nullptr, static_cast<size_t>(m_fileSize), PROT_READ, MAP_PRIVATE, m_fd, 0);
    m_map = map == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(map);
}

void CGrpPackage::Close()
{
    if (m_map)
        ::munmap(const_cast<uint8_t*>(m_map), static_cast<size_t>(m_fileSize));
    m_map = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_position = 0;
    m_buffer.reset();
    m_bufferSize = 0;
}

void CGrpPackage::FreeDirectory()
{
    m_directory.clear();
    m_directory.shrink_to_fit();
    m_current = nullptr;
    m_entryCount = 0;
    m_directorySize = 0;
}

// The directory is taken only when it lies whole in the file; entries whose
// member does not lie in the file are dropped, so that every member found can
// be read to its end. The entry count rules: a directory size field that
// disagrees with count x 108 is kept as read and not used.
void CGrpPackage::ReadDirectory()
{
    FreeDirectory();
    uint8_t header[kHeaderSize];
    int64_t got = ReadFully(m_fd, header, kHeaderSize, 0);
    if (got < 4)
        return;
    std::memcpy(m_magic, header, 4);
    if (m_magic[0] != 'G' || m_magic[1] != 'R' || m_magic[2] != 'P')
        return;
    // A file shorter than the full 1040-byte header keeps its magic but gets no directory.
    if (got < kHeaderSize)
        return;
    int32_t count = LoadValue<int32_t>(header + 4);
    m_directorySize = LoadValue<int32_t>(header + 8);
    std::memcpy(m_reserved, header + 12, sizeof m_reserved);
    // Example: a 2000-byte file leaves 960 bytes after the header, room for at most 8 entries of
    // 108 bytes, so a count of 9 is rejected.
    if (count <= 0 || static_cast<int64_t>(count) * kEntrySize > m_fileSize - kHeaderSize)
        return;

    std::vector<uint8_t> bytes(static_cast<size_t>(count) * kEntrySize);
    if (ReadFully(m_fd, bytes.data(), static_cast<int64_t>(bytes.size()), kHeaderSize)
        != static_cast<int64_t>(bytes.size()))
        return;
    m_entryCount = count;
    m_directory.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes.data() + static_cast<size_t>(i) * kEntrySize;
        GrpEntry e;
        CopyTextField(e.name, sizeof e.name, p, 24);
        e.size = LoadValue<int32_t>(p + 24);
        e.offset = LoadValue<int32_t>(p + 28);
        std::memcpy(e.reserved, p + 32, sizeof e.reserved);
        // The 64-bit sum keeps offset + size from overflowing; a dropped entry still counts in
        // m_entryCount but not in GetEntryCount.
        if (e.size < 0 || e.offset < 0 || static_cast<int64_t>(e.offset) + e.size > m_fileSize)
            continue;
        m_directory.push_back(e);
    }
}

const GrpEntry* CGrpPackage::FindEntry(const char* name) const
{
    if (!name || m_directory.empty())
        return nullptr;
    // lower_bound finds a member only when the directory is stored in CompareMemberNames order; it
    // is not sorted after reading.
    auto it = std::lower_bound(m_directory.begin(), m_directory.end(), name,
        [](const GrpEntry& e, const char* key) { return CompareMemberNames(e.name, key) < 0; });
    if (it == m_directory.end() || CompareMemberNames(it->name, name) != 0)
        return nullptr;
    return &*it;
}

int CGrpPackage::GetEntrySize(const char* name) const
{
    const GrpEntry* e = FindEntry(name);
    return e ? e->size : 0;
}

const GrpEntry* CGrpPackage::GetEntry(int i) const
{
    return (i >= 0 && i < GetEntryCount()) ? &m_directory[static_cast<size_t>(i)] : nullptr;
}

const GrpEntry* CGrpPackage::SelectEntry(const char* name)
{
    return SelectEntryPtr(FindEntry(name));
}

const GrpEntry* CGrpPackage::SelectEntryPtr(const GrpEntry* entry)
{
    // The current entry is replaced even when the lookup failed, so a failed select leaves no
    // member current.
    m_current = entry;
    if (!entry || !IsOpen())
        return nullptr;
    m_position = entry->offset;
    return entry;
}

int CGrpPackage::Read(void* buffer, int n)
{
    if (!m_current || !IsOpen() || !buffer || n <= 0)
        return 0;
    int64_t start = m_current->offset;
    int64_t end = start + m_current->size;
    // A position moved outside the member by Seek reads nothing rather than reading a neighbouring
    // member.
    if (m_position < start || m_position >= end)
        return 0;
    // Example: a member of 100 bytes at offset 500, position 590 and n 50 read only 10 bytes.
    int64_t want = std::min<int64_t>(n, end - m_position);
    int64_t got = ReadFully(m_fd, buffer, want, m_position);
    m_position += got;
    return static_cast<int>(got);
}

void CGrpPackage::Seek(int n, int origin)
{
    if (!m_current || !IsOpen())
        return;
    // Origins 0, 1 and 2 count from the member's start, from the current position, and back from
    // the member's end; the result is not clamped.
    if (origin == 0)
        m_position = static_cast<int64_t>(m_current->offset) + n;
    else if (origin == 1)
        m_position += n;
    else if (origin == 2)
        m_position = static_cast<int64_t>(m_current->offset) + m_current->size - n;
}

bool CGrpPackage::InMember(int64_t offset, int64_t n) const
{
    return m_current && IsOpen() && offset >= 0 && n >= 0 && offset <= m_current->size - n;
}

const uint8_t* CGrpPackage::MappedAt(int64_t offset, int64_t n)
{
    if (!m_map || !InMember(offset, n))
        return nullptr;
    // The position is advanced past the bytes as if they had been read, so a following Read
    // continues after them.
    m_position = m_current->offset + offset + n;
    return m_map + m_current->offset + offset;
}

bool CGrpPackage::ReadAt(int64_t offset, void* buffer, int64_t n)
{
    if (!InMember(offset, n))
        return false;
    m_position = m_current->offset + offset;
    if (n == 0)
        return true;
    int64_t got = ReadFully(m_fd, buffer, n, m_position);
    m_position += got;
    return got == n;
}

uint8_t* CGrpPackage::ReadBuffer(size_t n)
{
    if (n > m_bufferSize) {
        // The buffer only grows; a failed allocation drops the old buffer too and returns null.
        m_buffer.reset(new (std::nothrow) uint8_t[n]);
        m_bufferSize = m_buffer ? n : 0;
    }
    return m_buffer.get();
}
