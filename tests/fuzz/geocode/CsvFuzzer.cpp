// The address file reader on any bytes: a file is refused or read, every
// record it reads comes back unchanged through the writer (a cell the writer
// guards as a formula with a leading "'" read back without it, as the
// reader's rows take it), every row gives an address or a message, and the
// output goes back into the file's character set.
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
    CsvFileText text;
    CsvFormat format;
    BaseFileProblem problem;
    if (!ReadAddressText(bytes, text, format, problem)) {
        if (!problem)
            std::abort(); // a refusal always says why
        return 0;
    }
    CCsvRecordReader reader(text);
    CsvRecord record;
    size_t lastOffset = 0;
    bool first = true;
    std::string output;
    while (reader.Next(record)) {
        if (!first && reader.Offset() <= lastOffset)
            std::abort(); // the reader must move on
        first = false;
        lastOffset = reader.Offset();
        IsHeaderRecord(record.fields);
        AddressRow row = ReadAddressRow(record);
        if (row.error.empty() && (row.street.size() > kMaxFieldLength || row.country.empty()))
            std::abort();
        if (record.unclosedQuote)
            continue;
        const std::string line = FormatCsvRecord(record.fields);
        output += line + "\n";
        CsvFileText again;
        again.text = line + "\n";
        CCsvRecordReader back(again);
        CsvRecord read;
        if (!back.Next(read) || read.fields.size() != record.fields.size())
            std::abort();
        for (size_t i = 0; i < read.fields.size(); ++i)
            if (WithoutFormulaGuard(read.fields[i]) != record.fields[i])
                std::abort();
    }
    Utf8ToCsvCharset(output, format.charset);
    return 0;
}
