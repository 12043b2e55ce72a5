#pragma once
// The send log LogFaxCrr.dat in the per-user data folder: one 272-byte
// entry for each fax and letter job handed to the gateways, oldest first,
// after the format mark 2010 and the entry count (little-endian int32s).
// The file is always rewritten whole: a temporary file, fsync, rename.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

enum MessageKind { kMessageEmail = 0, kMessageSms = 1, kMessageFax = 2, kMessageLetter = 3 };

struct SendLogRecord {
    static constexpr std::size_t kSize = 272;
    static constexpr std::size_t kPathSize = 256;
    static constexpr int64_t kLifetimeSeconds = 7776000; // 90 days

    int32_t kind = 0;
    int32_t sendTime = 0;
    int32_t count = 0;
    uint8_t checked = 0;
    char documentPath[kPathSize] = {};

    // More than 90 days old at now (seconds since 1970).
    bool IsExpired(int64_t now) const;
    // Sets documentPath. A path of 256 bytes or more does not fit: its end is
    // kept behind "..." so the file name still shows.
    void SetDocumentPath(const std::string& path);
};

inline constexpr int32_t kSendLogMark = 2010;
inline constexpr const char* kSendLogFileName = "LogFaxCrr.dat";

enum class SendLogState {
    Missing, // no file: an empty log
    Unreadable, // something there that cannot be read: shown empty, never appended to
    Foreign, // not a send log: never appended to
    Valid,
};

// Reads a log's bytes. The count is bounded by the entries the bytes hold;
// a negative count reads as none.
SendLogState ParseSendLog(const std::string& bytes, std::vector<SendLogRecord>& records);
std::string FormatSendLog(const std::vector<SendLogRecord>& records);

std::filesystem::path SendLogPath();
SendLogState ReadSendLog(std::vector<SendLogRecord>& records);
// The first line of the message when the log cannot be written.
inline constexpr const char* kSendLogNotSaved = "Le journal des envois n'a pas pu \xEAtre mis \xE0 jour.";

// Writes the entries whose checked flag is 0; when it cannot, says so to the
// user (the old log stays as it was) and returns false.
bool WriteSendLog(const std::vector<SendLogRecord>& records);

// Appends one job to the log, unless the file there is not a send log; false
// when nothing was appended.
bool AppendSendLog(int sendTime, int count, int kind, const char* documentPath);
