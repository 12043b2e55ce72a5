#pragma once
// The demo sales folder of clients clients (as scripts/build-demo-sales.sh
// makes it, salesPerClient sales each), written into a folder of its own;
// path and name as the folder dialog gives them, why says what failed. Link
// tv_salesfoldertool.
#include <string>

#include "bench/support/ParisBase.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/DemoSalesFolder.h"

namespace benchparis {

struct SalesFolderFiles {
    tvtest::TempDir dir;
    std::string path, name = kDemoCompanyFolder, why;
    SalesFolderFiles(const char* productKey, int clients, int salesPerClient)
    {
        DemoSalesOptions options;
        options.clients = clients;
        options.salesPerClient = salesPerClient;
        if (!WriteDemoSalesFolder(AddressFile(TV_SOURCE_DIR), dir.str(), productKey, options, why))
            return;
        why.clear();
        path = (dir.path() / "Exemples" / "Demo" / productKey / kDemoCompanyFolder / productKey).string();
    }
};

} // namespace benchparis
