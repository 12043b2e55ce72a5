/*
 * Implements the qvttool command. RunQvtTool picks a converter from CSV to .qvt, a converter from
 * .qvt back to CSV, or an info report, by the first argument and the argument count. Both
 * converters first check through OutputIsFree that the output is not the input. They then read the
 * input and report any failure through Say, which turns Windows-1252 text into UTF-8 on err. On
 * success they write the whole output with WriteFileAtomically. Exit codes are 0 on success, 2 for
 * usage or option errors or an output that is the input, and 1 for read or write failures.
 */
#include "tools/qvttool/QvtTool.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileMessages.h"
#include "platform/settings/FolderPaths.h"
#include "sources/contactbase/ContactCsvForms.h"
#include "sources/contactbase/CsvFileText.h"
#include "sources/contactbase/CsvContactImport.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/contactbase/QvtScrambler.h"

namespace {

// Printed on err whenever RunQvtTool matches no command form; it is written to the stream as is,
// not through Say.
const char* const kUsage = "usage : qvttool csv2qvt <entr\xC3\xA9" "e.csv> <sortie.qvt> [--tag QOZ|WUB|KIV] [--text T] "
                           "[--number N]\n"
                           "        qvttool qvt2csv <entr\xC3\xA9" "e.qvt> <sortie.csv>\n"
                           "        qvttool info <entr\xC3\xA9" "e.qvt>\n";

// The program's texts are Windows-1252; the terminal reads UTF-8.
void Say(std::ostream& err, const std::string& cp1252)
{
    // Each message from the shared message texts passes through here, so its Windows-1252 bytes
    // reach the UTF-8 terminal; every message ends with a newline.
    err << tvc::Cp1252ToUtf8(cp1252) << '\n';
}

// Adapts err to CMessageSink so that messages shown during ReadContactCsvBytes reach err through
// Say.
class StreamSink : public CMessageSink {
public:
    explicit StreamSink(std::ostream& err) : m_err(err) {}
    void ShowMessage(const std::string& text) override { Say(m_err, text); }

private:
    // Only a reference is held, so the stream must outlive the sink; in CsvToQvt both live for the
    // whole call.
    std::ostream& m_err;
};

// Reads the options after the two paths of csv2qvt into header.
bool ReadWriteOptions(const std::vector<std::string>& args, QvtHeader& header, std::ostream& err)
{
    // Options start at index 3, after the command and the two paths, and come in name/value pairs;
    // for {csv2qvt, a.csv, b.qvt, --tag, WUB}, i is 3 and the value is at 4.
    for (std::size_t i = 3; i < args.size(); i += 2) {
        // A last option name with no value after it is refused instead of reading past the end of
        // args.
        if (i + 1 >= args.size()) {
            err << "qvttool : l'option " << args[i] << " demande une valeur.\n";
            return false;
        }
        const std::string& value = args[i + 1];
        // A tag is taken only when it is exactly three characters that FindQvtVariant knows;
        // anything else falls through to the unrecognised-option error. Copying 4 bytes stores the
        // three letters and the terminating null.
        if (args[i] == "--tag" && value.size() == 3 && FindQvtVariant(value.c_str())) {
            std::memcpy(header.tag, value.c_str(), 4);
        } else if (args[i] == "--text") {
            // The value is converted to the file's Windows-1252 and cut to kQvtTextSize - 1 bytes;
            // strncpy leaves the last byte of header.text as it was.
            const std::string text = tvc::Utf8ToCp1252(value);
            std::strncpy(header.text, text.c_str(), kQvtTextSize - 1);
        } else if (args[i] == "--number") {
            const char* end = value.data() + value.size();
            // The whole value must parse: a parse error, a value out of range for header.number,
            // or trailing characters such as "12a" are all refused with code 2.
            const auto [at, error] = std::from_chars(value.data(), end, header.number);
            if (error != std::errc() || at != end) {
                err << "qvttool : l'option --number demande un nombre entier de 0 \xC3\xA0 4294967295 (" << value
                    << ").\n";
                return false;
            }
        } else {
            err << "qvttool : option ou valeur non reconnue : " << args[i] << ' ' << value
                << " (--tag QOZ, WUB ou KIV ; --text ; --number).\n";
            return false;
        }
    }
    return true;
}

// Refuses to write over the input (also through a link), and clears what a
// killed earlier run left beside the output.
bool OutputIsFree(const std::string& in, const std::string& target, std::ostream& err)
{
    // Compared before anything is read or written, so csv2qvt a.csv a.csv returns 2 and leaves
    // a.csv untouched.
    if (tvsettings::IsSameFile(in, target)) {
        Say(err, OutputIsInputText(in));
        return false;
    }
    // Leftover temporaries beside the target are removed only once the target is known to differ
    // from the input.
    tvsettings::RemoveLeftoverTemporaries(target);
    return true;
}

int CsvToQvt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    QvtHeader header;
    // This default text stays unless --text replaces it. Options are read before the paths are
    // checked, so an option error returns 2 first.
    std::strcpy(header.text, "Trevolunde");
    if (!ReadWriteOptions(args, header, err))
        return 2;
    const std::string& in = args[1];
    const std::string& target = args[2];
    if (!OutputIsFree(in, target, err))
        return 2;
    // A file that cannot be read at all is told as every tool tells it.
    std::string bytes;
    // Only kUnreadable is reported here. kNotText becomes a BaseFileProblem below, so it gets the
    // same wording as parse problems.
    const CsvFileRead readBytes = ReadCsvFileBytes(in, bytes);
    if (readBytes == CsvFileRead::kUnreadable) {
        Say(err, FileReadFailedText(in, errno));
        return 1;
    }
    std::vector<ContactBaseRecord> records;
    StreamSink sink(err);
    BaseFileProblem problem(readBytes == CsvFileRead::kNotText ? BaseFileProblem::kNotText : BaseFileProblem::kNone);
    // Parsing is skipped when the bytes are already known not to be text; ReadContactCsvBytes can
    // also set problem itself.
    const bool read = !problem && ReadContactCsvBytes(bytes, records, &sink, problem);
    // A file that parses but yields no record is refused too, so this path never writes an empty
    // .qvt.
    if (read && records.empty() && !problem)
        problem.kind = BaseFileProblem::kNoCompany;
    if (problem) {
        // One reason, then what was not done; the notes of the rows left out after them.
        const std::string notes = problem.notes;
        problem.notes.clear();
        Say(err, BaseFileProblemText(in, problem, "", false) + " La base " + tvc::Utf8ToCp1252(target) +
                     " n'a pas \xE9t\xE9 \xE9" "crite." + (notes.empty() ? "" : "\n" + notes));
        return 1;
    }
    tvsettings::WriteFailure failure;
    // The whole file is encoded in memory first; on failure, failure holds what
    // FileWriteFailedText needs to explain it.
    if (!tvsettings::WriteFileAtomically(target, EncodeQvt(header, records), tvsettings::FileAccess::Shared,
                                         &failure)) {
        Say(err, FileWriteFailedText(target, failure));
        return 1;
    }
    out << records.size() << " fiches \xC3\xA9" "crites dans " << target << '\n';
    return 0;
}

