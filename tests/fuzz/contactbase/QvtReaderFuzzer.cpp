// Feeds arbitrary bytes to the .qvt reader, from memory and from a file,
// then uses the records as the locating pass does. What is read must write
// back and read again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/ContactLocatingPass.h"
#include "sources/contactbase/QvtFile.h"
#include "tests/fuzz/mapdb/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    const bool decoded = DecodeQvt(data, size, header, records);
    FuzzFile file(data, size);
    QvtHeader fromFile;
    std::vector<ContactBaseRecord> fileRecords;
    if (ReadQvtFile(file.Path(), fromFile, fileRecords) != decoded || fileRecords.size() != records.size())
        std::abort();
    // Read in the locating pass's order: the same verdict and, as a pass over
    // the file's order leaves them, the records by name.
    QvtHeader ordered;
    std::vector<ContactBaseRecord> byName;
    std::vector<uint32_t> visitOrder;
    if (ReadQvtFileInPassOrder(file.Path(), ordered, byName, visitOrder) != decoded ||
        byName.size() != records.size() || visitOrder.size() != records.size())
        std::abort();
    for (size_t i = 1; i < byName.size(); ++i)
        if (CompareBaseNames(byName[i - 1], byName[i]) > 0)
            std::abort();
    for (size_t k = 1; k < visitOrder.size(); ++k)
        if (visitOrder[k] >= byName.size() ||
            CompareBasePostCodes(byName[visitOrder[k - 1]], byName[visitOrder[k]]) > 0)
            std::abort();
    if (!decoded)
        return 0;
    SortContactRecords(records, kFieldPostCode);
    for (size_t i = 1; i < records.size(); ++i)
        if (CompareBasePostCodes(records[i - 1], records[i]) > 0)
            std::abort();
    for (const ContactBaseRecord& r : records)
        CContactBase::IsOverseas(r.country[0] ? r.country : "France", r.postCode);
    const std::string bytes = EncodeQvt(header, records);
    QvtHeader again;
    std::vector<ContactBaseRecord> reread;
    if (!DecodeQvt(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), again, reread) ||
        reread.size() != records.size() || again.kind != header.kind)
        std::abort();
    return 0;
}
