#include "sources/contactbase/RecordsAside.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/memory/FreedMemory.h"

namespace {

static_assert(sizeof(ContactBaseRecord) % sizeof(uint64_t) == 0, "records are packed by 64-bit words");

constexpr uint64_t kRunMax = 0xFFFFFFFFu;

uint64_t WordAt(const unsigned char* bytes, std::size_t i)
{
    uint64_t word;
    std::memcpy(&word, bytes + i * sizeof word, sizeof word);
    return word;
}

// Packs words [0, words) of bytes: a run is a word of (zero words << 32 |
// literal words), then the literals. Writes to out unless it is null;
// returns the packed length either way.
std::size_t PackWords(const unsigned char* bytes, std::size_t words, uint64_t* out)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < words;) {
        uint64_t zeros = 0, literals = 0;
        while (i < words && zeros < kRunMax && WordAt(bytes, i) == 0)
            ++zeros, ++i;
        const std::size_t from = i;
        while (i < words && literals < kRunMax && WordAt(bytes, i) != 0)
            ++literals, ++i;
        if (out) {
            out[n] = zeros << 32 | literals;
            std::memcpy(out + n + 1, bytes + from * sizeof(uint64_t), literals * sizeof(uint64_t));
        }
        n += 1 + literals;
    }
    return n;
}

void UnpackWords(const std::vector<uint64_t>& packed, unsigned char* bytes)
{
    std::size_t at = 0;
    for (std::size_t r = 0; r < packed.size();) {
        const uint64_t run = packed[r++];
        at += static_cast<std::size_t>(run >> 32);
        const auto literals = static_cast<std::size_t>(run & kRunMax);
        std::memcpy(bytes + at * sizeof(uint64_t), packed.data() + r, literals * sizeof(uint64_t));
        r += literals;
        at += literals;
    }
}

// work(p) for p in [0, parts), on as many threads.
template <typename Work>
void OnAllCores(std::size_t parts, const Work& work)
{
    std::vector<std::thread> helpers;
    for (std::size_t p = 1; p < parts; ++p)
        helpers.emplace_back(work, p);
    work(0);
    for (std::thread& t : helpers)
        t.join();
}

// A million records are a gigabyte: packed in parts, one a core, each
// measured before it is written (a packed list grown as it went copied and
// faulted its pages in again and again: seconds).
constexpr std::size_t kRecordsPerPart = 16384;

} // namespace

void CRecordsAside::Take(const std::vector<ContactBaseRecord>& records)
{
    Drop();
    if (records.empty())
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(records.data());
    constexpr std::size_t kRecordWords = sizeof(ContactBaseRecord) / sizeof(uint64_t);
    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const std::size_t parts = std::clamp<std::size_t>(records.size() / kRecordsPerPart, 1, cores);
    m_parts.resize(parts);
    OnAllCores(parts, [&](std::size_t p) {
        const std::size_t first = records.size() * p / parts, end = records.size() * (p + 1) / parts;
        Part& part = m_parts[p];
        part.firstWord = first * kRecordWords;
        const unsigned char* from = bytes + part.firstWord * sizeof(uint64_t);
        const std::size_t words = (end - first) * kRecordWords;
        part.words.resize(PackWords(from, words, nullptr));
        PackWords(from, words, part.words.data());
    });
    m_data = records.data();
    m_count = records.size();
    tvplatform::GivePagesBack(const_cast<ContactBaseRecord*>(records.data()), records.size() * sizeof(ContactBaseRecord));
}

bool CRecordsAside::Restore(std::vector<ContactBaseRecord>& records)
{
    if (!m_data || records.data() != m_data || records.size() != m_count) {
        Drop();
        return false;
    }
    // The zero words are zeros still: given back, or never touched.
    auto* bytes = reinterpret_cast<unsigned char*>(records.data());
    OnAllCores(m_parts.size(),
               [&](std::size_t p) { UnpackWords(m_parts[p].words, bytes + m_parts[p].firstWord * sizeof(uint64_t)); });
    Drop();
    return true;
}

std::size_t CRecordsAside::PackedBytes() const
{
    std::size_t words = 0;
    for (const Part& part : m_parts)
        words += part.words.size();
    return words * sizeof(uint64_t);
}

void CRecordsAside::Drop()
{
    // Each part's pages go back to the system as it is freed, with no trim
    // of the whole heap.
    for (Part& part : m_parts)
        tvplatform::ReleaseWithPages(part.words);
    m_parts = std::vector<Part>(); // their memory freed ("= {}" would keep it)
    m_data = nullptr;
    m_count = 0;
}
