/*
 * Turns a SalesFolderData into sets of files: SalesTableFiles encodes the six exchange tables in
 * one version and SalesCsvFiles formats the four CSV texts, each as paths paired with their bytes.
 * The Write functions pass such a set to WriteSalesFiles, which clears leftovers and writes the
 * set atomically. In the CSV texts, code columns carry labels found in the code tables.
 * InputOverwrittenBy lets a caller check paths against its inputs first.
 */
#include "tools/salesfolder/SalesFolderWriter.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "mapengine/foundation/CsvCells.h"
#include "platform/settings/FileBytes.h"
#include "sources/salesfolder/SalesTableCodec.h"

namespace {

// Each value as a spreadsheet writes it and the reader takes it back: a
// formula start guarded (the reader drops the guard again), quoted when it
// holds ";", a quote or a line break.
std::string Line(const std::vector<std::string>& fields)
{
    // Fields are joined by ";" with none before the first, and every line ends with CR LF, header
    // lines included.
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? ";" : "") + CsvTextCell(fields[i]);
    return line + "\r\n";
}

// Gives the label of the first entry whose code matches; a code that no entry has gives an empty
// cell, not the code itself.
std::string LabelOf(const std::vector<SalesCodeEntry>& rows, const SalesCode& code)
{
    for (const SalesCodeEntry& row : rows)
        if (row.code == code)
            return row.label;
    return std::string();
}

// Two decimals as a sum is written, more when the value has more (a rate of
// 1.085, a sum of 0.125): the set must give back what it was made from.
std::string Amount(double value)
{
    char text[512];
    // to_chars writes the shortest text that reads back as the same double, with no terminating
    // null; on failure digits stays empty and the two-decimal form is used.
    const auto shortest = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    const std::string_view digits(text, shortest.ec == std::errc() ? shortest.ptr - text : 0);
    const std::size_t point = digits.find('.');
    // Example: 12.5 gives "12.5", which has one decimal, so "%.2f" writes "12.50"; 1.085 has
    // three, so the shortest text is kept, null-terminated at its end, and becomes "1,085" after
    // the comma swap.
    if (digits.empty() || point == std::string_view::npos || digits.size() - point - 1 <= 2)
        std::snprintf(text, sizeof text, "%.2f", value);
    else
        text[digits.size()] = '\0';
    std::string out = text;
    for (char& c : out)
        if (c == '.')
            c = ',';
    return out;
}

} // namespace

