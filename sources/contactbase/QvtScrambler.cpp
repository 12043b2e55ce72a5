#include "sources/contactbase/QvtScrambler.h"

#include <cstring>

namespace {

const QvtVariant kVariants[] = {
    {"QOZ", 2, 0x51A7C3E9u, 0x2D6B94F1u},
    {"WUB", 3, 0x8E3F1B57u, 0xC4127A6Du},
    {"KIV", 3, 0x3B9D6E25u, 0x71E8A4C3u},
};

constexpr int kHeaderTextSize = 256;

uint32_t Rotl(uint32_t v, int n)
{
    return (v << n) | (v >> (32 - n));
}

uint32_t LoadLE(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreLE(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// FNV-1a of the text up to its NUL, then the number folded in.
uint32_t HeaderSeed(const char* text, uint32_t number)
{
    uint32_t h = 2166136261u;
    for (int i = 0; i < kHeaderTextSize && text[i]; ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 16777619u;
    }
    return h ^ Rotl(number * 0x9E3779B1u, 11);
}

} // namespace

const QvtVariant* FindQvtVariant(const char* tag)
{
    for (const QvtVariant& v : kVariants)
        if (std::memcmp(v.tag, tag, 3) == 0)
            return &v;
    return nullptr;
}

CQvtScrambler::CQvtScrambler(const QvtVariant& variant, const char* text, uint32_t number)
    : m_state(HeaderSeed(text, number) ^ variant.key1), m_key1(variant.key1), m_key2(variant.key2)
{
}

uint32_t CQvtScrambler::NextKey() const
{
    return Rotl(m_state * 0x2C1B3C6Du, 13) ^ m_key2;
}

void CQvtScrambler::Advance(uint32_t stored)
{
    m_state = Rotl(m_state ^ stored, 7) * 0x9E3779B1u + m_key1;
}

void CQvtScrambler::Scramble(uint8_t* bytes, int size)
{
    for (int i = 0; i + 4 <= size; i += 4) {
        const uint32_t stored = LoadLE(bytes + i) ^ NextKey();
        StoreLE(bytes + i, stored);
        Advance(stored);
    }
}

void CQvtScrambler::Unscramble(uint8_t* bytes, int size)
{
    for (int i = 0; i + 4 <= size; i += 4) {
        const uint32_t stored = LoadLE(bytes + i);
        StoreLE(bytes + i, stored ^ NextKey());
        Advance(stored);
    }
}
