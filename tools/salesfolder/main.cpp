#include <iostream>

#include "tools/salesfolder/SalesFolderTool.h"

int main(int argc, char** argv)
{
    return RunSalesFolderTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
