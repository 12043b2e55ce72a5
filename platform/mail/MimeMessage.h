#pragma once
// An Internet message built by hand: UTF-8 text, RFC 2047 encoded words in
// the headers, base64 bodies, attachments named in RFC 2231 form. All texts
// given here are UTF-8.
#include <ctime>
#include <string>
#include <vector>

namespace tvmail {

struct MimeAttachment {
    std::string path; // the file read
    std::string name; // the name the mail shows
};

struct MimeMail {
    std::string fromName;
    std::string fromAddress;
    std::vector<std::string> to;
    std::vector<std::string> cc; // Bcc recipients get no header
    std::string subject;
    std::string body;
    std::vector<MimeAttachment> attachments;
};

std::string Base64(const std::string& bytes, std::size_t lineLength = 76);
// "=?UTF-8?B?...?=" words for a text that is not plain printable ASCII,
// the text itself otherwise; control characters become blanks first.
std::string EncodeHeaderWord(const std::string& text);
// The display name of an address header (RFC 5322): a phrase of atoms as it
// is, other printable ASCII as a quoted string ("jean@exemple.fr" is then no
// address), each run of words that are not ASCII as one encoded word, so
// that every parser reads the name back as it was.
std::string EncodeDisplayName(const std::string& name);
// The name's base name only: no folder part, never "." or ".."; "piece
// jointe" when nothing is left.
std::string AttachmentBaseName(const std::string& name);

// The whole message, CR LF line ends. False when an attachment cannot be
// read (its path in failedPath).
bool BuildMimeMessage(const MimeMail& mail, std::time_t date, std::string& message, std::string& failedPath);

} // namespace tvmail
