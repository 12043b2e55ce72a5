#pragma once
// One record of an address file (UTF-8) as the geocoder's input: street
// line, post code, town and country in Windows-1252, or the reason it cannot
// be geocoded.
#include <string>
#include <vector>

#include "tools/geocode/CsvText.h"

namespace geocodetool {

// The address fields are the first four: number and street, post code, town,
// country. Later fields are carried through to the output.
constexpr size_t kAddressFields = 4;
// Longest address field taken, in bytes of Windows-1252: more than any
// postal line holds.
constexpr size_t kMaxFieldLength = 255;

struct AddressRow {
    std::string street, postCode, town, country; // Windows-1252
    std::string error;                            // Windows-1252; empty when the row is sound
};

// A first record is a header when its post code field holds no digit and one
// of its address fields names a column ("adresse", "code postal", "ville"...).
bool IsHeaderRecord(const std::vector<std::string>& fields);

// A blank line: one empty field, or only empty fields.
bool IsBlankRecord(const CsvRecord& record);

// The address of a record. At least three fields are needed; an empty or
// missing country is France.
AddressRow ReadAddressRow(const CsvRecord& record);

} // namespace geocodetool
