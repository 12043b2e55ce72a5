#include "tools/qvttool/QvtTool.h"

#include <cstring>
#include <filesystem>

#include "platform/settings/FileSettingsStore.h"
#include "shell/controls/core/FolderPaths.h"
#include "sources/contactbase/CsvContactImport.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/contactbase/QvtScrambler.h"

namespace {

const char* const kUsage = "usage: qvttool csv2qvt <in.csv> <out.qvt> [--tag QOZ|WUB|KIV] [--text T] [--number N]\n"
                           "       qvttool qvt2csv <in.qvt> <out.csv>\n"
                           "       qvttool info <in.qvt>\n";

class StreamSink : public CMessageSink {
public:
    explicit StreamSink(std::ostream& err) : m_err(err) {}
    void ShowMessage(const std::string& text) override { m_err << tvc::Cp1252ToUtf8(text) << '\n'; }

private:
    std::ostream& m_err;
};

void AppendCsvValue(std::string& line, const char* text)
{
    if (!std::strpbrk(text, ";\"\r\n")) {
        line += text;
        return;
    }
    line += '"';
    for (const char* p = text; *p; ++p) {
        if (*p == '"')
            line += '"';
        line += *p;
    }
    line += '"';
}

// Reads the options after the two paths of csv2qvt into header.
bool ReadWriteOptions(const std::vector<std::string>& args, QvtHeader& header, std::ostream& err)
{
    for (std::size_t i = 3; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            err << "qvttool: " << args[i] << " needs a value\n";
            return false;
        }
        const std::string& value = args[i + 1];
        if (args[i] == "--tag" && value.size() == 3 && FindQvtVariant(value.c_str())) {
            std::memcpy(header.tag, value.c_str(), 4);
        } else if (args[i] == "--text") {
            const std::string text = tvc::Utf8ToCp1252(value);
            std::strncpy(header.text, text.c_str(), kQvtTextSize - 1);
        } else if (args[i] == "--number") {
            header.number = static_cast<uint32_t>(std::stoul(value));
        } else {
            err << "qvttool: bad option " << args[i] << ' ' << value << '\n';
            return false;
        }
    }
    return true;
}

int CsvToQvt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    QvtHeader header;
    std::strcpy(header.text, "Trevolunde");
    if (!ReadWriteOptions(args, header, err))
        return 2;
    std::vector<ContactBaseRecord> records;
    StreamSink sink(err);
    if (!ImportContactCsvFile(args[1], records, &sink, ContactCsvColumnsWithExportHeaders())) {
        err << "qvttool: " << args[1] << ": not a contact CSV file\n";
        return 1;
    }
    if (records.empty()) {
        err << "qvttool: " << args[1] << ": no record (a .qvt file holds at least one)\n";
        return 1;
    }
    if (!WriteQvtFile(args[2], header, records)) {
        err << "qvttool: cannot write " << args[2] << '\n';
        return 1;
    }
    out << records.size() << " records written to " << args[2] << '\n';
    return 0;
}

bool ReadQvtOrSay(const std::string& path, QvtHeader& header, std::vector<ContactBaseRecord>& records,
                  std::ostream& err)
{
    if (ReadQvtFile(path, header, records))
        return true;
    err << "qvttool: " << path << ": not a readable .qvt file\n";
    return false;
}

int QvtToCsv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    if (!ReadQvtOrSay(args[1], header, records, err))
        return 1;
    if (!tvsettings::WriteFileAtomically(args[2], FormatContactCsv(records), tvsettings::FileAccess::Shared)) {
        err << "qvttool: cannot write " << args[2] << '\n';
        return 1;
    }
    out << records.size() << " records written to " << args[2] << '\n';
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
    std::error_code ec;
    out << "tag: " << header.tag << "\nkind: " << header.kind << "\ntext: " << tvc::Cp1252ToUtf8(header.text)
        << "\nnumber: " << header.number << "\nrecords: " << records.size() << "\nlocated: " << located
        << "\nsize: " << std::filesystem::file_size(args[1], ec) << '\n';
    return 0;
}

} // namespace

std::string FormatContactCsv(const std::vector<ContactBaseRecord>& records)
{
    std::string text;
    for (int f = 0; f < kContactFieldCount; ++f) {
        if (f)
            text += ';';
        AppendCsvValue(text, ContactFieldAt(f).exportHeader);
    }
    text += "\r\n";
    for (const ContactBaseRecord& r : records) {
        for (int f = 0; f < kContactFieldCount; ++f) {
            if (f)
                text += ';';
            AppendCsvValue(text, ContactFieldText(r, f));
        }
        text += "\r\n";
    }
    return text;
}

int RunQvtTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try {
        if (args.size() >= 3 && args[0] == "csv2qvt")
            return CsvToQvt(args, out, err);
        if (args.size() == 3 && args[0] == "qvt2csv")
            return QvtToCsv(args, out, err);
        if (args.size() == 2 && args[0] == "info")
            return Info(args, out, err);
    } catch (const std::exception& e) { // a number option that is not one
        err << "qvttool: " << e.what() << '\n';
    }
    err << kUsage;
    return 2;
}