// What keeps a .qvt file from being read, in the user's words.
std::string QvtReadFailedText(const std::string& path)
{
    // Called only after ReadQvtFile has failed. The file is reopened and checked step by step, and
    // the first reason that applies is returned: it cannot be opened, it is too short, the read
    // fails, the header is not recognised, it announces no record, or the count does not fit the
    // size. When none applies, a generic EIO message is given.
    const int fd = tvsettings::OpenRegularFile(path);
    if (fd < 0)
        return FileReadFailedText(path, errno);
    uint8_t head[kQvtHeaderSize] = {};
    struct stat info {};
    const bool whole =
        ::fstat(fd, &info) == 0 && ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
    // errno is saved before close, which can change it.
    const int error = errno;
    ::close(fd);
    QvtHeader header;
    // The size test comes before the read result: a file shorter than the header also makes pread
    // return too few bytes, and the size message says more.
    if (info.st_size < kQvtHeaderSize)
        return FileReadFailedText(path, "il est trop court pour une base de contacts .qvt (" +
                                            std::to_string(info.st_size) + " octets)");
    if (!whole)
        return FileReadFailedText(path, error);
    if (!DecodeQvtHeader(head, header))
        return FileReadFailedText(path, "ce n'est pas une base de contacts .qvt (son en-t\xEAte n'est pas reconnu)");
    if (header.count <= 0)
        return FileReadFailedText(path, "son en-t\xEAte n'annonce aucune fiche");
    // QvtCountFits weighs the announced count against the real file size, which catches a
    // truncated file.
    if (!QvtCountFits(header.count, static_cast<uint64_t>(info.st_size)))
        return FileReadFailedText(path, "son en-t\xEAte annonce " + std::to_string(header.count) +
                                            " fiches, plus que le fichier n'en contient : il est tronqu\xE9");
    return FileReadFailedText(path, EIO);
}

