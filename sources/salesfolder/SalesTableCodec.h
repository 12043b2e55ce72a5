#pragma once
// The six binary exchange tables of a sales folder: an 8-byte tag (seven
// ASCII characters, the seventh the version digit 1 to 4, and a zero byte),
// then records of the version's size without a count; the bytes of an
// incomplete last record are ignored. Records are read and written field by
// field, little-endian, whatever the machine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sources/salesfolder/SalesRecords.h"

enum class SalesTable { Classifications, Clients, SalesReps, Sales, ActionCodes, Actions };
constexpr int kSalesTableCount = 6;
constexpr int kSalesTagSize = 8;
constexpr int kSalesTableLastVersion = 4;

struct SalesTableInfo {
    SalesTable table;
    const char* fileName; // "classif.ech" ...
    const char* tagStem;  // the tag's first six characters, "ECLS00" ...
    int recordSize[kSalesTableLastVersion + 1]; // by version, [0] unused
};

// In the order the folder reads them.
const SalesTableInfo& SalesTableAt(SalesTable table);
const SalesTableInfo& SalesTableAt(int index);

// The version (1 to 4) that the file's tag gives, 0 for any other tag or a
// file shorter than a tag.
int SalesTableVersion(std::string_view file, SalesTable table);
// The size of a record of a version (1 to 4), 0 for another version.
int SalesRecordSize(SalesTable table, int version);
// The number of whole records after the tag.
std::size_t SalesRecordCount(std::string_view file, SalesTable table, int version);
// True when a file of the table's tag ends inside a record: it was cut short
// (a copy or a write that stopped), and its last record is not read.
bool SalesTableIsCut(std::string_view file, SalesTable table);
// The tag of a version, with its zero byte.
std::string SalesTableTag(SalesTable table, int version);

// A sum or a rate as the tables give it back: the 32-bit float they hold,
// read as the shortest decimal that gives that float (1234.56, not
// 1234.560059). The value must fit a float (FitsSalesTables).
double SalesTableAmount(double value);

// Readers: false (out empty) when the tag is not one of the table's.
bool DecodeCodeEntries(std::string_view file, SalesTable table, std::vector<SalesCodeEntry>& out);
bool DecodeClients(std::string_view file, std::vector<SalesClientRecord>& out);
bool DecodeSales(std::string_view file, std::vector<SaleRecord>& out);
bool DecodeActions(std::string_view file, std::vector<ActionRecord>& out);

// Writers of a whole file in one version (1 to 4). Version 1 keeps only the
// first word (4 characters) of each code.
std::string EncodeCodeEntries(const std::vector<SalesCodeEntry>& rows, SalesTable table, int version);
std::string EncodeClients(const std::vector<SalesClientRecord>& rows, int version);
std::string EncodeSales(const std::vector<SaleRecord>& rows, int version);
std::string EncodeActions(const std::vector<ActionRecord>& rows, int version);
