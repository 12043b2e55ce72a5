// Feeds arbitrary bytes to the sales folder readers. The first byte chooses:
// 0-5 one exchange table's decoder (the rest is the file); 6 and above a CSV
// set, the rest split at "\n@@\n" into Titre.csv, Client.csv, Vente.csv and
// Action.csv, written to a temporary folder and opened as the program does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "sources/salesfolder/SalesFolder.h"
#include "sources/salesfolder/SalesTableCodec.h"

namespace {

// Aborts unless the fixed array holds a terminator within its N bytes; strnlen reads at most N
// bytes, so the check itself stays in bounds.
template <std::size_t N>
void CheckText(const char (&text)[N])
{
    if (strnlen(text, N) >= N)
        std::abort();
}

// Each text field of a client record must be terminated inside its array.
void CheckClient(const SalesClientRecord& c)
{
    CheckText(c.name);
    CheckText(c.address);
    CheckText(c.postCode);
    CheckText(c.town);
    CheckText(c.country);
    CheckText(c.fixedPhone);
    CheckText(c.mobilePhone);
    CheckText(c.email);
}

// The decoder must succeed exactly when SalesTableVersion gives a non-zero version, and must
// return as many rows as SalesRecordCount predicts for that version.
void DecodeTable(int table, std::string_view file)
{
    const SalesTable t = static_cast<SalesTable>(table);
    const int version = SalesTableVersion(file, t);
    const std::size_t expected = SalesRecordCount(file, t, version);
    std::size_t count = 0;
    bool ok = false;
    switch (t) {
    case SalesTable::Clients: {
        std::vector<SalesClientRecord> rows;
        ok = DecodeClients(file, rows);
        count = rows.size();
        for (const SalesClientRecord& c : rows)
            CheckClient(c);
        break;
    }
    case SalesTable::Sales: {
        std::vector<SaleRecord> rows;
        ok = DecodeSales(file, rows);
        count = rows.size();
        for (const SaleRecord& s : rows)
            CheckText(s.currency);
        break;
    }
    case SalesTable::Actions: {
        std::vector<ActionRecord> rows;
        ok = DecodeActions(file, rows);
        count = rows.size();
        break;
    }
    default: {
        std::vector<SalesCodeEntry> rows;
        ok = DecodeCodeEntries(file, t, rows);
        count = rows.size();
        for (const SalesCodeEntry& e : rows)
            CheckText(e.label);
    }
    }
    if (ok != (version != 0) || count != expected)
        std::abort();
}

// One folder per process, named by its pid, is created once and reused by every input, so parallel
// fuzz processes do not write over each other's files.
const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("sales_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// Each file takes the text up to the next separator, and once none is left the rest are written
// empty; for example "a\n@@\nb" gives Titre.csv "a", Client.csv "b" and two empty files.
// Truncating keeps earlier inputs out.
void OpenCsvSet(std::string_view rest)
{
    const char* const names[] = {"Titre.csv", "Client.csv", "Vente.csv", "Action.csv"};
    for (const char* name : names) {
        const std::size_t cut = rest.find("\n@@\n");
        std::ofstream(WorkFolder() / name, std::ios::binary | std::ios::trunc) << rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 4);
    }
    CSalesFolder folder;
    bool aborted = false;
    // The folder is opened by a path inside the work folder, and a refused open ends the input
    // quietly.
    if (!folder.Open((WorkFolder() / "vente.CSV").string().c_str(), "", aborted))
        return;
    // Each client must be found again by its code on a record with that same code, and each extra
    // value must end within kExtraValueSize.
    for (int row = 0; row < folder.GetClientCount(); ++row) {
        const SalesClientRecord& c = *folder.GetClient(row);
        CheckClient(c);
        int found = -1;
        if (!folder.FindClient(c.clientCode, found) || folder.GetClient(found)->clientCode != c.clientCode)
            std::abort();
        for (int e = 0; e < folder.GetExtraColumnCount(); ++e)
            if (strnlen(folder.GetExtraValue(c, e), kExtraValueSize) >= static_cast<std::size_t>(kExtraValueSize))
                std::abort();
    }
    // Sales must come out in non-decreasing date order.
    for (int i = 1; i < folder.GetSaleCount(); ++i)
        if (folder.Sales()[static_cast<std::size_t>(i - 1)].date > folder.Sales()[static_cast<std::size_t>(i)].date)
            std::abort();
}

} // namespace

// A first byte below kSalesTableCount picks one table decoder, and any other value picks the CSV
// set; the remaining bytes, possibly none, are the file text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] < kSalesTableCount)
        DecodeTable(data[0], rest);
    else
        OpenCsvSet(rest);
    return 0;
}
