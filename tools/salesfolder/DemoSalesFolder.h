#pragma once
// The demo sales folder: example company, client and salesperson names (they
// say they are examples) at real French addresses taken from the national
// address base's export, with sales and actions spread over two years.
#include <string>
#include <vector>

#include "tools/francemap/AddressPoints.h"
#include "tools/salesfolder/SalesFolderWriter.h"

struct DemoSalesOptions {
    int clients = 60;
    int salesPerClient = 5;
    int actionsPerClient = 2;
};

// Clients at addresses taken evenly through the list (one per address).
SalesFolderData BuildDemoSalesData(const std::vector<francemap::AddressPoint>& addresses,
                                   const DemoSalesOptions& options);

// The name of the demo company folder under "Exemples/Demo/<product key>".
extern const char* const kDemoCompanyFolder;

// Writes, under programFolder/Exemples/Demo/<productKey>/: the company
// folder (a "*.egc" marker and the product-key folder holding the six tables
// in version 4) and a CSV set in "CSV". False with a French message
// (UTF-8) that names the file and the reason.
bool WriteDemoSalesFolder(const std::string& banFile, const std::string& programFolder,
                          const std::string& productKey, const DemoSalesOptions& options, std::string& error);