// Shared by qvt2csv and info: reads the whole file and, on failure, writes the diagnosed reason to
// err and returns false.
bool ReadQvtOrSay(const std::string& path, QvtHeader& header, std::vector<ContactBaseRecord>& records,
                  std::ostream& err)
{
    if (ReadQvtFile(path, header, records))
        return true;
    Say(err, QvtReadFailedText(path));
    return false;
}

int QvtToCsv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Checked before reading, with the same code 2 as csv2qvt, so the input is never overwritten.
    if (!OutputIsFree(args[1], args[2], err))
        return 2;
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    if (!ReadQvtOrSay(args[1], header, records, err))
        return 1;
    tvsettings::WriteFailure failure;
    if (!tvsettings::WriteFileAtomically(args[2], FormatContactCsv(records), tvsettings::FileAccess::Shared,
                                         &failure)) {
        Say(err, FileWriteFailedText(args[2], failure));
        return 1;
    }
    out << records.size() << " fiches \xC3\xA9" "crites dans " << args[2] << '\n';
    return 0;
}

int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    if (!ReadQvtOrSay(args[1], header, records, err))
        return 1;
    int located = 0;
    for (const ContactBaseRecord& r : records)
        located += r.level > 3;
    // The error_code overload of file_size does not throw; on failure it yields
    // static_cast<uintmax_t>(-1).
    std::error_code ec;
    out << "variante : " << header.tag << "\ntype : " << header.kind
        << "\ntexte : " << tvc::Cp1252ToUtf8(header.text) << "\nnum\xC3\xA9ro : " << header.number
        << "\nfiches : " << records.size() << "\nlocalis\xC3\xA9" "es : " << located
        << "\ntaille : " << std::filesystem::file_size(args[1], ec) << " octets\n";
    return 0;
}

} // namespace

std::string FormatContactCsv(const std::vector<ContactBaseRecord>& records)
{
    std::string text;
    // The title line holds each field's exportHeader, joined by ';', with no quoting.
    for (int f = 0; f < kContactFieldCount; ++f) {
        if (f)
            text += ';';
        text += ContactFieldAt(f).exportHeader;
    }
    text += "\r\n";
    for (const ContactBaseRecord& r : records) {
        for (int f = 0; f < kContactFieldCount; ++f) {
            if (f)
                text += ';';
            const char* field = ContactFieldText(r, f);
            // Each value is read up to the field's width at most, so a value that fills its whole
            // slot is not read past it. QuotedExportCsvField then applies that column's export
            // form and quoting.
            text += QuotedExportCsvField(f, {field, strnlen(field, static_cast<std::size_t>(ContactFieldAt(f).width))});
        }
        text += "\r\n";
    }
    return text;
}

int RunQvtTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Both the word and the count are checked: csv2qvt needs at least its two paths, with options
    // after them; qvt2csv needs exactly two paths and info exactly one. Anything else prints the
    // usage and returns 2.
    if (args.size() >= 3 && args[0] == "csv2qvt")
        return CsvToQvt(args, out, err);
    if (args.size() == 3 && args[0] == "qvt2csv")
        return QvtToCsv(args, out, err);
    if (args.size() == 2 && args[0] == "info")
        return Info(args, out, err);
    err << kUsage;
    return 2;
}
