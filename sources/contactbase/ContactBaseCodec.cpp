#include "sources/contactbase/ContactBaseCodec.h"

#include <cstring>

namespace {

constexpr int kLevelOffset = 960;
constexpr int kStatusOffset = 961;
constexpr int kShownOffset = 962;
constexpr int kXOffset = 968;
constexpr int kYOffset = 972;

float ReadFloatLE(const uint8_t* p)
{
    const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void WriteFloatLE(uint8_t* p, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

} // namespace

void DecodeContactBaseRecord(const uint8_t* bytes, ContactBaseRecord& record)
{
    for (int f = 0; f < kContactFieldCount; ++f) {
        const ContactFieldInfo& info = ContactFieldAt(f);
        const char* text = reinterpret_cast<const char*>(bytes + info.fileOffset);
        SetContactField(record, f, text, strnlen(text, static_cast<std::size_t>(info.width)));
    }
    record.level = bytes[kLevelOffset];
    record.status = bytes[kStatusOffset];
    record.shown = bytes[kShownOffset];
    record.treeItem = nullptr;
    record.x = ReadFloatLE(bytes + kXOffset);
    record.y = ReadFloatLE(bytes + kYOffset);
}

void EncodeContactBaseRecord(const ContactBaseRecord& record, uint8_t* bytes)
{
    std::memset(bytes, 0, kContactBaseRecordSize);
    for (int f = 0; f < kContactFieldCount; ++f) {
        const ContactFieldInfo& info = ContactFieldAt(f);
        const char* text = ContactFieldText(record, f);
        std::memcpy(bytes + info.fileOffset, text, strnlen(text, static_cast<std::size_t>(info.width - 1)));
    }
    bytes[kLevelOffset] = record.level;
    bytes[kStatusOffset] = record.status;
    bytes[kShownOffset] = record.shown;
    WriteFloatLE(bytes + kXOffset, record.x);
    WriteFloatLE(bytes + kYOffset, record.y);
}
