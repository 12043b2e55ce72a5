/*
 * Sets up removal of temporaries on signals, then runs qvttool on the arguments.
 */
#include <iostream>

#include "platform/settings/AtomicFile.h"
#include "tools/qvttool/QvtTool.h"

int main(int argc, char** argv)
{
    tvsettings::RemoveTemporariesOnSignals();
    return RunQvtTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
