// A closed sales folder's tables go back to the system, as a closed contact
// base's records do: two million sales are hundreds of megabytes the program
// would otherwise hold until it ends.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// The folder of many sales, opened.
struct GrandFolder {
    salestest::PartnerTree tree;
    salestest::Services services;
    CSalesFolder folder{services.Get()};

    bool Open()
    {
        const std::string path = tree.AddCompany("Grand", 4, ManySales());
        bool aborted = false;
        return folder.Open(path.c_str(), "Grand", aborted) && folder.GetSaleCount() == kSales;
    }
};

TEST(SalesFolderMemory, CloseGivesTheTablesMemoryBack)
{
    tvplatform::ShareOneHeap(); // as the program runs: the folder is read on a worker
    GrandFolder grand;
    ASSERT_TRUE(grand.Open());
    CSalesFolder& folder = grand.folder;
    tvplatform::GiveFreedMemoryBack(); // what the open itself freed
    const long open = AnonymousKb();
    folder.Close();
    tvplatform::GiveFreedMemoryBack(); // as the program does after a close
    const long closed = AnonymousKb();
    EXPECT_EQ(folder.GetSaleCount(), 0);
    ASSERT_GT(open, kSalesKb);
    EXPECT_LT(closed, open - kSalesKb * 9 / 10) << "open " << open << " kB, closed " << closed << " kB";
}

// The close gives the tables' pages back by itself, with no trim of the
// whole heap after it, and leaves the rest of the heap's free room in
// memory: the map's paints free and take theirs again at every paint, and
// faulting it in anew made the redraw after the close last most of a second.
TEST(SalesFolderMemory, CloseGivesBackTheTablesPagesAndLeavesTheRestOfTheHeap)
{
    tvplatform::ShareOneHeap();
    // As the program runs: blocks under 32 MB come from the heap, which keeps
    // 256 MB of free room at its top.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 256 << 20);
    GrandFolder grand;
    ASSERT_TRUE(grand.Open());
    CSalesFolder& folder = grand.folder;
    // Free room of the heap that others took and let go (a paint's).
    const tvtest::FreeHeapRoom room;
    const std::size_t roomBefore = room.Resident();
    const long open = AnonymousKb();
    folder.Close();
    const long closed = AnonymousKb();
    const std::size_t roomAfter = room.Resident();
    ASSERT_GT(open, kSalesKb);
    EXPECT_LT(closed, open - kSalesKb * 9 / 10) << "open " << open << " kB, closed " << closed << " kB";
    ASSERT_GT(roomBefore, 1000u);
    EXPECT_GE(roomAfter, roomBefore * 9 / 10) << "the heap's free room went out of memory";
}

} // namespace

