#include "sources/contactbase/QvtFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mapengine/foundation/LittleEndian.h"
#include "platform/settings/FileSettingsStore.h"
#include "sources/contactbase/ContactBaseCodec.h"
#include "sources/contactbase/QvtScrambler.h"

namespace {

constexpr int kTagOffset = 4;
constexpr int kZeroWordOffset = 8;
constexpr int kTextOffset = 12;
constexpr int kNumberOffset = 268;
constexpr int kCountOffset = 272;
// Records decoded per read of a file.
constexpr int kReadBatch = 1024;

// Unscrambles n records of bytes in place and appends them decoded to out.
// Each record is built where it stays, while its memory is in the cache,
// rather than zeroed over the whole array first and written again.
void DecodeRecordsInPlace(CQvtScrambler& scrambler, uint8_t* bytes, std::size_t n,
                          std::vector<ContactBaseRecord>& out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint8_t* plain = bytes + i * kContactBaseRecordSize;
        scrambler.Unscramble(plain, kContactBaseRecordSize);
        DecodeContactBaseRecord(plain, out.emplace_back());
    }
}

// Decodes count records batch by batch, fill(buffer, first, n) putting the
// scrambled bytes of records first .. first + n - 1 in buffer; false when
// fill fails.
// Asks for huge pages behind a large array about to be filled: a base of
// 100,000 records otherwise takes some 24,000 page faults. Advice only.
void AdviseHugePages(void* data, std::size_t size)
{
    constexpr std::uintptr_t kHugePage = 2u << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

template <class Fill>
bool DecodeBatches(CQvtScrambler& scrambler, std::size_t count, std::vector<ContactBaseRecord>& records, Fill fill)
{
    records.reserve(count);
    AdviseHugePages(records.data(), count * sizeof(ContactBaseRecord));
    std::vector<uint8_t> batch(static_cast<std::size_t>(kReadBatch) * kContactBaseRecordSize);
    for (std::size_t first = 0; first < count; first += kReadBatch) {
        const std::size_t n = std::min<std::size_t>(kReadBatch, count - first);
        if (!fill(batch.data(), first, n))
            return false;
        DecodeRecordsInPlace(scrambler, batch.data(), n, records);
    }
    return true;
}

bool ReadFully(int fd, uint8_t* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadOpenQvt(int fd, QvtHeader& header, std::vector<ContactBaseRecord>& records, QvtVariants accepted)
{
    struct stat info {};
    uint8_t head[kQvtHeaderSize];
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ReadFully(fd, head, sizeof head) ||
        !DecodeQvtHeader(head, header, accepted) ||
        !QvtCountFits(header.count, static_cast<uint64_t>(info.st_size)))
        return false;
    CQvtScrambler scrambler(*FindQvtVariant(header.tag), header.text, header.number);
    // False when the file shrank since it was measured.
    return DecodeBatches(scrambler, static_cast<std::size_t>(header.count), records,
                         [fd](uint8_t* buffer, std::size_t, std::size_t n) {
                             return ReadFully(fd, buffer, n * kContactBaseRecordSize);
                         });
}

} // namespace

bool DecodeQvtHeader(const uint8_t* bytes, QvtHeader& header, QvtVariants accepted)
{
    if (std::memcmp(bytes, "QVT", 3) != 0)
        return false;
    const QvtVariant* variant = FindQvtVariant(reinterpret_cast<const char*>(bytes + kTagOffset));
    if (!variant || (accepted == QvtVariants::QozOnly && variant != FindQvtVariant("QOZ")) ||
        LoadLE32(bytes + kZeroWordOffset) != 0)
        return false;
    std::memcpy(header.tag, variant->tag, 4);
    header.kind = variant->kind;
    std::memcpy(header.text, bytes + kTextOffset, kQvtTextSize);
    header.text[kQvtTextSize - 1] = 0;
    header.number = LoadLE32(bytes + kNumberOffset);
    header.count = static_cast<int32_t>(LoadLE32(bytes + kCountOffset));
    return true;
}

bool QvtCountFits(int64_t count, uint64_t fileSize)
{
    if (count <= 0 || fileSize < static_cast<uint64_t>(kQvtHeaderSize))
        return false;
    return static_cast<uint64_t>(count) <= (fileSize - kQvtHeaderSize) / kContactBaseRecordSize;
}

bool DecodeQvt(const uint8_t* data, std::size_t size, QvtHeader& header, std::vector<ContactBaseRecord>& records,
               QvtVariants accepted)
{
    records.clear();
    if (size < static_cast<std::size_t>(kQvtHeaderSize) || !DecodeQvtHeader(data, header, accepted) ||
        !QvtCountFits(header.count, size))
        return false;
    CQvtScrambler scrambler(*FindQvtVariant(header.tag), header.text, header.number);
    return DecodeBatches(scrambler, static_cast<std::size_t>(header.count), records,
                         [data](uint8_t* buffer, std::size_t first, std::size_t n) {
                             std::memcpy(buffer, data + kQvtHeaderSize + first * kContactBaseRecordSize,
                                         n * kContactBaseRecordSize);
                             return true;
                         });
}

bool ReadQvtFile(const std::string& path, QvtHeader& header, std::vector<ContactBaseRecord>& records,
                 QvtVariants accepted)
{
    records.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ReadOpenQvt(fd, header, records, accepted);
    ::close(fd);
    if (!ok)
        records.clear();
    return ok;
}

std::string EncodeQvt(const QvtHeader& given, const std::vector<ContactBaseRecord>& records)
{
    QvtHeader header = given; // the text as a reader will see it: 255 characters at most
    header.text[kQvtTextSize - 1] = 0;
    const QvtVariant* variant = FindQvtVariant(header.tag);
    if (!variant)
        return {};
    std::string bytes(kQvtHeaderSize + records.size() * kContactBaseRecordSize, '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    std::memcpy(out, "QVT", 3);
    std::memcpy(out + kTagOffset, variant->tag, 3);
    std::memcpy(out + kTextOffset, header.text, strnlen(header.text, kQvtTextSize - 1));
    StoreLE32(out + kNumberOffset, header.number);
    StoreLE32(out + kCountOffset, static_cast<uint32_t>(records.size()));
    CQvtScrambler scrambler(*variant, header.text, header.number);
    uint8_t* record = out + kQvtHeaderSize;
    for (const ContactBaseRecord& r : records) {
        EncodeContactBaseRecord(r, record);
        scrambler.Scramble(record, kContactBaseRecordSize);
        record += kContactBaseRecordSize;
    }
    return bytes;
}

bool WriteQvtFile(const std::string& path, const QvtHeader& header, const std::vector<ContactBaseRecord>& records)
{
    const std::string bytes = EncodeQvt(header, records);
    return !bytes.empty() && tvsettings::WriteFileAtomically(path, bytes);
}
