// geocode: locates every address of a `;`-separated file on a map folder
// (tools/geocode/GeocodeCommand.h).
#include <unistd.h>

#include <iostream>

#include "platform/settings/AtomicFile.h"
#include "tools/geocode/GeocodeCommand.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    tvsettings::RemoveTemporariesOnSignals();
    return geocodetool::RunGeocodeCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                                          isatty(STDERR_FILENO) != 0);
}
