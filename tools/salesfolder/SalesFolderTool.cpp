#include "tools/salesfolder/SalesFolderTool.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

#include "mapengine/foundation/TextHelpers.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileMessages.h"
#include "platform/settings/FolderPaths.h"
#include "sources/salesfolder/SalesFolderFiles.h"
#include "sources/salesfolder/SalesTableCodec.h"
#include "tools/salesfolder/DemoSalesFolder.h"

namespace {

// The program's texts are Windows-1252; the terminal reads UTF-8.
void Say(std::ostream& err, const std::string& cp1252)
{
    err << tvc::Cp1252ToUtf8(cp1252) << '\n';
}

// The readers' messages, on the error stream; counted, so that a failure
// they have explained is not told twice.
class StreamSink : public CMessageSink {
public:
    explicit StreamSink(std::ostream& err) : m_err(err) {}
    void ShowMessage(const std::string& text) override
    {
        Say(m_err, text);
        ++m_said;
    }
    int Said() const { return m_said; }

private:
    std::ostream& m_err;
    int m_said = 0;
};

class ToolUi : public ILocatingUi {
public:
    explicit ToolUi(std::ostream& err) : m_sink(err) {}
    CMessageSink* Messages() override { return &m_sink; }
    int Said() const { return m_sink.Said(); }

private:
    StreamSink m_sink;
};

bool IsCsvPath(const std::string& path)
{
    return path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".csv");
}

// The folder a command reads: the CSV set's for a ".csv" path.
std::string InputFolder(const std::string& path)
{
    if (!IsCsvPath(path))
        return path;
    const std::string folder = FolderOfPath(path);
    return folder.empty() ? "." : folder;
}

// One file an open reads; an optional one may be missing.
struct InputFile {
    std::string path;
    bool optional = false;
    int table = -1; // the SalesTable of a table file
};

std::vector<InputFile> InputFilesOf(const std::string& path)
{
    const std::string folder = InputFolder(path);
    std::vector<InputFile> files;
    if (IsCsvPath(path)) {
        // A set without sales or actions opens without them.
        for (const char* name : {"Titre.csv", "Client.csv", "Vente.csv", "Action.csv"})
            files.push_back({FindEntryNoCase(folder, name), files.size() >= 2});
    } else {
        for (int t = 0; t < kSalesTableCount; ++t)
            files.push_back({FindEntryNoCase(folder, SalesTableAt(t).fileName), false, t});
    }
    return files;
}

// Why the folder cannot be read; empty when it can.
std::string FolderProblem(const std::string& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return FolderReadFailedText(folder, errno);
    if (!S_ISDIR(info.st_mode))
        return FolderReadFailedText(folder, "ce n'est pas un dossier");
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return FolderReadFailedText(folder, errno);
    ::closedir(dir);
    return {};
}

// Why a file of the input cannot be read: missing (unless optional), a
// folder, a pipe, a device, not allowed, or a table whose tag is none of its
// table's. Empty when it can.
std::string FileProblem(const InputFile& file)
{
    std::string head;
    // A table's tag is all that is looked at: the reader reads the rest once.
    if (!tvsettings::ReadRegularFile(file.path, head, kSalesTagSize)) {
        const int error = errno;
        return file.optional && error == ENOENT ? std::string() : FileReadFailedText(file.path, error);
    }
    if (file.table < 0 || SalesTableVersion(head, static_cast<SalesTable>(file.table)) != 0)
        return {};
    if (head.empty())
        return FileReadFailedText(file.path, "il est vide");
    return FileReadFailedText(file.path, "ce n'est pas une table d'\xE9" "changes " +
                                             std::string(SalesTableAt(file.table).fileName) +
                                             " (son en-t\xEAte n'est pas reconnu)");
}

// A folder of tables, or the CSV set a ".csv" path names, checked first so
// that what keeps it from opening is told with its reason.
bool OpenAny(CSalesFolder& folder, const std::string& path, ToolUi& ui)
{
    std::string problem = FolderProblem(InputFolder(path));
    for (const InputFile& file : InputFilesOf(path))
        if (problem.empty())
            problem = FileProblem(file);
    if (!problem.empty()) {
        ui.Messages()->ShowMessage(problem);
        return false;
    }
    bool aborted = false;
    const int said = ui.Said();
    const std::string title = IsCsvPath(path) ? std::string() : LastComponent(path);
    if (folder.Open(path.c_str(), title.empty() && !IsCsvPath(path) ? "?" : title.c_str(), aborted))
        // A set without its sales or actions would be converted or counted
        // as having none: the readers said why, and nothing is done.
        return !folder.IsIncomplete();
    if (ui.Said() == said)
        ui.Messages()->ShowMessage(!folder.FailureText().empty()
                                       ? folder.FailureText()
                                       : FolderReadFailedText(InputFolder(path), "ses fichiers ne forment pas un "
                                                                                 "dossier de gestion commerciale"));
    return false;
}

// Whether files would be written over a file of the input, told. Checked
// before the input is read: the names of the files are all it needs.
bool OutputOverInput(const std::vector<tvsettings::FileToWrite>& files, const std::string& input, ToolUi& ui)
{
    std::vector<std::string> inputs;
    for (const InputFile& file : InputFilesOf(input))
        inputs.push_back(file.path);
    const std::string in = InputOverwrittenBy(files, inputs);
    if (!in.empty())
        ui.Messages()->ShowMessage(OutputIsInputText(in));
    return !in.empty();
}

