#pragma once
// Writes a sales folder as the partner's application exports it: the six
// exchange tables in one version (1 to 4), or the CSV set of four files.
// Texts are Windows-1252.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings/AtomicFile.h"
#include "sources/salesfolder/SalesRecords.h"

struct SalesFolderData {
    std::string title;
    std::vector<SalesCodeEntry> classifications;
    std::vector<SalesClientRecord> clients;
    std::vector<SalesCodeEntry> salesReps;
    std::vector<SaleRecord> sales;
    std::vector<SalesCodeEntry> actionCodes;
    std::vector<ActionRecord> actions;
    // Extra columns of "Client.csv" and, per client (in clients' order), their values.
    std::vector<std::string> extraColumns;
    std::vector<std::vector<std::string>> extraValues;
};

// Which file of a set could not be written, and why.
struct FileSetFailure {
    std::filesystem::path file;
    tvsettings::WriteFailure failure;
};

// The files of a set written as one (tvsettings::WriteFilesAtomically): all
// of them, or none and the old files kept. What a killed earlier write left
// beside them is cleared first.
bool WriteSalesFiles(const std::vector<tvsettings::FileToWrite>& files, FileSetFailure* failure = nullptr);

// The input that writing files would replace (also through a link); empty
// when none.
std::string InputOverwrittenBy(const std::vector<tvsettings::FileToWrite>& files,
                               const std::vector<std::string>& inputs);

// The six tables in folder (created when missing).
std::vector<tvsettings::FileToWrite> SalesTableFiles(const std::string& folder, const SalesFolderData& data,
                                                     int version);
bool WriteSalesTables(const std::string& folder, const SalesFolderData& data, int version,
                      FileSetFailure* failure = nullptr);

// "Titre.csv", "Client.csv", "Vente.csv" and "Action.csv" in folder. A
// value that holds ";", a quote or a line break is quoted (the reader gives
// a quoted line break back as a blank); a text a spreadsheet would take for
// a formula gets a leading "'" (CsvCells.h), which the reader drops. Dates
// are the local day (JJ/MM/AAAA), amounts and rates with a decimal comma and
// two decimals, or as many as the value has.
std::vector<tvsettings::FileToWrite> SalesCsvFiles(const std::string& folder, const SalesFolderData& data);
bool WriteSalesCsvSet(const std::string& folder, const SalesFolderData& data, FileSetFailure* failure = nullptr);

// The four CSV texts, for tests that alter one of them.
std::string FormatTitleCsv(const SalesFolderData& data);
std::string FormatClientCsv(const SalesFolderData& data);
std::string FormatSaleCsv(const SalesFolderData& data);
std::string FormatActionCsv(const SalesFolderData& data);

// The day of a time value as "JJ/MM/AAAA", local time.
std::string FormatSalesDate(int32_t time);
