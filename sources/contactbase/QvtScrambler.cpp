/*
 * Turns a variant's two constants and the header's text and number into two key sources: a
 * 246-entry table indexed by a word's place in its record, and a hash of the record index. Each
 * little-endian word is xored with both. The constructor fills the table once, and Apply works out
 * the record key once per stretch of words that lies within one record.
 */
#include "sources/contactbase/QvtScrambler.h"

#include <algorithm>
#include <cstring>

#include "mapengine/foundation/LittleEndian.h"

namespace {

const QvtVariant kVariants[] = {
    {"QOZ", 2, 0x51A7C3E9u, 0x2D6B94F1u},
    {"WUB", 3, 0x8E3F1B57u, 0xC4127A6Du},
    {"KIV", 3, 0x3B9D6E25u, 0x71E8A4C3u},
};

constexpr int kHeaderTextSize = 256;

// n must lie in 1 to 31, because at 0 the right shift would be by the full 32 bits; the calls here
// pass 11 and 16.
uint32_t Rotl(uint32_t v, int n)
{
    return (v << n) | (v >> (32 - n));
}

// FNV-1a of the text up to its NUL, then the number folded in.
uint32_t HeaderSeed(const char* text, uint32_t number)
{
    uint32_t h = 2166136261u;
    // Stops after 256 bytes even when the field holds no NUL.
    for (int i = 0; i < kHeaderTextSize && text[i]; ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 16777619u;
    }
    return h ^ Rotl(number * 0x9E3779B1u, 11);
}

// A 32-bit finalising hash (xor-shift-multiply), one multiplier the
// variant's own.
uint32_t Mix(uint32_t x, uint32_t multiplier)
{
    x ^= x >> 16;
    x *= multiplier;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}

} // namespace

const QvtVariant* FindQvtVariant(const char* tag)
{
    for (const QvtVariant& v : kVariants)
        if (std::memcmp(v.tag, tag, 3) == 0)
            return &v;
    return nullptr;
}

// key1 is forced odd before it serves as Mix's multiplier, so that multiply step maps distinct
// inputs to distinct outputs modulo 2^32.
CQvtScrambler::CQvtScrambler(const QvtVariant& variant, const char* text, uint32_t number)
    : m_seed(HeaderSeed(text, number) ^ variant.key1), m_key1(variant.key1 | 1u)
{
    for (int w = 0; w < kWordsPerRecord; ++w)
        m_place[static_cast<std::size_t>(w)] =
            Mix(m_seed + static_cast<uint32_t>(w) * 0x9E3779B1u, m_key1) ^ variant.key2;
}

uint64_t CQvtScrambler::RecordWord(uint64_t index)
{
    return index * kWordsPerRecord;
}

uint32_t CQvtScrambler::RecordKey(uint64_t record) const
{
    return Mix(Rotl(m_seed, 16) ^ (static_cast<uint32_t>(record) * 0x85EBCA77u) ^
                   (static_cast<uint32_t>(record >> 32) * 0xC2B2AE3Du),
               m_key1);
}

// One xor per word, the record's key made once: decoding runs at the speed
// of memory.
void CQvtScrambler::Apply(const uint8_t* from, uint8_t* to, std::size_t size, uint64_t firstWord) const
{
    const std::size_t words = size / 4;
    uint64_t word = firstWord;
    for (std::size_t i = 0; i < words;) {
        // Example: firstWord 240 with 40 bytes (10 words) gives a run of 6 words at places 240 to
        // 245 under record 0's key, then 4 words at places 0 to 3 under record 1's key. Bytes past
        // the last whole word are neither read nor written.
        const std::size_t place = static_cast<std::size_t>(word % kWordsPerRecord);
        const uint32_t recordKey = RecordKey(word / kWordsPerRecord);
        const std::size_t run = std::min(words - i, static_cast<std::size_t>(kWordsPerRecord) - place);
        for (std::size_t k = 0; k < run; ++k)
            StoreLE32(to + 4 * (i + k), LoadLE32(from + 4 * (i + k)) ^ m_place[place + k] ^ recordKey);
        i += run;
        word += run;
    }
}
