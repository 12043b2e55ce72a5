/*
 * Builds a type-ahead prefix from timed key presses and finds the matching row by a wrapping
 * search through a row-text callback; the prefix and the time of the last key are the only state.
 */
#include "shell/controls/core/TypeAhead.h"

#include "mapengine/foundation/TextHelpers.h"

int CTypeAhead::Find(const std::string& prefix, int from, int count, const RowText& text)
{
    const int length = static_cast<int>(prefix.size());
    for (int k = 0; k < count; ++k) {
        // Wraps round, so every row is tried once, starting at from.
        const int row = (from + k) % count;
        if (CompareFoldedN(text(row).c_str(), prefix.c_str(), length) == 0)
            return row;
    }
    return -1;
}

int CTypeAhead::Type(char c, long long nowMs, int current, int count, const RowText& text)
{
    if (count <= 0)
        return -1;
    if (m_prefix.empty() || nowMs - m_lastMs > kResetMs)
        m_prefix.clear();
    m_lastMs = nowMs;
    const int next = current < 0 ? 0 : (current + 1) % count;
    // The same letter again: the next row that begins with it.
    if (m_prefix.size() == 1 && m_prefix[0] == c)
        return Find(m_prefix, next, count, text);
    // A longer prefix may still be the selected row's.
    const std::string longer = m_prefix + c;
    // A new prefix is searched from the row after the selected one, a longer prefix from the
    // selected row itself, so typing pa keeps a selected Paris.
    const int row = Find(longer, m_prefix.empty() ? next : (current < 0 ? 0 : current), count, text);
    if (row >= 0)
        m_prefix = longer;
    return row;
}
