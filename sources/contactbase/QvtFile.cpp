#include "sources/contactbase/QvtFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mapengine/foundation/LittleEndian.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileSettingsStore.h"
#include "sources/contactbase/ContactBaseCodec.h"
#include "sources/contactbase/ContactLocatingPass.h"
#include "sources/contactbase/QvtScrambler.h"
#include "mapengine/foundation/LargePages.h"
#include "sources/geocache/ParallelRanges.h"

namespace {

constexpr int kTagOffset = 4;
constexpr int kZeroWordOffset = 8;
constexpr int kTextOffset = 12;
constexpr int kNumberOffset = 268;
constexpr int kCountOffset = 272;
// Records a thread reads from a file at a time (some 250 KB, kept in its
// core's cache between the read and the decoding).
constexpr std::size_t kReadBatch = 256;
// Fewer records than this per thread are not worth a thread.
constexpr std::size_t kMinRecordsPerThread = 4096;

static_assert(CQvtScrambler::kWordsPerRecord * 4 == kContactBaseRecordSize);

// Sizes records to count unset records (the decoding sets every field), on
// memory asked as huge pages: the memory is first written, its pages
// faulted in, by the decoding threads.
void SizeRecordArray(std::vector<ContactBaseRecord>& records, std::size_t count)
{
    records.clear();
    records.reserve(count);
    largepages::Advise(records.data(), count * sizeof(ContactBaseRecord));
    for (std::size_t i = 0; i < count; ++i)
        records.emplace_back(ContactRecordUnset{});
}

// Calls use(first, n, bytes) on all cores for consecutive batches of count
// records, bytes their scrambled bytes as scrambled(buffer, first, n) gives
// them (in buffer, which holds kReadBatch records, or elsewhere; null when
// they cannot be had). False when a batch could not be had, or when reading
// (may be null) was stopped; each batch done is counted there.
template <class Source, class Use>
bool ForEachBatch(std::size_t count, Source scrambled, Use use, CBaseFileReading* reading)
{
    std::atomic<bool> ok{true};
    RunInParallel(count, kMinRecordsPerThread, [&](std::size_t begin, std::size_t end) {
        // One buffer a thread, kept from one range to the next.
        thread_local std::vector<uint8_t> batch(kReadBatch * kContactBaseRecordSize);
        for (std::size_t first = begin; first < end && ok.load(std::memory_order_relaxed); first += kReadBatch) {
            const std::size_t n = std::min(kReadBatch, end - first);
            const uint8_t* bytes = reading && reading->IsStopped() ? nullptr : scrambled(batch.data(), first, n);
            if (!bytes) {
                ok = false;
                break;
            }
            use(first, n, bytes);
            if (reading)
                reading->Advance(n);
        }
    });
    return ok;
}

// Decodes count records on all cores, record i of the file to records[i],
// or to records[placeOf[i]] when placeOf is given.
template <class Source>
bool DecodeRecords(const CQvtScrambler& scrambler, std::size_t count, std::vector<ContactBaseRecord>& records,
                   Source scrambled, const std::vector<uint32_t>& placeOf = {}, CBaseFileReading* reading = nullptr)
{
    SizeRecordArray(records, count);
    return ForEachBatch(count, scrambled, [&](std::size_t first, std::size_t n, const uint8_t* bytes) {
        uint8_t plain[kContactBaseRecordSize];
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = first + k;
            scrambler.Apply(bytes + k * kContactBaseRecordSize, plain, kContactBaseRecordSize,
                            CQvtScrambler::RecordWord(i));
            DecodeContactBaseRecord(plain, records[placeOf.empty() ? i : placeOf[i]]);
        }
    }, reading);
}

const ContactFieldInfo& NameField()
{
    return ContactFieldAt(kFieldName);
}
const ContactFieldInfo& PostCodeField()
{
    return ContactFieldAt(kFieldPostCode);
}

