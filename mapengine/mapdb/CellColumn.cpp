/*
 * Parses one cell column from a byte range: a fixed header whose link count sits at byte 40, that
 * many 20-byte links, then the typed values handed to ColumnData, either with a block pool or in
 * light mode. A successful parse is remembered, and GetRef later describes one row's value for
 * readers.
 */
#include "mapengine/mapdb/CellColumn.h"

#include "mapengine/mapdb/ByteReader.h"

int CCellColumn::Parse(const uint8_t* data, size_t size, CBlockPool& pool)
{
    return ParseWith(data, size, &pool);
}

int CCellColumn::ParseLight(const uint8_t* data, size_t size)
{
    return ParseWith(data, size, nullptr);
}

int CCellColumn::ParseWith(const uint8_t* data, size_t size, CBlockPool* pool)
{
    // Once parsed, every later call returns the stored count without reading, whatever data or
    // size it is given; Clear must run first to parse again.
    if (m_parsed)
        return m_consumed;
    Clear();
    ByteReader in(data, size);
    if (!in.Bytes(m_header, kHeaderSize))
        return 0;
    int32_t links = LoadValue<int32_t>(m_header + 40);
    // Example: with 100 bytes left after the header at most 5 links fit, so a count of 6 fails
    // before anything is allocated.
    if (links < 0 || static_cast<size_t>(links) > in.Remaining() / ColumnLink::kSize)
        return 0;
    m_links.resize(static_cast<size_t>(links));
    for (ColumnLink& link : m_links) {
        link.Read(in.Here());
        in.Skip(ColumnLink::kSize);
    }
    int used = pool ? m_data.Parse(in.Here(), in.Remaining(), *pool)
                    : m_data.ParseLight(in.Here(), in.Remaining());
    if (used <= 0) {
        Clear();
        return 0;
    }
    // Example: 2 links and 30 value bytes give 48 + 40 + 30 = 118 bytes consumed.
    m_consumed = static_cast<int>(in.Pos()) + used;
    m_parsed = true;
    return m_consumed;
}

void CCellColumn::Clear()
{
    m_links.clear();
    m_data.Free();
    m_parsed = false;
    m_consumed = 0;
}

const ColumnLink* CCellColumn::GetLink(int i) const
{
    return (i >= 0 && i < GetLinkCount()) ? &m_links[static_cast<size_t>(i)] : nullptr;
}

void CCellColumn::GetRef(ColumnRef& out, int row) const
{
    out.Clear();
    if (!m_parsed || row < 0 || row >= m_data.Count())
        return;
    out.elementType = m_data.Type();
    out.elementSize = m_data.ElementSize();
    out.passedOn = m_data.PassedOn();
    out.row = row;
    out.rowCount = m_data.Count();
    out.absent = m_data.Absent();
    out.column = this;
    out.value = m_data.ValueAt(row);
}
