#pragma once
// Companies at real address points of Paris (../shared/data's extract of the
// national address base), for the benchmarks and tests of contact bases on
// the demo map: count records spread evenly over the file, each at its own
// address.
// Link tv_francemap, tv_geoimport, tv_test_support.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sources/contactbase/ContactBaseRecord.h"
#include "tests/support/ContactFixtures.h"
#include "tools/francemap/AddressPoints.h"
#include "tools/geoimport/TextEncoding.h"

namespace benchparis {

// The address file of the shared data: $TV_SHARED_DATA (a worktree lies
// elsewhere), else that of the source tree.
inline std::string AddressFile(const std::string& sourceDir)
{
    const char* shared = std::getenv("TV_SHARED_DATA");
    const std::filesystem::path data =
        shared && *shared ? std::filesystem::path(shared) : std::filesystem::path(sourceDir) / "../shared/data";
    return (data / "addresses/ban-75-paris.csv.gz").string();
}

// Every address point of the file; empty with why set when it cannot be read.
inline std::vector<francemap::AddressPoint> ReadAddressPoints(const std::string& file, std::string& why)
{
    std::vector<francemap::AddressPoint> points;
    francemap::AddressReadStats stats;
    if (!std::filesystem::exists(file) || !francemap::ReadBanAddresses(file, points, stats) || points.empty()) {
        why = "adresses de Paris absentes (" + file + ")";
        points.clear();
    }
    return points;
}

inline std::vector<ContactBaseRecord> CompaniesAt(const std::vector<francemap::AddressPoint>& points, int count)
{
    std::vector<ContactBaseRecord> records;
    if (points.empty())
        return records;
    records.reserve(static_cast<std::size_t>(count));
    const double step = static_cast<double>(points.size()) / count;
    for (int i = 0; i < count; ++i) {
        const auto& p = points[static_cast<std::size_t>(i * step)];
        const std::string address = std::to_string(p.number) + (p.suffix.empty() ? "" : " " + p.suffix) + " " + p.street;
        records.push_back(contacttest::MakeRecord({"Soci\xE9t\xE9 " + std::to_string(i), geoimport::Utf8ToCp1252(address),
                                                   p.postCode, geoimport::Utf8ToCp1252(p.town), ""}));
    }
    return records;
}

} // namespace benchparis
