#include <iostream>

#include "tools/qvttool/QvtTool.h"

int main(int argc, char** argv)
{
    return RunQvtTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
