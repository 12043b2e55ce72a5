// The small variant of the demo map, built from the shared open data and
// painted offscreen: France, the sea and the streets of Meudon show.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/FileList.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/FranceMap.h"

namespace {

constexpr int kWidth = 320, kHeight = 280;

struct Rgb {
    int r, g, b;
};

std::string CacheDir()
{
    if (const char* c = std::getenv("TV_DATA_CACHE"))
        return c;
    const char* home = std::getenv("HOME");
    return home ? std::string(home) + "/.cache/trevolunde" : "";
}

// The share of the frame's pixels within 6 of a colour.
double Share(const std::vector<uint8_t>& px, Rgb c)
{
    size_t n = 0;
    for (size_t i = 0; i + 2 < px.size(); i += 3)
        n += std::abs(px[i] - c.r) <= 6 && std::abs(px[i + 1] - c.g) <= 6 && std::abs(px[i + 2] - c.b) <= 6;
    return static_cast<double>(n) / (px.size() / 3);
}

std::vector<uint8_t> Render(const std::string& map, const char* format, float x, float y, float scale)
{
    CEglOffscreenSurface surface(kWidth, kHeight);
    CMapEngine engine;
    if (!engine.CreateContext(&surface, 32, 24, 8, false))
        return {};
    engine.SetViewport(0, 0, kWidth - 1, kHeight - 1);
    CFileList countries;
    countries.ListFolders((map + "/Pays").c_str());
    for (int i = 0; i < countries.GetCount(); ++i)
        engine.FindOrLoadCountry(countries.GetAt(i), i);
    engine.SetCurrentCountry(0);
    int formatId = -1;
    std::vector<std::string> files; // the sheets in name order, as the engine settings list them
    for (const auto& e : std::filesystem::directory_iterator(map + "/Format"))
        if (e.is_regular_file())
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i < files.size(); ++i)
        if (engine.FindOrLoadFormat(files[i].c_str(), static_cast<int>(i)) &&
            files[i].find(format) != std::string::npos)
            formatId = static_cast<int>(i);
    CMapFormat* sheet = engine.FindFormat(formatId);
    if (!sheet)
        return {};
    std::set<int> seen;
    for (int i = 0; i < sheet->GetStyleCount(); ++i)
        if (const CLayerStyle* s = sheet->GetStyle(i); s && seen.insert(s->layerId).second)
            engine.FindOrCreateLayer(s->layerId);
    engine.SetView(0, "WGS84", scale, x, y, formatId);
    engine.SetRestoreOnly(false);
    engine.Paint();
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

} // namespace

TEST(FranceMapRender, SmallMapShowsFranceAndMeudonStreets)
{
    if (tvtest::SharedDataDir().empty())
        GTEST_SKIP() << "../shared/data absent: the small demo map is not built";
    if (!CEglOffscreenSurface::IsAvailable())
        GTEST_SKIP() << "no EGL offscreen platform";
    tvtest::TempDir dir;
    francemap::BuildOptions options;
    options.output = dir.str();
    options.sharedData = tvtest::SharedDataDir().string();
    options.cache = CacheDir();
    options.small = true;
    francemap::BuildReport report;
    std::string error;
    ASSERT_TRUE(francemap::BuildFranceMap(options, report, &error)) << error;
    const bool background = std::filesystem::exists(std::filesystem::path(options.cache) / "npm");

    // The whole country: mostly France's fill, and sea around it.
    std::vector<uint8_t> france = Render(dir.str(), "Generale", 2.6f, 46.5f, 4500);
    ASSERT_FALSE(france.empty()) << "no GL context or no style sheet";
    EXPECT_GT(Share(france, {252, 250, 242}), 0.25);
    if (background)
        EXPECT_GT(Share(france, {184, 211, 236}), 0.05);

    // Meudon at street scale: white streets with their outlines, and the
    // main roads in the colours of their levels.
    std::vector<uint8_t> meudon = Render(dir.str(), "Rues", 2.236f, 48.815f, 2.5f);
    ASSERT_FALSE(meudon.empty());
    EXPECT_GT(Share(meudon, {255, 255, 255}), 0.01);
    EXPECT_GT(Share(meudon, {120, 110, 100}), 0.01);
    EXPECT_GT(Share(meudon, {245, 170, 60}) + Share(meudon, {250, 215, 90}), 0.001);
}
