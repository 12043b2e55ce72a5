#pragma once
// The record scrambling of .qvt files. Each record is 246 little-endian
// 32-bit words. A word is stored as plain ^ k, where k comes from a running
// state; the state then takes in the stored word, so the scheme is chained
// from word to word and from record to record and any change to a stored word
// garbles what follows. The state starts from the variant's pair of constants
// and a value derived from the header's text and number. Reader and writer
// (the program, qvttool, tests) all go through this class.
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

    // Both work in place on whole 32-bit words (size a multiple of 4) and
    // carry the chain on to the next call.
    void Scramble(uint8_t* bytes, int size);
    void Unscramble(uint8_t* bytes, int size);

private:
    uint32_t NextKey() const;
    void Advance(uint32_t stored);

    uint32_t m_state;
    uint32_t m_key1;
    uint32_t m_key2;
};
