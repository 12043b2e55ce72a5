#pragma once
// Writes a sales folder as the partner's application exports it: the six
// exchange tables in one version (1 to 4), or the CSV set of four files.
// Texts are Windows-1252.
#include <string>
#include <vector>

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

// The six tables in folder (created when missing); false when a file could
// not be written.
bool WriteSalesTables(const std::string& folder, const SalesFolderData& data, int version);

// "Titre.csv", "Client.csv", "Vente.csv" and "Action.csv" in folder. The
// reader splits at every ";" (no quoting), so a ";" inside a value is
// written ",". Dates are the local day (JJ/MM/AAAA), amounts with a decimal comma.
bool WriteSalesCsvSet(const std::string& folder, const SalesFolderData& data);

// The four CSV texts, for tests that alter one of them.
std::string FormatTitleCsv(const SalesFolderData& data);
std::string FormatClientCsv(const SalesFolderData& data);
std::string FormatSaleCsv(const SalesFolderData& data);
std::string FormatActionCsv(const SalesFolderData& data);

// The day of a time value as "JJ/MM/AAAA", local time.
std::string FormatSalesDate(int32_t time);
