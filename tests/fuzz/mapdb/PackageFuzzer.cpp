// Fuzzes the package directory: every member found is selected, sought and read.
#include "mapengine/mapdb/GrpPackage.h"
#include "tests/fuzz/mapdb/FuzzFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzFile file(data, size);
    CGrpPackage package;
    if (!package.Open(file.Path()))
        return 0;
    std::vector<uint8_t> buffer(4096);
    for (int i = 0; i < package.GetEntryCount(); ++i) {
        const GrpEntry* e = package.GetEntry(i);
        if (package.FindEntry(e->name) == nullptr && i > 0)
            (void)package.GetEntrySize(e->name); // an unsorted directory may miss it
        if (!package.SelectEntryPtr(e))
            continue;
        package.Read(buffer.data(), static_cast<int>(buffer.size()));
        package.Seek(4, 2);
        package.Read(buffer.data(), 8);
        package.Seek(-8, 1);
        package.Read(buffer.data(), 8);
        package.ReadAt(e->size / 2, buffer.data(), 16);
    }
    return 0;
}
