// geocode: locates every address of a `;`-separated file on a map folder.
//   geocode <dossier carte> <entrée.csv> [<sortie.csv>]
// Each row comes back with level, status, status text, lon, lat and the unit
// found, in the input's encoding; without an output file, on stdout. The
// counts of the run go to stderr.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sources/geocoder/AddressDatabase.h"
#include "tools/geocode/CsvText.h"
#include "tools/geocode/GeocodeFile.h"

namespace {

constexpr const char* kUsage = "usage : geocode <dossier carte> <entrée.csv> [<sortie.csv>]\n";

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// One progress line on long files, rewritten in place on a terminal.
geocodetool::ProgressFn ProgressLine(size_t bytesTotal)
{
    if (bytesTotal < 256 * 1024)
        return {};
    const bool tty = isatty(STDERR_FILENO) != 0;
    return [tty, last = -1](size_t rows, size_t done, size_t total) mutable {
        int percent = total ? static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total)) : 100;
        if (percent / 5 == last / 5 && (tty ? percent == last : true))
            return;
        last = percent;
        std::fprintf(stderr, "%sGéocodage : %zu lignes (%d %%)%s", tty ? "\r" : "", rows, percent,
                     tty && percent < 100 ? "" : "\n");
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string mapFolder = argv[1], inPath = argv[2], outPath = argc == 4 ? argv[3] : "";
    std::error_code ec;
    if (!outPath.empty() && std::filesystem::equivalent(inPath, outPath, ec)) {
        std::fprintf(stderr, "Le fichier de sortie doit différer du fichier d'entrée (%s).\n", inPath.c_str());
        return 2;
    }
    std::string input;
    if (!ReadFile(inPath, input)) {
        std::fprintf(stderr, "Impossible de lire le fichier %s.\n", inPath.c_str());
        return 2;
    }
    CAddressDatabase database;
    if (!database.Open(mapFolder)) {
        std::fprintf(stderr, "Impossible d'ouvrir la carte %s : aucun pays lisible dans son dossier Pays.\n",
                     mapFolder.c_str());
        return 2;
    }
    geocodetool::CBatchGeocoder geocoder(database.Geocoder());
    geocodetool::GeocodeSummary summary;
    std::string output, error;
    if (!geocodetool::GeocodeCsvText(input, geocoder, output, summary, &error, ProgressLine(input.size()))) {
        std::fprintf(stderr, "%s : %s.\n", inPath.c_str(), error.c_str());
        return 2;
    }
    if (outPath.empty()) {
        std::fwrite(output.data(), 1, output.size(), stdout);
        if (std::fflush(stdout) != 0) {
            std::fputs("Écriture de la sortie impossible.\n", stderr);
            return 2;
        }
    } else if (!WriteFile(outPath, output)) {
        std::fprintf(stderr, "Impossible d'écrire le fichier %s.\n", outPath.c_str());
        return 2;
    }
    std::fputs(summary.Format().c_str(), stderr);
    return 0;
}
