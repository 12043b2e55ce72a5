#pragma once
// The sending jobs. Each shows its own refusals (no account, too few
// credits) and reports through its counters; the dialogs show the counts.
#include <string>

// One request per number and per 160-character part. credits is the SMS
// credit count (-1 unknown), decreased by the requests accepted.
void SendSms(const std::string& numbers, const std::string& text, int& credits, int& sent, int& refused);

// Mails the document to the fax gateway, then names the numbers in requests
// of up to 101 numbers. "-" is removed from numbers. Returns sent.
int SendFax(std::string& numbers, const std::string& documentPath, int& credits, int& sent, int& refused,
            int& sendTime);

// Mails the document and the complete addresses to the postal gateway.
// Returns sent, the letters written into the mail that was sent.
int SendLetters(const std::string& addresses, const std::string& documentPath, int& credits, int& sent,
                int& refused, int& sendTime);

// The name a document is attached under: prefix, the send time in "%08X",
// then the extension of the document's file name (nothing without one).
std::string AttachmentName(const char* prefix, int sendTime, const std::string& documentPath);
