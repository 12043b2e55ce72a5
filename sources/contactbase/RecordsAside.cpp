#include "sources/contactbase/RecordsAside.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

static_assert(sizeof(ContactBaseRecord) % sizeof(uint64_t) == 0, "records are packed by 64-bit words");

constexpr uint64_t kRunMax = 0xFFFFFFFFu;

uint64_t WordAt(const unsigned char* bytes, std::size_t i)
{
    uint64_t word;
    std::memcpy(&word, bytes + i * sizeof word, sizeof word);
    return word;
}

// The whole pages inside [data, data + bytes) given back: they read as
// zeros until written again.
void GiveBackPages(const void* data, std::size_t bytes)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (start + page - 1) / page * page;
    const uintptr_t end = (start + bytes) / page * page;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

} // namespace

void CRecordsAside::Take(const std::vector<ContactBaseRecord>& records)
{
    Drop();
    if (records.empty())
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(records.data());
    const std::size_t words = records.size() * sizeof(ContactBaseRecord) / sizeof(uint64_t);
    // A run: a word of (zero words << 32 | literal words), then the literals.
    for (std::size_t i = 0; i < words;) {
        uint64_t zeros = 0, literals = 0;
        while (i < words && zeros < kRunMax && WordAt(bytes, i) == 0)
            ++zeros, ++i;
        const std::size_t from = i;
        while (i < words && literals < kRunMax && WordAt(bytes, i) != 0)
            ++literals, ++i;
        m_words.push_back(zeros << 32 | literals);
        for (std::size_t w = from; w < i; ++w)
            m_words.push_back(WordAt(bytes, w));
    }
    m_words.shrink_to_fit();
    m_data = records.data();
    m_count = records.size();
    GiveBackPages(records.data(), records.size() * sizeof(ContactBaseRecord));
}

bool CRecordsAside::Restore(std::vector<ContactBaseRecord>& records)
{
    if (!m_data || records.data() != m_data || records.size() != m_count) {
        Drop();
        return false;
    }
    // The zero words are zeros still: given back, or never touched.
    auto* bytes = reinterpret_cast<unsigned char*>(records.data());
    std::size_t at = 0;
    for (std::size_t r = 0; r < m_words.size();) {
        const uint64_t run = m_words[r++];
        at += static_cast<std::size_t>(run >> 32);
        const auto literals = static_cast<std::size_t>(run & kRunMax);
        std::memcpy(bytes + at * sizeof(uint64_t), m_words.data() + r, literals * sizeof(uint64_t));
        r += literals;
        at += literals;
    }
    Drop();
    return true;
}

void CRecordsAside::Drop()
{
    m_words = std::vector<uint64_t>(); // its memory freed ("= {}" would keep it)
    m_data = nullptr;
    m_count = 0;
}
