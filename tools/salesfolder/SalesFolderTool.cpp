#include "tools/salesfolder/SalesFolderTool.h"

#include <algorithm>
#include <cstdlib>

#include "platform/settings/FileMessages.h"
#include "sources/salesfolder/SalesFolderFiles.h"
#include "tools/salesfolder/DemoSalesFolder.h"

namespace {

// The readers' messages, on the error stream.
class StreamSink : public CMessageSink {
public:
    explicit StreamSink(std::ostream& err) : m_err(err) {}
    void ShowMessage(const std::string& text) override { m_err << text << "\n"; }

private:
    std::ostream& m_err;
};

class ToolUi : public ILocatingUi {
public:
    explicit ToolUi(std::ostream& err) : m_sink(err) {}
    CMessageSink* Messages() override { return &m_sink; }

private:
    StreamSink m_sink;
};

// A folder of tables, or the CSV set a ".csv" path names.
bool OpenAny(CSalesFolder& folder, const std::string& path)
{
    bool aborted = false;
    const bool csv = path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".csv");
    const std::string title = csv ? std::string() : LastComponent(path);
    // A set without its sales or actions would be converted or counted as
    // having none: the readers said why, and nothing is done.
    return folder.Open(path.c_str(), title.empty() && !csv ? "?" : title.c_str(), aborted) && !folder.IsIncomplete();
}

// The exit code of a set written, the file that failed and why told.
int Written(bool written, const FileSetFailure& failure, ToolUi& ui)
{
    if (written)
        return 0;
    ui.Messages()->ShowMessage(FileWriteFailedText(failure.file.string(), failure.failure) +
                               " Les fichiers d\xE9j\xE0 pr\xE9sents sont inchang\xE9s.");
    return 1;
}

int Usage(std::ostream& err)
{
    err << "usage: salesfoldertool ech <1-4> <csv> <out> | csv <folder> <out> | info <folder|csv> |"
           " demo <ban.csv[.gz]> <program folder> [--key K] [--clients N]\n";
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
        else
            return Usage(err);
    }
    std::string error;
    if (!WriteDemoSalesFolder(args[1], args[2], key, options, error)) {
        err << error << "\n";
        return 1;
    }
    out << "demo sales folder written under " << args[2] << "/Exemples/Demo/" << key << "\n";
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
    FileSetFailure failure;
    if (command == "ech" && args.size() == 4) {
        const int version = std::atoi(args[1].c_str());
        if (version < 1 || version > 4)
            return Usage(err);
        if (!OpenAny(folder, args[2])) {
            err << "Le jeu CSV " << args[2] << " ne s'ouvre pas.\n";
            return 1;
        }
        return Written(WriteSalesTables(args[3], SalesFolderDataOf(folder), version, &failure), failure, ui);
    }
    if (command == "csv" && args.size() == 3) {
        if (!OpenAny(folder, args[1])) {
            err << "Le dossier " << args[1] << " ne s'ouvre pas.\n";
            return 1;
        }
        return Written(WriteSalesCsvSet(args[2], SalesFolderDataOf(folder), &failure), failure, ui);
    }
    if (command == "info" && args.size() == 2) {
        if (!OpenAny(folder, args[1])) {
            err << "Le dossier " << args[1] << " ne s'ouvre pas.\n";
            return 1;
        }
        out << "titre: " << folder.GetTitle() << "\nclassifications: " << folder.GetClassificationCount()
            << "\nclients: " << folder.GetClientCount() << "\ncommerciaux: " << folder.GetSalesRepCount()
            << "\nventes: " << folder.GetSaleCount() << "\ntypes d'action: " << folder.GetActionCodeCount()
            << "\nactions: " << folder.GetActionCount() << "\ncolonnes: " << folder.GetExtraColumnCount() << "\n";
        return 0;
    }
    return Usage(err);
}
