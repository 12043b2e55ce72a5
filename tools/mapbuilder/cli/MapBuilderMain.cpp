// mapbuilder <description.txt> <map folder>: writes the country that the
// description gives into <map folder>/Pays/<country>/.
#include "tools/mapbuilder/TextDescription.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mapbuilder <description.txt> <map folder>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "mapbuilder: cannot read " << argv[1] << "\n";
        return 1;
    }
    mapbuilder::CountrySpec spec;
    std::string error;
    if (!mapbuilder::ParseDescription(in, spec, error) || !mapbuilder::WriteMapDatabase(argv[2], spec, error)) {
        std::cerr << "mapbuilder: " << error << "\n";
        return 1;
    }
    return 0;
}
