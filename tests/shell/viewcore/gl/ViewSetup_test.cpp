// The map engine as the view sets it up from the engine settings and saves
// it back, on a generated map folder (no GL needed).
#include "shell/viewcore/gl/ViewSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/settings/MapSettings.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestMap.h"

namespace {

// The user key under which each test stores its view settings, such as Position2D, Format2D and
// EtatPays.
constexpr const char* kMapKey = "Software\\Dravelin\\Trevolunde\\Mirelune";

class ViewSetupTest : public ::testing::Test {
protected:
    // Each test starts from a freshly written map folder. The in-memory store is installed as the
    // default so settings loads read from it, the machine value points the map folder at the temp
    // dir, and format 0 is stored as the user's choice.
    void SetUp() override
    {
        ASSERT_TRUE(viewtest::WriteViewTestMap(dir.str()));
        // This must come before any Load, or the settings would be read from a different store.
        CRegistrySettings::SetDefaultStore(store);
        store->SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings", "DossierCarto",
                        tvsettings::Value::String(dir.str()));
        SetUser("Format2D", "0");
    }
    void SetUser(const char* name, const char* text)
    {
        store->SetValue(HKEY_CURRENT_USER, kMapKey, name, tvsettings::Value::String(text));
    }
    void Load()
    {
        // Settings are read first so that LoadViewEngine can build the engine from them, including
        // the home view it writes back into them.
        settings.Load("Dravelin", "Trevolunde", "5.0");
        LoadViewEngine(engine, settings);
    }
    std::vector<int> LayerIds() const
    {
        std::vector<int> ids;
        PointerListNode* cursor = nullptr;
        // GetFirst sets the cursor and GetNext advances it. The walk ends when the cursor becomes
        // null, not when an item does.
        for (void* p = engine.GetLayers().GetFirst(cursor); cursor; p = engine.GetLayers().GetNext(cursor))
            ids.push_back(static_cast<CMapLayer*>(p)->GetId());
        return ids;
    }

    tvtest::TempDir dir;
    // Held by a shared pointer because SetDefaultStore takes it.
    std::shared_ptr<tvsettings::MemorySettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();
    CMapSettings settings;
    CMapEngine engine;
};

TEST_F(ViewSetupTest, FirstStartTakesTheHomeViewAndRegistersTheLayersInDrawingOrder)
{
    Load();
    CMapCountry* france = engine.FindCountry(0);
    ASSERT_NE(france, nullptr);
    EXPECT_EQ(engine.GetCurrentCountry(), france);
    // No stored position: the country's home view, into the settings and the engine.
    EXPECT_EQ(settings.m_coordinateMode, 1);
    EXPECT_FLOAT_EQ(settings.m_scale, viewtest::kHomeScale);
    EXPECT_FLOAT_EQ(settings.m_x, viewtest::kHomeX);
    EXPECT_FLOAT_EQ(settings.m_y, viewtest::kHomeY);
    EXPECT_FLOAT_EQ(engine.GetScale(), viewtest::kHomeScale);
    EXPECT_FLOAT_EQ(engine.GetView().CenterX(), viewtest::kHomeX);
    EXPECT_EQ(engine.GetView().GetMode(), 1);
    ASSERT_NE(engine.FindFormat(0), nullptr);
    EXPECT_EQ(engine.GetFormatId(), 0);
    // The format's display profile was read and kept.
    EXPECT_NE(settings.GetFormatProfile(0), nullptr);

    // Layers register in drawing order: every whole layer, then every on-demand layer.
    std::vector<int> expected(std::begin(kWholeLayers), std::end(kWholeLayers));
    expected.insert(expected.end(), std::begin(kOnDemandLayers), std::end(kOnDemandLayers));
    EXPECT_EQ(LayerIds(), expected);
    // The country's area file was found and attached to the area layer.
    EXPECT_NE(engine.FindLayer(viewtest::kAreaLayer)->FindFile(france), nullptr);
}

