#pragma once
// The "GRP" package of a country: a file holding named members (the layer
// files) located by a directory sorted by the lower-case fold of their names.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct GrpEntry {
    char name[24] = {};
    int32_t size = 0;
    int32_t offset = 0;
    uint8_t reserved[76] = {};
};

// Order of the directory: case-insensitive ASCII comparison folding letters to lower case.
int CompareMemberNames(const char* a, const char* b);

class CGrpPackage {
public:
    static constexpr int kHeaderSize = 1040;
    static constexpr int kEntrySize = 108;

    CGrpPackage();
    ~CGrpPackage();
    CGrpPackage(const CGrpPackage&) = delete;
    CGrpPackage& operator=(const CGrpPackage&) = delete;

    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    const GrpEntry* FindEntry(const char* name) const;
    int GetEntrySize(const char* name) const;
    const GrpEntry* SelectEntry(const char* name);
    const GrpEntry* SelectEntryPtr(const GrpEntry* entry);
    const GrpEntry* GetCurrentEntry() const { return m_current; }

    // Reads at the shared position; never past the current member's end.
    int Read(void* buffer, int n);
    void Seek(int n, int origin);
    // Reads exactly n bytes at offset within the current member; false when
    // they do not all lie in the member or cannot be read.
    bool ReadAt(int64_t offset, void* buffer, int64_t n);
    // Whether the n bytes at offset lie within the current member.
    bool InMember(int64_t offset, int64_t n) const;

    // A buffer of at least n bytes that the package keeps from read to read
    // (a cell is read into it and parsed out of it); null when it cannot be
    // had. Its contents do not outlive the next call.
    uint8_t* ReadBuffer(size_t n);
    // The n bytes at offset within the current member, straight from the
    // package's read-only mapping (valid while the package stays open); null
    // when they do not all lie in the member or the file is not mapped, and
    // the caller then reads them with ReadAt.
    const uint8_t* MappedAt(int64_t offset, int64_t n);

    void FreeDirectory();
    int GetEntryCount() const { return static_cast<int>(m_directory.size()); }
    const GrpEntry* GetEntry(int i) const;
    int32_t GetDirectorySize() const { return m_directorySize; }

private:
    void ReadDirectory();
    void MapFile();

    char m_magic[4] = {'G', 'R', 'P', '\0'};
    int32_t m_entryCount = 0;
    int32_t m_directorySize = 0;
    uint8_t m_reserved[1028] = {};
    std::vector<GrpEntry> m_directory;
    const GrpEntry* m_current = nullptr;
    int m_fd = -1;
    int64_t m_fileSize = 0;
    int64_t m_position = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_bufferSize = 0;
    const uint8_t* m_map = nullptr; // the whole file, when it could be mapped
};
