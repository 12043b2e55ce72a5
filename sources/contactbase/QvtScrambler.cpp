#include "sources/contactbase/QvtScrambler.h"

#include <cstring>

#include "mapengine/foundation/LittleEndian.h"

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

// The multiplication only makes the key; the state itself moves on by a
// rotation, an xor and an addition, so the chain stays short to compute.
uint32_t CQvtScrambler::NextKey() const
{
    return Rotl(m_state * 0x2C1B3C6Du, 13) ^ m_key2;
}

void CQvtScrambler::Advance(uint32_t stored)
{
    m_state = (Rotl(m_state, 5) ^ stored) + m_key1;
}

void CQvtScrambler::Scramble(uint8_t* bytes, int size)
{
    for (int i = 0; i + 4 <= size; i += 4) {
        const uint32_t stored = LoadLE32(bytes + i) ^ NextKey();
        StoreLE32(bytes + i, stored);
        Advance(stored);
    }
}

void CQvtScrambler::Unscramble(uint8_t* bytes, int size)
{
    for (int i = 0; i + 4 <= size; i += 4) {
        const uint32_t stored = LoadLE32(bytes + i);
        StoreLE32(bytes + i, stored ^ NextKey());
        Advance(stored);
    }
}
