// francemap: builds the demo map folder of France from open data.
//   francemap <map folder> [--shared <../shared/data>] [--cache <cache>] [--small]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/francemap/FranceMap.h"

int main(int argc, char** argv)
{
    francemap::BuildOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--shared" && i + 1 < argc)
            options.sharedData = argv[++i];
        else if (a == "--cache" && i + 1 < argc)
            options.cache = argv[++i];
        else if (a == "--small")
            options.small = true;
        else if (!a.empty() && a[0] != '-' && options.output.empty())
            options.output = a;
        else {
            std::fprintf(stderr, "usage: francemap <dossier carte> [--shared <dossier>] [--cache <dossier>] [--small]\n");
            return 2;
        }
    }
    if (options.output.empty()) {
        std::fprintf(stderr, "usage: francemap <dossier carte> [--shared <dossier>] [--cache <dossier>] [--small]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    francemap::BuildReport report;
    std::string error;
    bool ok = francemap::BuildFranceMap(options, report, &error);
    for (const auto& line : report.built)
        std::printf("  %s\n", line.c_str());
    for (const auto& line : report.leftOut)
        std::printf("  laissé de côté : %s\n", line.c_str());
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("Carte construite dans %s en %.1f s\n", options.output.c_str(), seconds);
    return 0;
}
