#pragma once
// Bounded little-endian reading of map database bytes. Every field is copied
// with memcpy, so records at odd offsets are read without misaligned access,
// and every read checks the bytes that remain first.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the map database is little-endian and read by copying");

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    bool Has(size_t n) const { return n <= m_size - m_pos; }
    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    const uint8_t* Here() const { return m_data + m_pos; }

    template <class T>
    bool Get(T& value)
    {
        if (!Has(sizeof(T)))
            return false;
        std::memcpy(&value, m_data + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return true;
    }

    bool Bytes(void* out, size_t n)
    {
        if (!Has(n))
            return false;
        if (n)
            std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }

    bool Skip(size_t n)
    {
        if (!Has(n))
            return false;
        m_pos += n;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A fixed text field of the file copied into a char array, always ending with a NUL.
inline void CopyTextField(char* out, size_t outSize, const void* field, size_t fieldSize)
{
    size_t n = fieldSize < outSize ? fieldSize : outSize;
    std::memcpy(out, field, n);
    out[outSize - 1] = '\0';
    if (n < outSize)
        out[n] = '\0';
}

// One value of type T at an address that may be unaligned.
template <class T>
inline T LoadValue(const void* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}