TEST_F(ViewSetupTest, StoredViewWinsAndACountryBecomesCurrent)
{
    // The stored fields read back as mode, datum, scale, x and y: scale 12.5 and centre (7, -3).
    SetUser("Position2D", "1,WGS84,12.5000,+7.000000,-3.000000");
    SetUser("EtatPays", "1,0,");
    Load();
    EXPECT_FLOAT_EQ(engine.GetScale(), 12.5f);
    EXPECT_FLOAT_EQ(engine.GetView().CenterX(), 7);
    EXPECT_FLOAT_EQ(engine.GetView().CenterY(), -3);
    EXPECT_FLOAT_EQ(settings.m_x, 7); // the home view did not replace it
    // No country was current: the first one is.
    ASSERT_NE(engine.GetCurrentCountry(), nullptr);
    EXPECT_EQ(engine.GetCurrentCountry()->GetIndex(), 0);
}

TEST_F(ViewSetupTest, AStoredFormatTheFolderLacksFallsBackToTheFirstSheet)
{
    SetUser("Format2D", "3"); // a statistics map, on a folder of fewer sheets
    Load();
    ASSERT_EQ(engine.FindFormat(3), nullptr);
    EXPECT_EQ(engine.GetFormatId(), 0);
    EXPECT_EQ(settings.m_currentFormat, 0);
}

