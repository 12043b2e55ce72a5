// Feeds arbitrary bytes to the CSV contact import with both column tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "sources/contactbase/CsvContactImport.h"

namespace {

// Aborts if the import shows an empty message, so each message must carry text.
class QuietSink : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override
    {
        if (text.empty())
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QuietSink sink;
    std::vector<ContactBaseRecord> records;
    const bool ok = ImportContactCsv(bytes, records, &sink);
    // A failed import must leave no records behind.
    if (!ok && !records.empty())
        std::abort();
    // Each field must hold a NUL within its width, so strnlen must stop below that width.
    for (const ContactBaseRecord& r : records)
        for (int f = 0; f < kContactFieldCount; ++f)
            if (strnlen(ContactFieldText(r, f), static_cast<size_t>(ContactFieldAt(f).width)) >=
                static_cast<size_t>(ContactFieldAt(f).width))
                std::abort();
    // The import runs again into the vector that still holds the first results.
    ImportContactCsv(bytes, records, &sink);
    return 0;
}
