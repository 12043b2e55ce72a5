// A closed sales folder's tables go back to the system, as a closed contact
// base's records do: two million sales are hundreds of megabytes the program
// would otherwise hold until it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/memory/FreedMemory.h"
#include "platform/memory/HeapOnLargePages.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/sources/salesfolder/SalesFolderServices.h"
#include "tests/support/ProcessMemory.h"

namespace {

using tvtest::AnonymousKb;

constexpr int kSales = 400000;
constexpr long kSalesKb = static_cast<long>(kSales) * sizeof(SaleRecord) / 1024;


// The fixture's folder, its sales repeated over the years.
SalesFolderData ManySales()
{
    SalesFolderData data = salestest::MakeFolderData();
    const std::vector<SaleRecord> few = data.sales;
    data.sales.clear();
    for (int i = 0; i < kSales; ++i) {
        SaleRecord sale = few[static_cast<std::size_t>(i) % few.size()];
        sale.date += (i / static_cast<int>(few.size())) * 3600;
        data.sales.push_back(sale);
    }
    return data;
}

TEST(SalesFolderMemory, CloseGivesTheTablesMemoryBack)
{
    tvplatform::ShareOneHeap(); // as the program runs: the folder is read on a worker
    salestest::PartnerTree tree;
    const std::string path = tree.AddCompany("Grand", 4, ManySales());
    salestest::Services services;
    CSalesFolder folder(services.Get());
    bool aborted = false;
    ASSERT_TRUE(folder.Open(path.c_str(), "Grand", aborted));
    ASSERT_EQ(folder.GetSaleCount(), kSales);
    tvplatform::GiveFreedMemoryBack(); // what the open itself freed
    const long open = AnonymousKb();
    folder.Close();
    tvplatform::GiveFreedMemoryBack(); // as the program does after a close
    const long closed = AnonymousKb();
    EXPECT_EQ(folder.GetSaleCount(), 0);
    ASSERT_GT(open, kSalesKb);
    EXPECT_LT(closed, open - kSalesKb * 9 / 10) << "open " << open << " kB, closed " << closed << " kB";
}

} // namespace
