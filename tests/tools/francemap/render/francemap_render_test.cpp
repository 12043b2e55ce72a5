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
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "tests/support/TestSupport.h"
#include "shell/viewcore/hover/HoverPass.h"
#include "shell/viewcore/hover/MapDbHoverNames.h"
#include "tests/tools/francemap/SmallDemoMap.h"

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

// An offscreen engine showing the demo map in one of its formats.
class DemoView {
public:
    DemoView(int width = kWidth, int height = kHeight) : m_width(width), m_height(height), m_surface(width, height) {}

    // Opens the map with the format whose file name holds `format`.
    bool Open(const std::string& map, const char* format)
    {
        if (!m_engine.CreateContext(&m_surface, 32, 24, 8, false))
            return false;
        m_engine.SetViewport(0, 0, m_width - 1, m_height - 1);
        CFileList countries;
        countries.ListFolders((map + "/Pays").c_str());
        for (int i = 0; i < countries.GetCount(); ++i)
            if (CMapCountry* c = m_engine.FindOrLoadCountry(countries.GetAt(i), i);
                c && std::string(c->GetName()) == "France")
                m_france = c;
        m_engine.SetCurrentCountry(0);
        std::vector<std::string> files; // the sheets in name order, as the engine settings list them
        for (const auto& e : std::filesystem::directory_iterator(map + "/Format"))
            if (e.is_regular_file())
                files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        for (size_t i = 0; i < files.size(); ++i)
            if (m_engine.FindOrLoadFormat(files[i].c_str(), static_cast<int>(i)) &&
                files[i].find(format) != std::string::npos)
                m_formatId = static_cast<int>(i);
        CMapFormat* sheet = m_engine.FindFormat(m_formatId);
        if (!sheet || !m_france)
            return false;
        std::set<int> seen;
        for (int i = 0; i < sheet->GetStyleCount(); ++i)
            if (const CLayerStyle* s = sheet->GetStyle(i); s && seen.insert(s->layerId).second)
                m_engine.FindOrCreateLayer(s->layerId);
        return true;
    }

    std::vector<uint8_t> Paint(float x, float y, float scale)
    {
        m_engine.SetView(0, "WGS84", scale, x, y, m_formatId);
        m_engine.SetRestoreOnly(false);
        m_engine.Paint();
        std::vector<uint8_t> px(static_cast<size_t>(m_width) * m_height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    CMapEngine& Engine() { return m_engine; }
    CMapCountry* France() const { return m_france; }

private:
    int m_width, m_height;
    CEglOffscreenSurface m_surface;
    CMapEngine m_engine;
    CMapCountry* m_france = nullptr;
    int m_formatId = -1;
};

std::vector<uint8_t> Render(const std::string& map, const char* format, float x, float y, float scale)
{
    DemoView view;
    return view.Open(map, format) ? view.Paint(x, y, scale) : std::vector<uint8_t>();
}

bool HaveCommuneList()
{
    return std::filesystem::exists(std::filesystem::path(CacheDir()) /
                                   "npm/@etalab__decoupage-administratif@6.0.0/data/communes.json");
}

// The bubble's lines for the map point at the centre of the view.
std::vector<std::string> HoverAtCentre(DemoView& view, const CAreaStatistics* statistic = nullptr)
{
    CMapDbHoverNames names(view.Engine());
    HoverSources sources;
    sources.names = &names;
    sources.statistic = statistic;
    return RunHoverPass(view.Engine(), kWidth / 2, kHeight / 2, kHeight, sources).lines.Lines();
}

// The small map built once, or the test skipped without its sources or GL.
class FranceMapRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (tvtest::SharedDataDir().empty())
            GTEST_SKIP() << "../shared/data absent: the small demo map is not built";
        if (!CEglOffscreenSurface::IsAvailable())
            GTEST_SKIP() << "no EGL offscreen platform";
        const francemap_test::SmallMap& built = francemap_test::Built();
        ASSERT_TRUE(built.ok) << built.error;
        map = built.str();
    }
    std::string map;
};

} // namespace

