/*
 * Reads five consecutive 32-bit fields at offsets 0 to 16, always consuming kSize bytes.
 */
#include "mapengine/mapdb/ColumnLink.h"

#include "mapengine/mapdb/ByteReader.h"

int ColumnLink::Read(const uint8_t* data)
{
    layerId = LoadValue<int32_t>(data);
    block = LoadValue<int32_t>(data + 4);
    cell = LoadValue<int32_t>(data + 8);
    column = LoadValue<int32_t>(data + 12);
    extra = LoadValue<int32_t>(data + 16);
    return kSize;
}