std::string FormatSalesDate(int32_t time)
{
    // localtime_r gives the day in the machine's time zone, so the same value can give a different
    // date where the zone differs.
    const std::time_t t = time;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

std::vector<tvsettings::FileToWrite> SalesTableFiles(const std::string& folder, const SalesFolderData& data,
                                                     int version)
{
    const std::filesystem::path dir(folder);
    auto at = [&dir](SalesTable t) { return dir / SalesTableAt(t).fileName; };
    // The paths depend only on folder, so a caller can pass empty data to learn the names; every
    // table is encoded here, before anything is written.
    return {{at(SalesTable::Classifications),
             EncodeCodeEntries(data.classifications, SalesTable::Classifications, version)},
            {at(SalesTable::Clients), EncodeClients(data.clients, version)},
            {at(SalesTable::SalesReps), EncodeCodeEntries(data.salesReps, SalesTable::SalesReps, version)},
            {at(SalesTable::Sales), EncodeSales(data.sales, version)},
            {at(SalesTable::ActionCodes), EncodeCodeEntries(data.actionCodes, SalesTable::ActionCodes, version)},
            {at(SalesTable::Actions), EncodeActions(data.actions, version)}};
}

bool WriteSalesTables(const std::string& folder, const SalesFolderData& data, int version, FileSetFailure* failure)
{
    return WriteSalesFiles(SalesTableFiles(folder, data, version), failure);
}

std::string FormatTitleCsv(const SalesFolderData& data)
{
    return Line({"TITRE"}) + Line({data.title});
}

std::string FormatClientCsv(const SalesFolderData& data)
{
    std::vector<std::string> header = {"CODECLIENT", "NOMCLIENT", "TYPECLIENT", "ADRESSE",  "CODEPOSTE", "VILLE",
                                       "PAYS",       "TELFIXE",   "TELPORT",    "MESSAGERIE"};
    header.insert(header.end(), data.extraColumns.begin(), data.extraColumns.end());
    std::string text = Line(header);
    for (std::size_t i = 0; i < data.clients.size(); ++i) {
        const SalesClientRecord& c = data.clients[i];
        std::vector<std::string> row = {c.clientCode.ToString(), c.name,
                                        LabelOf(data.classifications, c.classificationCode),
                                        c.address,               c.postCode,
                                        c.town,                  c.country,
                                        c.fixedPhone,            c.mobilePhone,
                                        c.email};
        // Clients past the end of extraValues get no extra cells rather than an out-of-range read.
        if (i < data.extraValues.size())
            row.insert(row.end(), data.extraValues[i].begin(), data.extraValues[i].end());
        text += Line(row);
    }
    return text;
}

std::string FormatSaleCsv(const SalesFolderData& data)
{
    std::string text = Line({"DATE", "MONTANT", "CODECLIENT", "CODECOMMERCIAL", "DEVISE", "CHANGE"});
    // A rate of zero or less is written as "1,00".
    for (const SaleRecord& s : data.sales)
        text += Line({FormatSalesDate(s.date), Amount(s.amount), s.clientCode.ToString(),
                      LabelOf(data.salesReps, s.salesRepCode), s.currency,
                      Amount(s.exchangeRate > 0 ? s.exchangeRate : 1.0)});
    return text;
}

std::string FormatActionCsv(const SalesFolderData& data)
{
    std::string text = Line({"DATE", "CODECLIENT", "CODEACTION"});
    for (const ActionRecord& a : data.actions)
        text += Line({FormatSalesDate(a.date), a.clientCode.ToString(), LabelOf(data.actionCodes, a.actionCode)});
    return text;
}

std::vector<tvsettings::FileToWrite> SalesCsvFiles(const std::string& folder, const SalesFolderData& data)
{
    const std::filesystem::path dir(folder);
    return {{dir / "Titre.csv", FormatTitleCsv(data)},
            {dir / "Client.csv", FormatClientCsv(data)},
            {dir / "Vente.csv", FormatSaleCsv(data)},
            {dir / "Action.csv", FormatActionCsv(data)}};
}

bool WriteSalesCsvSet(const std::string& folder, const SalesFolderData& data, FileSetFailure* failure)
{
    return WriteSalesFiles(SalesCsvFiles(folder, data), failure);
}

std::string InputOverwrittenBy(const std::vector<tvsettings::FileToWrite>& files,
                               const std::vector<std::string>& inputs)
{
    // Outputs are checked in order, and the first input that is the same file as one of them is
    // returned.
    for (const tvsettings::FileToWrite& f : files)
        for (const std::string& in : inputs)
            if (tvsettings::IsSameFile(in, f.path))
                return in;
    return {};
}

bool WriteSalesFiles(const std::vector<tvsettings::FileToWrite>& files, FileSetFailure* failure)
{
    // Temporaries left by a killed earlier write are removed first, so they do not stay beside the
    // new files.
    for (const tvsettings::FileToWrite& f : files)
        tvsettings::RemoveLeftoverTemporaries(f.path);
    FileSetFailure failed;
    // The failure is gathered in a local and copied out only when writing fails and the caller
    // gave somewhere to put it.
    if (tvsettings::WriteFilesAtomically(files, tvsettings::FileAccess::Shared, &failed.failure, &failed.file))
        return true;
    if (failure)
        *failure = failed;
    return false;
}
