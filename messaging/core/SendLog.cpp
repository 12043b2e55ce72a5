/*
 * Converts the send log between bytes and records. The layout is an 8-byte header (mark, count)
 * followed by 272-byte entries, with every integer little-endian. ReadSendLog and WriteSendLog add
 * the file at SendLogPath, and writes go through an atomic private file. AppendSendLog reads the
 * whole log, clears every check mark, adds one entry and rewrites it. It refuses when the file
 * there is foreign or unreadable.
 */
#include "messaging/core/SendLog.h"

#include <algorithm>
#include <cstring>

#include "messaging/core/MessagingEnvironment.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileMessages.h"

namespace {

constexpr std::size_t kHeaderSize = 8;

// p[0] is the least significant byte: the bytes 01 00 00 00 read as 1.
int32_t ReadInt32(const char* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return static_cast<int32_t>(v);
}

void WriteInt32(std::string& out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Entry offsets: kind at 0, sendTime at 4, count at 8, checked at 12, three padding bytes, then
// the 256-byte path at 16.
SendLogRecord ParseRecord(const char* p)
{
    SendLogRecord r;
    r.kind = ReadInt32(p);
    r.sendTime = ReadInt32(p + 4);
    r.count = ReadInt32(p + 8);
    r.checked = static_cast<uint8_t>(p[12]);
    std::memcpy(r.documentPath, p + 16, SendLogRecord::kPathSize);
    r.documentPath[SendLogRecord::kPathSize - 1] = '\0'; // a damaged entry still ends
    return r;
}

void FormatRecord(std::string& out, const SendLogRecord& r)
{
    WriteInt32(out, r.kind);
    WriteInt32(out, r.sendTime);
    WriteInt32(out, r.count);
    out += static_cast<char>(r.checked);
    out.append(3, '\0');
    // At most 255 path bytes are copied and the rest is zero-padded. Every written path therefore
    // ends with a zero byte, and each entry is exactly 272 bytes.
    const std::size_t length = strnlen(r.documentPath, SendLogRecord::kPathSize - 1);
    out.append(r.documentPath, length);
    out.append(SendLogRecord::kPathSize - length, '\0');
}

} // namespace

bool SendLogRecord::IsExpired(int64_t now) const
{
    return now - sendTime > kLifetimeSeconds;
}

void SendLogRecord::SetDocumentPath(const std::string& path)
{
    std::memset(documentPath, 0, kPathSize);
    // A 300-byte path keeps "..." plus its last 252 bytes, 255 in all. The final byte stays zero
    // from the memset.
    const std::string kept = path.size() < kPathSize ? path : "..." + path.substr(path.size() - (kPathSize - 4));
    std::memcpy(documentPath, kept.data(), kept.size());
}

SendLogState ParseSendLog(const std::string& bytes, std::vector<SendLogRecord>& records)
{
    records.clear();
    if (bytes.size() < 4 || ReadInt32(bytes.data()) != kSendLogMark)
        return bytes.empty() ? SendLogState::Missing : SendLogState::Foreign;
    // A 4- to 7-byte file with the right mark is Valid with no entries. The stated count is
    // bounded by the whole entries present: 8 + 2*272 + 100 bytes stating 5 gives 2 records, and a
    // zero or negative count gives none.
    const int32_t stated = bytes.size() >= kHeaderSize ? ReadInt32(bytes.data() + 4) : 0;
    const std::size_t present = bytes.size() >= kHeaderSize ? (bytes.size() - kHeaderSize) / SendLogRecord::kSize : 0;
    const std::size_t count = stated > 0 ? std::min<std::size_t>(static_cast<std::size_t>(stated), present) : 0;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(ParseRecord(bytes.data() + kHeaderSize + i * SendLogRecord::kSize));
    return SendLogState::Valid;
}

std::string FormatSendLog(const std::vector<SendLogRecord>& records)
{
    std::string out;
    int32_t kept = 0;
    for (const SendLogRecord& r : records)
        kept += r.checked == 0;
    WriteInt32(out, kSendLogMark);
    // The header count is the number of entries actually written (checked 0), not records.size().
    WriteInt32(out, kept);
    for (const SendLogRecord& r : records)
        if (r.checked == 0)
            FormatRecord(out, r);
    return out;
}

std::filesystem::path SendLogPath()
{
    return MessagingEnvironment::Get().DataFolder() / kSendLogFileName;
}

SendLogState ReadSendLog(std::vector<SendLogRecord>& records)
{
    records.clear();
    std::string bytes;
    if (!tvsettings::ReadRegularFile(SendLogPath(), bytes)) {
        std::error_code ec;
        // A failed read of a file that exists, or whose existence cannot be checked, is
        // Unreadable, so nothing gets appended over it. Only an absent file is Missing.
        return std::filesystem::exists(SendLogPath(), ec) || ec ? SendLogState::Unreadable : SendLogState::Missing;
    }
    return ParseSendLog(bytes, records);
}

bool WriteSendLog(const std::vector<SendLogRecord>& records)
{
    const std::filesystem::path path = SendLogPath();
    tvsettings::WriteFailure failure;
    if (tvsettings::WriteFileAtomically(path, FormatSendLog(records), tvsettings::FileAccess::Private, &failure))
        return true;
    MessagingEnvironment::Get().Tell(std::string(kSendLogNotSaved) + "\n" + FileWriteFailedText(path.string(), failure));
    return false;
}

bool AppendSendLog(int sendTime, int count, int kind, const char* documentPath)
{
    std::vector<SendLogRecord> records;
    const SendLogState state = ReadSendLog(records);
    if (state == SendLogState::Foreign || state == SendLogState::Unreadable)
        return false; // rewriting it would lose what it holds
    for (SendLogRecord& r : records)
        r.checked = 0; // the mark lives only in the dialog
    SendLogRecord entry;
    entry.kind = kind;
    entry.sendTime = sendTime;
    entry.count = count;
    if (documentPath)
        entry.SetDocumentPath(documentPath);
    records.push_back(entry);
    return WriteSendLog(records);
}
