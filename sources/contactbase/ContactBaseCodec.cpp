/*
 * Converts a ContactBaseRecord to and from its fixed file form. Text fields go in the slots given
 * by ContactFieldAt, the level, status and shown bytes sit at 960 to 962, and x and y are stored
 * as little-endian float bits at 968 and 972. Decode and Encode mirror each other.
 */
#include "sources/contactbase/ContactBaseCodec.h"

#include <cstring>

#include "mapengine/foundation/LittleEndian.h"

namespace {

constexpr int kLevelOffset = 960;
constexpr int kStatusOffset = 961;
constexpr int kShownOffset = 962;
constexpr int kXOffset = 968;
constexpr int kYOffset = 972;

} // namespace

void DecodeContactBaseRecord(const uint8_t* bytes, ContactBaseRecord& record)
{
    for (int f = 0; f < kContactFieldCount; ++f) {
        const ContactFieldInfo& info = ContactFieldAt(f);
        // strnlen stops at the slot's width, so a slot with no NUL still ends inside it.
        // SetContactField then cuts the text to width minus one.
        const char* text = reinterpret_cast<const char*>(bytes + info.fileOffset);
        SetContactField(record, f, text, strnlen(text, static_cast<std::size_t>(info.width)));
    }
    record.level = bytes[kLevelOffset];
    record.status = bytes[kStatusOffset];
    record.shown = bytes[kShownOffset];
    // A handle from a file would mean nothing, so a decoded record always starts without a tree
    // item.
    record.treeItem = nullptr;
    record.x = FloatFromBits(LoadLE32(bytes + kXOffset));
    record.y = FloatFromBits(LoadLE32(bytes + kYOffset));
}

void EncodeContactBaseRecord(const ContactBaseRecord& record, uint8_t* bytes)
{
    // Zeroing first leaves the reserved bytes, the tree handle slot and every text's tail at zero.
    std::memset(bytes, 0, kContactBaseRecordSize);
    for (int f = 0; f < kContactFieldCount; ++f) {
        const ContactFieldInfo& info = ContactFieldAt(f);
        const char* text = ContactFieldText(record, f);
        // Copying at most width minus one bytes keeps a NUL at the end of every slot. The 16-byte
        // SIRET slot, for example, holds at most 15 characters.
        std::memcpy(bytes + info.fileOffset, text, strnlen(text, static_cast<std::size_t>(info.width - 1)));
    }
    bytes[kLevelOffset] = record.level;
    bytes[kStatusOffset] = record.status;
    bytes[kShownOffset] = record.shown;
    StoreLE32(bytes + kXOffset, FloatBits(record.x));
    StoreLE32(bytes + kYOffset, FloatBits(record.y));
}
