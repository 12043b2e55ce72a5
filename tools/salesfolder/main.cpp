/*
 * Runs the tool on the arguments after the program name, clearing temporaries on signals.
 */
#include <iostream>

#include "platform/settings/AtomicFile.h"
#include "tools/salesfolder/SalesFolderTool.h"

int main(int argc, char** argv)
{
    tvsettings::RemoveTemporariesOnSignals();
    return RunSalesFolderTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