// A damaged first sheet yields no format: the next sheet is drawn in its
// place, and the one message names the file and why.
TEST_F(ViewSetupTest, ADamagedSheetIsNamedAndTheNextSheetDrawsTheMap)
{
    // The second sheet is a copy of the first, so a valid sheet remains to draw with when the
    // first is damaged.
    const std::string first = dir.file("Format/1essai.txt"), second = dir.file("Format/2autre.txt");
    tvtest::WriteFileBytes(second, tvtest::ReadFileBytes(first));
    struct Case {
        const char* name;
        std::function<void()> damage;
        FormatLoadProblem problem;
        const char* reason;
    } cases[] = {
        {"random bytes", [&] { tvtest::WriteFileBytes(first, std::string("\x89\x07\xF3z\0\x1B[FORMAT", 13)); },
         FormatLoadProblem::NotAStyleSheet, "ce n'est pas une feuille de style de carte"},
        {"empty", [&] { tvtest::WriteFileBytes(first, ""); }, FormatLoadProblem::Empty, "le fichier est vide"},
        {"named pipe", [&] { tvtest::MakeFifo(first); }, FormatLoadProblem::NotAFile,
         "ce n'est pas un fichier ordinaire"},
        {"first line then junk", [&] { tvtest::WriteFileBytes(first, "[FORMAT MIRELUNE 1.0]\n\x01\x02\n"); },
         FormatLoadProblem::NoStyles, "la feuille ne d\xE9" "crit aucune couche de la carte"},
        {"cut inside a layer",
         [&] {
             const std::string whole = tvtest::ReadFileBytes(second);
             tvtest::WriteFileBytes(first, whole.substr(0, whole.rfind("[FIN]")));
         },
         FormatLoadProblem::Cut,
         "la feuille s'arr\xEAte au milieu de la description d'une couche (sans sa ligne [FIN]) : elle est "
         "incompl\xE8te"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no first file, because making a FIFO fails where a file already
        // exists.
        std::filesystem::remove(first);
        c.damage();
        // A fresh engine and fresh settings for each case keep one load from affecting the next.
        CMapEngine fresh;
        CMapSettings loaded;
        loaded.Load("Dravelin", "Trevolunde", "5.0");
        std::vector<UnloadedFormat> unloaded;
        // Opening a FIFO for reading blocks until a writer opens it. The load therefore runs
        // through a helper given the damaged path, and it must return.
        ASSERT_TRUE(tvtest::ReturnsWithoutWriter(first, [&] { unloaded = LoadViewEngine(fresh, loaded); }));
        // Only the damaged sheet is reported, since the copy loads.
        ASSERT_EQ(unloaded.size(), 1u);
        EXPECT_EQ(unloaded[0].path, first);
        EXPECT_EQ(unloaded[0].problem, c.problem);
        EXPECT_EQ(fresh.FindFormat(0), nullptr);
        ASSERT_NE(fresh.FindFormat(1), nullptr);
        // Format 1, the copy, becomes current in both the engine and the settings.
        EXPECT_EQ(fresh.GetFormatId(), 1);
        EXPECT_EQ(loaded.m_currentFormat, 1);
        // With the flag true, the message ends by saying the other formats remain available. With
        // it false, it says no format can draw the map.
        EXPECT_EQ(UnloadedFormatsMessage(unloaded, true),
                  "Le format de carte suivant n'a pas pu \xEAtre lu :\n" + first + " : " + c.reason +
                      ".\nLes autres formats restent propos\xE9s.");
    }
    std::filesystem::remove(first);
    tvtest::WriteFileBytes(second, "");
    // Two entries switch the heading to the plural and list each path with its reason, in order.
    EXPECT_EQ(UnloadedFormatsMessage({{first, FormatLoadProblem::Unreadable}, {second, FormatLoadProblem::Empty}},
                                     false),
              "Les formats de carte suivants n'ont pas pu \xEAtre lus :\n" + first +
                  " : le fichier est introuvable ou illisible.\n" + second +
                  " : le fichier est vide.\nAucun format ne permet de dessiner la carte.");
    // An empty list gives an empty message.
    EXPECT_EQ(UnloadedFormatsMessage({}, true), "");
}

TEST_F(ViewSetupTest, SavingCopiesTheEngineViewAndTheCountryFlags)
{
    Load();
    // The scale, centre, format and country's shown flag are all changed in the engine, so each
    // can be seen copied into the settings.
    engine.SetViewport(0, 0, 399, 299);
    engine.SetScale(2);
    engine.SetCenter(30, 40);
    engine.SetFormatId(4);
    engine.FindCountry(0)->SetShown(false);
    SaveViewToSettings(engine, settings);
    EXPECT_EQ(settings.m_coordinateMode, 1);
    EXPECT_EQ(settings.m_datum, "WGS84");
    EXPECT_FLOAT_EQ(settings.m_scale, 2);
    EXPECT_FLOAT_EQ(settings.m_x, 30);
    EXPECT_FLOAT_EQ(settings.m_y, 40);
    EXPECT_EQ(settings.m_currentFormat, 4);
    EXPECT_FALSE(settings.IsCountryShown(0));
    // The country stays current even though it is hidden.
    EXPECT_TRUE(settings.IsCountryCurrent(0));
}

// The wheel's zoom: the map point under the pointer stays under it, at the
// corners of the window as at its middle, in both directions, and the scale
// changes by the factor. Geographic views far from the equator are the hard
// case (a degree of longitude shrinks with the centre's latitude).
TEST_F(ViewSetupTest, ZoomAboutAPointKeepsThatPointUnderThePointer)
{
    const float root2 = static_cast<float>(std::sqrt(2.0));
    const struct {
        const char* name;
        const char* position;
        bool in;
        float x, y;
    } cases[] = {
        {"Paris, in, lower left", "1,WGS84,2000.0000,+2.350000,+48.850000", true, 40, 30},
        {"Paris, out, upper right", "1,WGS84,2000.0000,+2.350000,+48.850000", false, 770, 580},
        {"far north, in, upper left", "1,WGS84,50000.0000,+10.000000,+70.000000", true, 10, 590},
        {"street scale, out, lower right", "1,WGS84,2.0000,+2.290000,+48.860000", false, 790, 5},
        {"window's middle", "1,WGS84,500.0000,+5.000000,+45.000000", true, 399.5f, 299.5f},
    };
    for (const auto& c : cases) {
        SetUser("Position2D", c.position);
        Load();
        // An 800 by 600 window. UpdateView then recomputes the view so the pixel ratios used below
        // match it.
        engine.SetViewport(0, 0, 799, 599);
        engine.UpdateView();
        const mapview::CMapView& view = engine.GetView();
        const float scale = engine.GetScale();
        // The map point under (x, y) before the zoom.
        float cx = 0, cy = 0;
        // The centre's screen position, plus the pointer's offset from it converted to map units,
        // gives the map point under the pointer.
        engine.MapToScreen(view.CenterX(), view.CenterY(), cx, cy);
        const float px = view.CenterX() + (c.x - cx) / view.PixelsPerUnitX();
        const float py = view.CenterY() + (c.y - cy) / view.PixelsPerUnitY();

        // Zooming in divides the scale by the factor, and zooming out multiplies it.
        ZoomAboutPoint(engine, c.in, root2, c.x, c.y);
        EXPECT_NEAR(engine.GetScale(), c.in ? scale / root2 : scale * root2, scale * 1e-4f) << c.name;
        float sx = 0, sy = 0;
        engine.MapToScreen(px, py, sx, sy);
        // The point must land back within half a pixel of the pointer.
        EXPECT_NEAR(sx, c.x, 0.5f) << c.name;
        EXPECT_NEAR(sy, c.y, 0.5f) << c.name;
    }
}

} // namespace
