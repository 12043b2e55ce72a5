#pragma once
// Lines of a style sheet held in memory. Line ends ("\n" or "\r\n") are
// removed; a line ends at a NUL byte as well, as the text of a C string does.
#include <cstddef>
#include <string_view>

class CStyleSheetReader {
public:
    explicit CStyleSheetReader(std::string_view text) : m_text(text) {}
    // The next line; false at the end of the text.
    bool ReadLine(std::string_view& line);

private:
    std::string_view m_text;
    size_t m_pos = 0;
};
