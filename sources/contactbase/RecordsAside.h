#pragma once
// The records of a loaded base set aside while another file is read and
// located over them: packed (runs of zero words counted, not kept: the
// fields' unused ends) and their pages given back to the system, their
// addresses kept. A load that fails or is cancelled puts them back where
// they were, byte for byte, so that every pointer to them stays good; in
// between, the file read takes the memory they held. Nothing may read the
// records while they are aside (they read as zeros).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sources/contactbase/ContactBaseRecord.h"

class CRecordsAside {
public:
    // Packs the records and gives their memory back.
    void Take(const std::vector<ContactBaseRecord>& records);
    // The records as they were, in their memory; false (and nothing
    // written) when records is not the vector taken.
    bool Restore(std::vector<ContactBaseRecord>& records);
    // Forgets the records taken (they were freed or replaced).
    void Drop();
    bool IsTaken() const { return m_data != nullptr; }
    std::size_t PackedBytes() const;

private:
    // A consecutive part of the records, packed: its first word's index.
    struct Part {
        std::size_t firstWord = 0;
        std::vector<uint64_t> words;
    };
    std::vector<Part> m_parts;
    const void* m_data = nullptr;
    std::size_t m_count = 0;
};