TEST_F(FranceMapRender, SmallMapShowsFranceAndMeudonStreets)
{
    const bool background = std::filesystem::exists(std::filesystem::path(CacheDir()) / "npm");

    // The whole country: mostly France's fill, and sea around it.
    std::vector<uint8_t> france = Render(map, "Generale", 2.6f, 46.5f, 4500);
    ASSERT_FALSE(france.empty()) << "no GL context or no style sheet";
    EXPECT_GT(Share(france, {252, 250, 242}), 0.25);
    if (background) {
        EXPECT_GT(Share(france, {184, 211, 236}), 0.05);
    }

    // Meudon at street scale: white streets with their outlines, and the
    // main roads in the colours of their levels.
    std::vector<uint8_t> meudon = Render(map, "Rues", 2.236f, 48.815f, 2.5f);
    ASSERT_FALSE(meudon.empty());
    EXPECT_GT(Share(meudon, {255, 255, 255}), 0.01);
    EXPECT_GT(Share(meudon, {120, 110, 100}), 0.01);
    EXPECT_GT(Share(meudon, {245, 170, 60}) + Share(meudon, {250, 215, 90}), 0.001);
}

TEST_F(FranceMapRender, HoverNamesStatisticsAreasAndTheTownsOfStreets)
{
    const float meudonX = 2.235f, meudonY = 48.81f;

    // Statistics formats: the area under the cursor is named from the
    // area-name layer, by commune, département and région.
    const std::pair<const char*, const char*> areas[] = {{"Statistique-communes", "Meudon"},
                                                         {"Statistique-departements", "Hauts-de-Seine"},
                                                         {"Statistique-regions", "\xCEle-de-France"}};
    for (const auto& [format, name] : areas) {
        DemoView view;
        ASSERT_TRUE(view.Open(map, format)) << format;
        view.Paint(meudonX, meudonY, 20);
        EXPECT_EQ(HoverAtCentre(view), std::vector<std::string>{name}) << format;
    }

    // The statistic's value comes with the area id of the same object, and
    // the colour scale reads the same ids: Meudon's département is coloured.
    DemoView departements;
    ASSERT_TRUE(departements.Open(map, "Statistique-departements"));
    CAreaStatistics statistic;
    const int32_t levels[3] = {2, 3, 4}, layers[3] = {32, 33, 34};
    statistic.SetLevelLayers(levels, layers);
    const int32_t hautsDeSeine[3] = {-1, 92, -1}, yvelines[3] = {-1, 78, -1};
    statistic.AddValue(departements.France(), hautsDeSeine, 1234);
    statistic.AddValue(departements.France(), yvelines, 100);
    std::snprintf(statistic.unit, sizeof statistic.unit, "habitants");
    CColourScale scale;
    departements.Engine().SetStatistics(&statistic, &scale);
    std::vector<uint8_t> px = departements.Paint(meudonX, meudonY, 20);
    const size_t centre = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3;
    const Rgb fill{px[centre], px[centre + 1], px[centre + 2]};
    EXPECT_LT(Share(px, {235, 235, 235}), 0.5) << "the areas keep the neutral fill";
    EXPECT_FALSE(fill.r == fill.g && fill.g == fill.b) << fill.r << "," << fill.g << "," << fill.b;
    const std::vector<std::string> lines = HoverAtCentre(departements, &statistic);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Hauts-de-Seine");
    EXPECT_EQ(lines[1].rfind(" 1 234 habitants", 0), 0u) << lines[1];

    if (!HaveCommuneList())
        GTEST_SKIP() << "official commune list absent (scripts/fetch-demo-data.sh): no town tables";
    // Town tables: a commune's name, and its post code when it has one only.
    CMapDbHoverNames names(departements.Engine());
    std::string name, code;
    EXPECT_TRUE(names.GetTownName(departements.France(), 92048, name));
    EXPECT_EQ(name, "Meudon");
    EXPECT_FALSE(names.GetUniquePostCode(departements.France(), 92048, code)) << "92190 and 92360";
    EXPECT_TRUE(names.GetTownName(departements.France(), 92002, name));
    EXPECT_EQ(name, "Antony");
    EXPECT_TRUE(names.GetUniquePostCode(departements.France(), 92002, code));
    EXPECT_EQ(code, "92160");
    // The official list serves part of Issy-les-Moulineaux from Paris 15e.
    EXPECT_FALSE(names.GetUniquePostCode(departements.France(), 92040, code)) << "92130 and 75015";
    EXPECT_FALSE(names.GetTownName(departements.France(), 12345, name));

    // A street of Meudon: its town line comes from the segment's side.
    DemoView streets;
    ASSERT_TRUE(streets.Open(map, "Rues"));
    streets.Paint(2.2490431f, 48.8177637f, 2.5f);
    const std::vector<std::string> street = HoverAtCentre(streets);
    ASSERT_GE(street.size(), 2u);
    EXPECT_TRUE(street.back() == "Meudon" || street.back() == "92130 Issy-les-Moulineaux") << street.back();
}

