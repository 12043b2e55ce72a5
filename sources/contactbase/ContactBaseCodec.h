#pragma once
// The 984-byte file form of ContactBaseRecord: texts in fixed slots, then the
// level, status and shown bytes, a reserved byte, a 4-byte tree handle slot
// (always written 0, never read), x and y as little-endian floats, 8 reserved
// bytes.
#include <cstdint>

#include "sources/contactbase/ContactBaseRecord.h"

constexpr int kContactBaseRecordSize = 984;

// Reads one record. A text that fills its slot is cut to the slot's width
// less one byte; the bytes after a text's end are not kept.
void DecodeContactBaseRecord(const uint8_t* bytes, ContactBaseRecord& record);

// Writes one record into kContactBaseRecordSize bytes.
void EncodeContactBaseRecord(const ContactBaseRecord& record, uint8_t* bytes);
