/*
 * Cuts a text held in memory into lines, one per call, from a position kept between calls.
 */
#include "mapengine/style/StyleSheetReader.h"

bool CStyleSheetReader::ReadLine(std::string_view& line)
{
    if (m_pos >= m_text.size())
        return false;
    size_t end = m_text.find('\n', m_pos);
    // A last line without a line end still comes out, and text ending in one gives no empty line
    // after it, because the position then equals the size.
    size_t next = end == std::string_view::npos ? m_text.size() : end + 1;
    if (end == std::string_view::npos)
        end = m_text.size();
    line = m_text.substr(m_pos, end - m_pos);
    m_pos = next;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    size_t nul = line.find('\0');
    if (nul != std::string_view::npos)
        line = line.substr(0, nul);
    return true;
}
