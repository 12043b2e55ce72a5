// francemap-views <map folder> <output folder>
// Paints the reference views of the demo map offscreen and writes them as PNG:
// all of France, the home view in a small first window, the Hauts-de-Seine
// with their communes, the streets of Meudon, Paris at 5 m/px along the
// Seine, Monaco's harbour, the communes of the statistics by commune, and the
// statistics format by département coloured by a test value (each
// département's own number, Corsica 20). With a view given on the command
// line, that one view only.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/FileList.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "shell/viewcore/MapCredits.h"
#include "tools/maprender/PngWriter.h"

namespace {

struct View {
    const char* file;
    const char* format;
    float x, y, scale; // scale 0: the country's home view
    bool statistic = false;
    int width = 1024, height = 900;
};

bool Paint(const std::string& map, View view, const std::string& out)
{
    const int kWidth = view.width, kHeight = view.height;
    CEglOffscreenSurface surface(kWidth, kHeight);
    CMapEngine engine;
    if (!engine.CreateContext(&surface, 32, 24, 8, false))
        return false;
    engine.SetViewport(0, 0, kWidth - 1, kHeight - 1);
    CFileList countries;
    countries.ListFolders((map + "/Pays").c_str());
    CMapCountry* france = nullptr;
    for (int i = 0; i < countries.GetCount(); ++i)
        if (CMapCountry* c = engine.FindOrLoadCountry(countries.GetAt(i), i); c && std::strcmp(c->GetName(), "France") == 0)
            france = c;
    std::vector<std::string> files; // the sheets in name order, as the engine settings list them
    for (const auto& e : std::filesystem::directory_iterator(map + "/Format"))
        if (e.is_regular_file())
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    int formatId = -1;
    for (size_t i = 0; i < files.size(); ++i)
        if (engine.FindOrLoadFormat(files[i].c_str(), static_cast<int>(i)) &&
            files[i].find(view.format) != std::string::npos)
            formatId = static_cast<int>(i);
    CMapFormat* sheet = engine.FindFormat(formatId);
    if (!sheet || !france)
        return false;
    if (view.scale == 0) {
        view.x = france->GetHomeX();
        view.y = france->GetHomeY();
        view.scale = france->GetHomeScale();
    }
    std::set<int> seen;
    for (int i = 0; i < sheet->GetStyleCount(); ++i)
        if (const CLayerStyle* s = sheet->GetStyle(i); s && seen.insert(s->layerId).second)
            engine.FindOrCreateLayer(s->layerId);

    // The test statistic: every département of the map gets its own number.
    CAreaStatistics statistics;
    CColourScale scale;
    if (view.statistic) {
        const int32_t levels[3] = {2, 3, 4}, layers[3] = {32, 33, 34};
        statistics.SetLevelLayers(levels, layers);
        // Départements 01 to 95 (there is no 20) and Corsica's 201 and 202.
        for (int32_t id = 1; id <= 202; ++id)
            if ((id <= 95 && id != 20) || id >= 201) {
                const int32_t area[3] = {-1, id, -1};
                statistics.AddValue(france, area, static_cast<float>(id > 200 ? 20 : id));
            }
        std::snprintf(statistics.title, sizeof statistics.title, "Valeur de test");
        std::snprintf(statistics.unit, sizeof statistics.unit, "num\xE9ro");
        engine.SetStatistics(&statistics, &scale);
    }
    engine.SetCreditLine(MapCreditLineForFolder(map)); // as the map view draws it
    engine.SetView(0, "WGS84", view.scale, view.x, view.y, formatId);
    engine.SetRestoreOnly(false);
    engine.Paint();

    std::vector<uint8_t> bottomUp(static_cast<size_t>(kWidth) * kHeight * 3), rgb(bottomUp.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t stride = static_cast<size_t>(kWidth) * 3;
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&rgb[stride * y], &bottomUp[stride * (kHeight - 1 - y)], stride);
    std::string png = EncodePng(kWidth, kHeight, rgb);
    std::ofstream file(out, std::ios::binary);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    return !png.empty() && static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 8) {
        std::fprintf(stderr, "usage: francemap-views <dossier carte> <dossier des images> "
                             "[image format x y m/px]\n");
        return 2;
    }
    if (!CEglOffscreenSurface::IsAvailable()) {
        std::fprintf(stderr, "francemap-views: pas de rendu EGL hors écran\n");
        return 1;
    }
    const View views[] = {{"france.png", "Generale", 2.6f, 46.5f, 1400},
                          {"accueil.png", "Generale", 0, 0, 0, false, 640, 480},
                          {"hauts-de-seine.png", "Generale", 2.24f, 48.85f, 30},
                          {"meudon.png", "Rues", 2.236f, 48.815f, 2.5f},
                          {"paris-iena.png", "Rues", 2.2925f, 48.8605f, 5},
                          {"monaco.png", "Rues", 7.422f, 43.735f, 3},
                          {"statistique-communes.png", "Statistique-communes", 2.35f, 48.86f, 40},
                          {"statistique-departements.png", "Statistique-departements", 2.6f, 46.5f, 1400, true}};
    std::filesystem::create_directories(argv[2]);
    if (argc == 8) { // one view of the user's choice
        const View v{argv[3], argv[4], std::strtof(argv[5], nullptr), std::strtof(argv[6], nullptr),
                     std::strtof(argv[7], nullptr), false};
        const std::string out = std::string(argv[2]) + "/" + v.file;
        return Paint(argv[1], v, out) ? 0 : 1;
    }
    int failures = 0;
    for (const View& v : views) {
        std::string out = std::string(argv[2]) + "/" + v.file;
        bool ok = Paint(argv[1], v, out);
        std::printf("%s %s\n", ok ? "ok" : "ÉCHEC", out.c_str());
        failures += !ok;
    }
    return failures ? 1 : 0;
}