// Writes the set; the exit code, the file that failed and why told.
int WriteSet(const std::vector<tvsettings::FileToWrite>& files, ToolUi& ui)
{
    FileSetFailure failure;
    if (WriteSalesFiles(files, &failure))
        return 0;
    ui.Messages()->ShowMessage(FileWriteFailedText(failure.file.string(), failure.failure) +
                               " Les fichiers d\xE9j\xE0 pr\xE9sents sont inchang\xE9s.");
    return 1;
}

// "1 234,50 €" (Windows-1252), or less than a cent said so.
std::string EurosText(double value)
{
    if (value < 0.005)
        return "inf\xE9rieur \xE0 0,01 \x80";
    double whole = std::floor(value);
    long cents = std::lround((value - whole) * 100);
    if (cents == 100) {
        whole += 1;
        cents = 0;
    }
    std::string text;
    FormatThousands(whole, text);
    return text + "," + (cents < 10 ? "0" : "") + std::to_string(cents) + " \x80";
}

} // namespace

std::string RoundedAmountsText(const std::vector<SaleRecord>& sales)
{
    std::size_t changed = 0;
    double largest = 0;
    for (const SaleRecord& s : sales) {
        const double change = std::fabs(SalesTableAmount(s.amount) - s.amount);
        if (change > 0) {
            ++changed;
            largest = std::max(largest, change);
        }
    }
    if (changed == 0)
        return {};
    return std::to_string(changed) + (changed == 1 ? " montant arrondi" : " montants arrondis") +
           " (les tables n'en tiennent que 7 chiffres significatifs), \xE9" "cart le plus grand " + EurosText(largest) + ".";
}

namespace {

int Usage(std::ostream& err)
{
    err << "usage : salesfoldertool ech <1-4> <fichier.csv> <dossier> | csv <dossier> <dossier> |"
           " info <dossier|fichier.csv> | demo <ban.csv[.gz]> <dossier du programme> [--key K] [--clients N] [--sales N]\n";
    return 2;
}

int RunDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string key = "Trevolunde";
    DemoSalesOptions options;
    for (std::size_t i = 3; i + 1 < args.size(); i += 2) {
        if (args[i] == "--key")
            key = args[i + 1];
        else if (args[i] == "--clients")
            options.clients = std::max(1, std::atoi(args[i + 1].c_str()));
        else if (args[i] == "--sales")
            options.salesPerClient = std::max(0, std::atoi(args[i + 1].c_str()));
        else
            return Usage(err);
    }
    std::string error;
    if (!WriteDemoSalesFolder(args[1], args[2], key, options, error)) {
        err << error << "\n";
        return 1;
    }
    out << "Dossier de d\xC3\xA9monstration \xC3\xA9" "crit sous " << args[2] << "/Exemples/Demo/" << key << "\n";
    return 0;
}

} // namespace

SalesFolderData SalesFolderDataOf(const CSalesFolder& folder)
{
    SalesFolderData data;
    data.title = folder.GetTitle();
    data.classifications = folder.Classifications();
    data.clients = folder.Clients();
    data.salesReps = folder.SalesReps();
    data.sales = folder.Sales();
    data.actionCodes = folder.ActionCodes();
    data.actions = folder.Actions();
    for (int i = 0; i < folder.GetExtraColumnCount(); ++i)
        data.extraColumns.push_back(folder.GetExtraColumnName(i));
    for (const SalesClientRecord& c : data.clients) {
        std::vector<std::string> values;
        for (int i = 0; i < folder.GetExtraColumnCount(); ++i)
            values.push_back(folder.GetExtraValue(c, i) ? folder.GetExtraValue(c, i) : "");
        data.extraValues.push_back(values);
    }
    for (SalesClientRecord& c : data.clients)
        c.statisticRow = nullptr;
    return data;
}

int RunSalesFolderTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return Usage(err);
    const std::string& command = args[0];
    if (command == "demo" && args.size() >= 3)
        return RunDemo(args, out, err);
    ToolUi ui(err);
    SalesFolderServices services;
    services.ui = &ui;
    CSalesFolder folder(services);
    if (command == "ech" && args.size() == 4) {
        const int version = std::atoi(args[1].c_str());
        if (version < 1 || version > 4)
            return Usage(err);
        if (OutputOverInput(SalesTableFiles(args[3], {}, version), args[2], ui))
            return 2;
        if (!OpenAny(folder, args[2], ui))
            return 1;
        const int rc = WriteSet(SalesTableFiles(args[3], SalesFolderDataOf(folder), version), ui);
        if (rc == 0)
            if (const std::string rounded = RoundedAmountsText(folder.Sales()); !rounded.empty())
                out << tvc::Cp1252ToUtf8(rounded) << '\n';
        return rc;
    }
    if (command == "csv" && args.size() == 3) {
        if (OutputOverInput(SalesCsvFiles(args[2], {}), args[1], ui))
            return 2;
        if (!OpenAny(folder, args[1], ui))
            return 1;
        return WriteSet(SalesCsvFiles(args[2], SalesFolderDataOf(folder)), ui);
    }
    if (command == "info" && args.size() == 2) {
        if (!OpenAny(folder, args[1], ui))
            return 1;
        out << "titre: " << tvc::Cp1252ToUtf8(folder.GetTitle())
            << "\nclassifications: " << folder.GetClassificationCount() << "\nclients: " << folder.GetClientCount()
            << "\ncommerciaux: " << folder.GetSalesRepCount() << "\nventes: " << folder.GetSaleCount()
            << "\ntypes d'action: " << folder.GetActionCodeCount() << "\nactions: " << folder.GetActionCount()
            << "\ncolonnes: " << folder.GetExtraColumnCount() << "\n";
        return 0;
    }
    return Usage(err);
}
