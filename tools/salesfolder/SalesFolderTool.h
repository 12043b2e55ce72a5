#pragma once
// salesfoldertool: writes and converts sales folders.
//   salesfoldertool ech <version 1-4> <any file of a CSV set> <out folder>
//   salesfoldertool csv <folder of the six tables> <out folder>
//   salesfoldertool info <folder of the six tables | any file of a CSV set>
//   salesfoldertool demo <BAN address file> <program folder> [--key K] [--clients N]
// Folders are read as the program reads them, without locating the clients.
#include <ostream>
#include <string>
#include <vector>

#include "sources/salesfolder/SalesFolder.h"
#include "tools/salesfolder/SalesFolderWriter.h"

int RunSalesFolderTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// How many amounts the tables (32-bit floats) give back changed, and the
// largest change, as one sentence (Windows-1252); empty when none changed.
std::string RoundedAmountsText(const std::vector<SaleRecord>& sales);

// The tables of an open folder, clients in the folder's (name) order.
SalesFolderData SalesFolderDataOf(const CSalesFolder& folder);
