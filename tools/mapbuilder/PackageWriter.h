#pragma once
// Writes "GRP" packages: a 1040-byte header, a directory of 108-byte entries
// sorted by the lower-case fold of the member names, then the members.
#include "platform/settings/AtomicFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace mapbuilder {

struct PackageMember {
    std::string name;
    std::string bytes;
};

// A whole package in memory (small packages, tests, fuzz seeds).
std::string EncodePackage(const std::vector<PackageMember>& members);

// A package written to a file member by member, so that large members need
// not be held together in memory. The directory region is reserved for
// `capacity` entries when the file is created.
class PackageFileWriter {
public:
    PackageFileWriter() = default;
    ~PackageFileWriter();
    PackageFileWriter(const PackageFileWriter&) = delete;
    PackageFileWriter& operator=(const PackageFileWriter&) = delete;

    // The package is written to a temporary file beside path and takes
    // path's place only once finished: a program reading the old package
    // keeps it whole, and a failed build leaves it there.
    bool Create(const std::string& path, int capacity);
    bool AddMember(const std::string& name, const std::string& bytes);
    // Writes the header and the sorted directory and closes the file.
    bool Close();
    // Puts the closed package in the place of the path given to Create.
    bool Commit();
    // Close, then Commit.
    bool Finish();

private:
    struct Entry {
        std::string name;
        int64_t size;
        int64_t offset;
    };
    void Abandon();

    std::unique_ptr<tvsettings::AtomicFile> m_file;
    int m_capacity = 0;
    int64_t m_end = 0;
    bool m_ok = false;
    std::vector<Entry> m_entries;
};

// Info.mln and Info.fcp of a country in folder (created when missing). Both
// are written whole before either takes its place, the description last: a
// build that fails leaves the old pair as it was.
struct CountryInfo;
bool WriteCountry(const std::string& folder, const CountryInfo& info,
                  const std::vector<PackageMember>& members);

// The member name of a layer: "%05ld.mln".
std::string LayerMemberName(long layerId);

} // namespace mapbuilder
