// francemap: builds the demo map folder of France from open data.
//   francemap <map folder> [--shared <../shared/data>] [--cache <cache>] [--small]
//             [--address-holdout <file>]
//       --address-holdout keeps a stable fifth of the address points out of the
//       house numbers and writes them to the file, to measure the geocoder on.
//   francemap --register <product key> <map folder>
//       names the folder as the product's map folder (DossierCarto) when none
//       is set or the one set does not exist.
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/settings/FileSettingsStore.h"
#include "tools/francemap/FranceMap.h"

namespace {

// The machine setting DossierCarto of the product, set when empty or when it
// names a folder that does not exist (a program started without a map
// leaves its default folder there): a map the user chose is kept.
int Register(const std::string& productKey, const std::string& folder)
{
    using namespace tvsettings;
    auto store = FileSettingsStore::OpenForProduct(productKey);
    const std::string key = "SOFTWARE\\Dravelin\\" + productKey + "\\Mirelune\\Settings";
    auto current = store->GetValue(Root::LocalMachine, key, "DossierCarto");
    std::error_code ec;
    if (current && current->type == ValueType::String && !current->text.empty() &&
        std::filesystem::is_directory(current->text, ec)) {
        std::printf("DossierCarto : %s\n", current->text.c_str());
        return 0;
    }
    std::string path = std::filesystem::absolute(folder).lexically_normal().string();
    if (!store->SetValue(Root::LocalMachine, key, "DossierCarto", Value::String(path))) {
        std::fprintf(stderr, "Impossible d'enregistrer DossierCarto dans %s\n", store->Folder().c_str());
        return 1;
    }
    std::printf("DossierCarto : %s\n", path.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--register") == 0)
        return Register(argv[2], argv[3]);
    francemap::BuildOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--shared" && i + 1 < argc)
            options.sharedData = argv[++i];
        else if (a == "--cache" && i + 1 < argc)
            options.cache = argv[++i];
        else if (a == "--small")
            options.small = true;
        else if (a == "--address-holdout" && i + 1 < argc)
            options.addressHoldout = argv[++i];
        else if (!a.empty() && a[0] != '-' && options.output.empty())
            options.output = a;
        else {
            std::fprintf(stderr, "usage: francemap <dossier carte> [--shared <dossier>] [--cache <dossier>] [--small] [--address-holdout <fichier>]\n");
            return 2;
        }
    }
    if (options.output.empty()) {
        std::fprintf(stderr, "usage: francemap <dossier carte> [--shared <dossier>] [--cache <dossier>] [--small] [--address-holdout <fichier>]\n");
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
