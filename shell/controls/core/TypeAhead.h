#pragma once
// Type-ahead in a list, as GTK's and Windows' lists do it: the letters typed
// one soon after the other make a prefix, and the next row whose text
// begins with it (accents, case and blanks ignored) is the one to select.
// Typing the same letter again goes on to the next row beginning with it.
#include <functional>
#include <string>

class CTypeAhead {
public:
    // A pause this long starts a new prefix.
    static constexpr long long kResetMs = 1000;
    using RowText = std::function<std::string(int row)>;

    // The character typed at nowMs (a clock in milliseconds), the selected
    // row (-1 for none) and the list's rows: the row to select, or -1 when
    // none begins with the prefix (the prefix is then kept as it was).
    int Type(char c, long long nowMs, int current, int count, const RowText& text);
    const std::string& Prefix() const { return m_prefix; }
    // Whether a prefix is being typed at nowMs: a blank then belongs to it
    // (a name with a blank), not to the list's own Space.
    bool Typing(long long nowMs) const { return !m_prefix.empty() && nowMs - m_lastMs <= kResetMs; }

private:
    static int Find(const std::string& prefix, int from, int count, const RowText& text);

    std::string m_prefix;
    long long m_lastMs = 0;
};
