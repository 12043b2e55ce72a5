#pragma once
// A .qvt contact base of count companies at real Paris addresses, written
// once per count for the benchmark's run; why says what is missing. Link
// tv_contactbase, tv_francemap, tv_geoimport, tv_test_support.
#include <map>
#include <string>
#include <vector>

#include "sources/contactbase/QvtFile.h"
#include "tests/support/ParisCompanies.h"
#include "tests/support/TestSupport.h"

namespace benchparis {

inline const std::string& ParisBase(const std::string& sourceDir, int count, std::string& why)
{
    static tvtest::TempDir dir;
    static std::map<int, std::string> files;
    static std::vector<francemap::AddressPoint> points;
    static std::string pointsWhy;
    if (points.empty() && pointsWhy.empty())
        points = ReadAddressPoints(AddressFile(sourceDir), pointsWhy);
    why = pointsWhy;
    std::string& file = files[count];
    if (file.empty() && why.empty()) {
        file = dir.file("paris-" + std::to_string(count) + ".qvt");
        WriteQvtFile(file, QvtHeader{}, CompaniesAt(points, count));
    }
    return file;
}

} // namespace benchparis