TEST_F(FranceMapRender, HomeViewShowsMetropolitanFranceAndCorsicaInASmallFirstWindow)
{
    DemoView view(640, 480);
    ASSERT_TRUE(view.Open(map, "Generale"));
    const CMapCountry* france = view.France();
    view.Engine().SetView(0, "WGS84", france->GetHomeScale(), france->GetHomeX(), france->GetHomeY(), 0);
    float x0, y0, x1, y1;
    view.Engine().ScreenToMap(0, 0, x0, y0);
    view.Engine().ScreenToMap(639, 479, x1, y1);
    // The extremes: Pointe de Corsen, Bonifacio, Bray-Dunes, the Alps by Menton.
    EXPECT_LT(std::min(x0, x1), -4.8f);
    EXPECT_GT(std::max(x0, x1), 9.6f);
    EXPECT_LT(std::min(y0, y1), 41.33f);
    EXPECT_GT(std::max(y0, y1), 51.09f);
}

TEST_F(FranceMapRender, RegionsOfSeveralRingsKeepTheirOutlines)
{
    // Bretagne and the Pays de la Loire have islands: their common border is
    // drawn by neither when an area of several rings draws nothing without a
    // surface.
    const std::vector<uint8_t> west = Render(map, "Generale", -1.8f, 47.6f, 500);
    ASSERT_FALSE(west.empty());
    EXPECT_GT(Share(west, {140, 90, 150}), 0.002);
}

TEST_F(FranceMapRender, TheSeineRunsInItsBedAndMonacoStandsOnLand)
{
    // Under the Pont d'Iéna at 5 m/px: the river's bed, not a line beside it.
    const std::vector<uint8_t> iena = Render(map, "Rues", 2.2925f, 48.8605f, 5);
    ASSERT_FALSE(iena.empty());
    EXPECT_GT(Share(iena, {170, 200, 235}), 0.08);
    // Fontvieille, built on the sea, is land.
    const std::vector<uint8_t> fontvieille = Render(map, "Rues", 7.4176f, 43.7278f, 1);
    EXPECT_LT(Share(fontvieille, {184, 211, 236}), 0.3);
    EXPECT_GT(Share(fontvieille, {252, 250, 242}), 0.3);
}

TEST_F(FranceMapRender, CommunesAreNamedWithTheirArticle)
{
    if (!HaveCommuneList())
        GTEST_SKIP() << "official commune list absent (scripts/fetch-demo-data.sh): outline names as they stand";
    DemoView view;
    ASSERT_TRUE(view.Open(map, "Statistique-communes"));
    view.Paint(2.2463f, 48.9069f, 20);
    EXPECT_EQ(HoverAtCentre(view), std::vector<std::string>{"La Garenne-Colombes"});
}