// The two sort keys of every record, unscrambled alone (not the rest of the
// record): the name, then the post code, stride bytes a record.
template <class Source>
bool ReadSortKeys(const CQvtScrambler& scrambler, std::size_t count, Source scrambled,
                  std::unique_ptr<uint8_t[]>& keys, std::size_t& stride, CBaseFileReading* reading)
{
    const int nameWidth = NameField().width, postCodeWidth = PostCodeField().width;
    stride = static_cast<std::size_t>(nameWidth + postCodeWidth);
    // Left unset: the threads write every byte, and fault its pages in.
    keys.reset(new uint8_t[count * stride]);
    largepages::Advise(keys.get(), count * stride);
    return ForEachBatch(count, scrambled, [&](std::size_t first, std::size_t n, const uint8_t* bytes) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = first + k;
            const uint8_t* record = bytes + k * kContactBaseRecordSize;
            uint8_t* key = &keys[i * stride];
            const uint64_t word = CQvtScrambler::RecordWord(i);
            scrambler.Apply(record + NameField().fileOffset, key, static_cast<std::size_t>(nameWidth),
                            word + static_cast<uint64_t>(NameField().fileOffset / 4));
            scrambler.Apply(record + PostCodeField().fileOffset, key + nameWidth,
                            static_cast<std::size_t>(postCodeWidth),
                            word + static_cast<uint64_t>(PostCodeField().fileOffset / 4));
        }
    }, reading);
}

// Reads the records where the locating pass leaves them (see
// ReadQvtFileInPassOrder): the sort keys first, the orders from them, then
// each record decoded once, straight to its place.
template <class Source>
bool DecodeInPassOrder(const CQvtScrambler& scrambler, std::size_t count, Source scrambled,
                       std::vector<ContactBaseRecord>& records, std::vector<uint32_t>& visitOrder,
                       CBaseFileReading* reading)
{
    // Every record is gone through twice: its keys, then the whole of it.
    if (reading)
        reading->SetTotal(2 * static_cast<uint64_t>(count));
    std::unique_ptr<uint8_t[]> keys;
    std::size_t stride = 0;
    if (!ReadSortKeys(scrambler, count, scrambled, keys, stride, reading))
        return false;
    const ContactPassOrder order = ContactPassOrderOf(count, [&](std::size_t i, int field, char* key) {
        const char* text = reinterpret_cast<const char*>(&keys[i * stride]) +
                           (field == kFieldName ? 0 : NameField().width);
        const std::size_t length = strnlen(text, static_cast<std::size_t>(ContactFieldAt(field).width - 1));
        std::memcpy(key, text, length);
        return length;
    });
    std::vector<uint32_t> placeOf(count);
    for (std::size_t place = 0; place < count; ++place)
        placeOf[order.byName[place]] = static_cast<uint32_t>(place);
    if ((reading && reading->IsStopped()) || !DecodeRecords(scrambler, count, records, scrambled, placeOf, reading))
        return false;
    visitOrder.resize(count);
    for (std::size_t k = 0; k < count; ++k)
        visitOrder[k] = placeOf[order.byPostCode[k]];
    return true;
}

bool ReadFullyAt(int fd, uint8_t* buffer, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads and checks the header of an open file; kNone when it is taken.
BaseFileProblem::Kind ReadOpenQvtHeader(int fd, QvtHeader& header, QvtVariants accepted)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return BaseFileProblem::kReadError;
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size == 0)
        return BaseFileProblem::kEmpty;
    uint8_t head[kQvtHeaderSize] = {};
    const std::size_t headSize = static_cast<std::size_t>(std::min<uint64_t>(size, sizeof head));
    if (!ReadFullyAt(fd, head, headSize, 0))
        return BaseFileProblem::kReadError;
    // A file that begins as a base but stops within its header was cut.
    if (headSize < sizeof head)
        return headSize >= 3 && std::memcmp(head, "QVT", 3) == 0 ? BaseFileProblem::kCutShort
                                                                 : BaseFileProblem::kNotABase;
    if (!DecodeQvtHeader(head, header, accepted) || header.count < 0)
        return BaseFileProblem::kNotABase;
    if (header.count == 0)
        return BaseFileProblem::kNoCompany;
    return QvtCountFits(header.count, size) ? BaseFileProblem::kNone : BaseFileProblem::kCutShort;
}

