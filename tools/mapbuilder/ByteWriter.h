#pragma once
// Little-endian byte output of the map database builder.
#include <cstdint>
#include <cstring>
#include <string>

namespace mapbuilder {

class ByteWriter {
public:
    template <class T>
    ByteWriter& Put(T value)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        m_bytes.append(raw, sizeof(T));
        return *this;
    }
    ByteWriter& I32(int32_t v) { return Put(v); }
    ByteWriter& U32(uint32_t v) { return Put(v); }
    ByteWriter& U16(uint16_t v) { return Put(v); }
    ByteWriter& U8(uint8_t v) { return Put(v); }
    ByteWriter& F32(float v) { return Put(v); }
    ByteWriter& Raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    ByteWriter& Zeros(size_t n)
    {
        m_bytes.append(n, '\0');
        return *this;
    }
    // A text in a fixed field of n bytes, cut to leave room for its NUL.
    ByteWriter& Text(const std::string& text, size_t n)
    {
        size_t len = text.size() < n ? text.size() : n - 1;
        m_bytes.append(text, 0, len);
        return Zeros(n - len);
    }
    // Overwrites an int32 already written at offset.
    void PatchI32(size_t offset, int32_t v) { std::memcpy(&m_bytes[offset], &v, 4); }

    size_t Size() const { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

} // namespace mapbuilder
