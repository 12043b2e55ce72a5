#pragma once
// .qvt contact-base files: a 276-byte header ("QVT", variant tag, a zero
// word, a 256-byte text, a number, the record count N), then N scrambled
// 984-byte records. Reading trusts no count: N must be above 0 and the
// records must lie whole in the file, else the file is refused like a bad
// header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sources/contactbase/BaseFileProblem.h"
#include "sources/contactbase/BaseFileReading.h"
#include "sources/contactbase/ContactBaseRecord.h"

constexpr int kQvtHeaderSize = 276;
constexpr int kQvtTextSize = 256;

struct QvtHeader {
    char tag[4] = {'Q', 'O', 'Z', 0}; // variant tag (three letters)
    int kind = 0;                     // 2 or 3, set by reading
    char text[kQvtTextSize] = {};     // zero-terminated within the field
    uint32_t number = 0;
    int32_t count = 0;
};

// Which variant tags a reader takes: all three, or only "QOZ" (the
// directory edition).
enum class QvtVariants { All, QozOnly };

// Reads the first kQvtHeaderSize bytes: false for a wrong magic, a variant
// tag not taken or a non-zero word at offset 8.
bool DecodeQvtHeader(const uint8_t* bytes, QvtHeader& header, QvtVariants accepted = QvtVariants::All);

// True when 0 < count and count records of 984 bytes follow the header in a
// file of fileSize bytes.
bool QvtCountFits(int64_t count, uint64_t fileSize);

// Reads a whole .qvt image. False, with records empty, when the header or the
// count is refused.
bool DecodeQvt(const uint8_t* data, std::size_t size, QvtHeader& header, std::vector<ContactBaseRecord>& records,
               QvtVariants accepted = QvtVariants::All);

// Reads a .qvt file; false for a file that cannot be read, or as DecodeQvt,
// with problem (when given) saying why.
bool ReadQvtFile(const std::string& path, QvtHeader& header, std::vector<ContactBaseRecord>& records,
                 QvtVariants accepted = QvtVariants::All, BaseFileProblem* problem = nullptr);

// What ReadQvtFile refuses without reading the records: a file that cannot
// be opened, or whose header or size is refused. True when the records
// would be read.
bool CheckQvtFile(const std::string& path, QvtVariants accepted, BaseFileProblem& problem);
// Reads a .qvt file as a locating pass will use it: the records already in
// the order the pass leaves them (by company name, equal names by post code,
// then in file order) and visitOrder their indices in the order it visits
// them (by post code, equal codes in file order); see RunContactLocatingPass.
// False, with both empty, as ReadQvtFile, or when reading (may be null), which
// counts the records gone through, was stopped.
bool ReadQvtFileInPassOrder(const std::string& path, QvtHeader& header, std::vector<ContactBaseRecord>& records,
                            std::vector<uint32_t>& visitOrder, QvtVariants accepted = QvtVariants::All,
                            BaseFileProblem* problem = nullptr, CBaseFileReading* reading = nullptr);

// The bytes of a .qvt file of header's tag, text and number holding records
// (header.count is not used). An unknown tag gives an empty result.
std::string EncodeQvt(const QvtHeader& header, const std::vector<ContactBaseRecord>& records);

// Writes EncodeQvt's bytes through a temporary file renamed into place.
bool WriteQvtFile(const std::string& path, const QvtHeader& header, const std::vector<ContactBaseRecord>& records);
