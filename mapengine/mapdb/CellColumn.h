#pragma once
// One column of a cell: its 48-byte header, its links and its typed values.
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/ColumnLink.h"
#include "mapengine/mapdb/ColumnRef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCellColumn {
public:
    static constexpr int kHeaderSize = 48;
    // The smallest column: its header and a typed header.
    static constexpr int kMinSize = kHeaderSize + ColumnData::kHeaderSize;

    // The bytes consumed, or 0 when the column does not fit in size bytes.
    // A column already parsed returns its stored count without reading.
    int Parse(const uint8_t* data, size_t size, CBlockPool& pool);
    int ParseLight(const uint8_t* data, size_t size);
    void Clear();
    void GetRef(ColumnRef& out, int row) const;

    bool IsParsed() const { return m_parsed; }
    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    const ColumnLink* GetLink(int i) const;
    const ColumnData& Data() const { return m_data; }
    int Consumed() const { return m_consumed; }

private:
    int ParseWith(const uint8_t* data, size_t size, CBlockPool* pool);

    uint8_t m_header[kHeaderSize] = {};
    bool m_parsed = false;
    std::vector<ColumnLink> m_links;
    ColumnData m_data;
    int m_consumed = 0;
};