// The scrambled bytes of a file's records, read by batch; null when the file
// shrank since its header was checked.
auto FileRecords(int fd)
{
    return [fd](uint8_t* buffer, std::size_t first, std::size_t n) -> const uint8_t* {
        const off_t at = kQvtHeaderSize + static_cast<off_t>(first) * kContactBaseRecordSize;
        return ReadFullyAt(fd, buffer, n * kContactBaseRecordSize, at) ? buffer : nullptr;
    };
}

// Opens path, reads its header and calls read(fd, scrambler, count); the
// records are cleared and problem (when given) says why when anything fails.
template <class Read>
bool ReadQvtWith(const std::string& path, QvtHeader& header, QvtVariants accepted,
                 std::vector<ContactBaseRecord>& records, BaseFileProblem* problem, Read read)
{
    records.clear();
    BaseFileProblem::Kind kind = BaseFileProblem::kNone;
    const int fd = tvsettings::OpenRegularFile(path);
    if (fd < 0) {
        kind = OpenProblemOf(errno);
    } else {
        kind = ReadOpenQvtHeader(fd, header, accepted);
        if (kind == BaseFileProblem::kNone) {
            const CQvtScrambler scrambler(*FindQvtVariant(header.tag), header.text, header.number);
            if (!read(fd, scrambler, static_cast<std::size_t>(header.count)))
                kind = BaseFileProblem::kReadError; // the file shrank, or the disk failed
        }
        ::close(fd);
    }
    if (problem)
        *problem = BaseFileProblem(kind);
    if (kind != BaseFileProblem::kNone)
        records.clear();
    return kind == BaseFileProblem::kNone;
}

} // namespace

bool CheckQvtFile(const std::string& path, QvtVariants accepted, BaseFileProblem& problem)
{
    BaseFileProblem::Kind kind = BaseFileProblem::kNone;
    const int fd = tvsettings::OpenRegularFile(path);
    if (fd < 0) {
        kind = OpenProblemOf(errno);
    } else {
        QvtHeader header;
        kind = ReadOpenQvtHeader(fd, header, accepted);
        ::close(fd);
    }
    problem = BaseFileProblem(kind);
    return kind == BaseFileProblem::kNone;
}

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
    const CQvtScrambler scrambler(*FindQvtVariant(header.tag), header.text, header.number);
    return DecodeRecords(scrambler, static_cast<std::size_t>(header.count), records,
                         [data](uint8_t*, std::size_t first, std::size_t) -> const uint8_t* {
                             return data + kQvtHeaderSize + first * kContactBaseRecordSize;
                         });
}

bool ReadQvtFile(const std::string& path, QvtHeader& header, std::vector<ContactBaseRecord>& records,
                 QvtVariants accepted, BaseFileProblem* problem)
{
    return ReadQvtWith(path, header, accepted, records, problem,
                       [&](int fd, const CQvtScrambler& scrambler, std::size_t count) {
                           return DecodeRecords(scrambler, count, records, FileRecords(fd));
                       });
}

bool ReadQvtFileInPassOrder(const std::string& path, QvtHeader& header, std::vector<ContactBaseRecord>& records,
                            std::vector<uint32_t>& visitOrder, QvtVariants accepted, BaseFileProblem* problem,
                            CBaseFileReading* reading)
{
    visitOrder.clear();
    const bool ok = ReadQvtWith(path, header, accepted, records, problem,
                                [&](int fd, const CQvtScrambler& scrambler, std::size_t count) {
                                    return DecodeInPassOrder(scrambler, count, FileRecords(fd), records, visitOrder,
                                                             reading);
                                });
    if (!ok)
        visitOrder.clear();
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
    const CQvtScrambler scrambler(*variant, header.text, header.number);
    for (std::size_t i = 0; i < records.size(); ++i) {
        uint8_t* record = out + kQvtHeaderSize + i * kContactBaseRecordSize;
        EncodeContactBaseRecord(records[i], record);
        scrambler.Apply(record, record, kContactBaseRecordSize, CQvtScrambler::RecordWord(i));
    }
    return bytes;
}

bool WriteQvtFile(const std::string& path, const QvtHeader& header, const std::vector<ContactBaseRecord>& records)
{
    const std::string bytes = EncodeQvt(header, records);
    return !bytes.empty() && tvsettings::WriteFileAtomically(path, bytes);
}
