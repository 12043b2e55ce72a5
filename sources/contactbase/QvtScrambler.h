#pragma once
// The record scrambling of .qvt files. The records are read as one run of
// little-endian 32-bit words, 246 per record; word w of record r is stored as
// plain ^ place[w] ^ recordKey(r): place is a table of 246 keys and recordKey
// a keyed hash of r, both drawn from the variant's pair of constants and a
// value derived from the header's text and number. Any word can be
// unscrambled on its own, so a base is decoded on all cores at once and a
// single field can be read without the rest of its record. Reader and writer
// (the program, qvttool, tests) all go through this class.
#include <array>
#include <cstddef>
#include <cstdint>

struct QvtVariant {
    char tag[4]; // three letters, as stored at offset 4
    int kind;    // what CContactBase::kind becomes
    uint32_t key1;
    uint32_t key2;
};

// The variant of a three-letter tag, or null when the tag is not accepted.
const QvtVariant* FindQvtVariant(const char* tag);

class CQvtScrambler {
public:
    // text: the header's 256-byte field (read up to its first NUL).
    CQvtScrambler(const QvtVariant& variant, const char* text, uint32_t number);

    // Scrambles or unscrambles (the same operation) size bytes, whole 32-bit
    // words, from `from` to `to` (which may be the same place); from[0] is
    // the first byte of word firstWord of the record run.
    void Apply(const uint8_t* from, uint8_t* to, std::size_t size, uint64_t firstWord) const;

    // The first word of record index in the record run.
    static uint64_t RecordWord(uint64_t index);

    static constexpr int kWordsPerRecord = 246;

private:
    uint32_t RecordKey(uint64_t record) const;

    uint32_t m_seed;
    uint32_t m_key1;
    std::array<uint32_t, kWordsPerRecord> m_place;
};
