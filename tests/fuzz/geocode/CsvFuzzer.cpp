// The address file reader on any bytes: every record it reads comes back
// unchanged through the writer (a cell the writer guards as a formula with a
// leading "'" read back without it, as the reader's rows take it), and every
// row gives an address or a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mapengine/foundation/CsvCells.h"
#include "tools/geocode/AddressRow.h"
#include "tools/geocode/CsvText.h"

using namespace geocodetool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CsvFormat format = DetectCsvFormat(bytes);
    CCsvRecordReader reader(bytes);
    CsvRecord record;
    size_t lastOffset = 0;
    bool first = true;
    while (reader.Next(record)) {
        if (!first && reader.Offset() <= lastOffset)
            std::abort(); // the reader must move on
        first = false;
        lastOffset = reader.Offset();
        IsHeaderRecord(record.fields, format.encoding);
        AddressRow row = ReadAddressRow(record, format.encoding);
        if (row.error.empty() && (row.street.size() > kMaxFieldLength || row.country.empty()))
            std::abort();
        if (record.unclosedQuote)
            continue;
        const std::string line = FormatCsvRecord(record.fields) + "\n";
        CCsvRecordReader again(line);
        CsvRecord back;
        // A record of one field starting with a mark is the one form that
        // does not survive: the mark is dropped at the start of a file.
        if (line.rfind("\xEF\xBB\xBF", 0) == 0)
            continue;
        if (!again.Next(back) || back.fields.size() != record.fields.size())
            std::abort();
        for (size_t i = 0; i < back.fields.size(); ++i)
            if (WithoutFormulaGuard(back.fields[i]) != record.fields[i])
                std::abort();
    }
    return 0;
}
