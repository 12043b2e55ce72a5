/*
 * Tests the draw-settings model against an app-services object and an in-memory settings store. It
 * checks that a pixel count maps to a resolution index, and that each option handler both sets the
 * matching app field and writes its setting. It also checks that a resolution choice made alone
 * writes nothing, and how the pixel probe formats its texts.
 */
#include "app/framecore/DrawSettingsModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/settings/SettingsStore.h"
#include "shell/appcore/AppServices.h"

namespace {

class DrawSettingsTest : public ::testing::Test {
protected:
    // Reads a value back through a new CRegistrySettings over the same shared store, under the
    // current-user key, so it sees whatever the model wrote; "absent" means the name was never
    // written.
    std::string Stored(const char* name)
    {
        CRegistrySettings reg(store);
        reg.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\Trevolunde");
        return reg.GetString("Mirelune", name, "absent");
    }
    // The store is declared before the model, and members are built in declaration order, so the
    // store exists when the model's CRegistrySettings is built from it.
    std::shared_ptr<tvsettings::MemorySettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();
    CAppServices app;
    CDrawSettingsModel model{app, "Trevolunde", CRegistrySettings(store)};
};

TEST_F(DrawSettingsTest, ResolutionOfThePixelCount)
{
    EXPECT_EQ(ResolutionIndexOf(1310720), 2);
    EXPECT_EQ(ResolutionIndexOf(1920000), 3);
    // A pixel count that is not in the table gives index 0.
    EXPECT_EQ(ResolutionIndexOf(12345), 0);
    app.maxPixelCount = 1310720;
    app.trianglesOnly = false;
    model.InitFromApp();
    EXPECT_EQ(model.resolutionIndex, 2);
    EXPECT_FALSE(model.trianglesOnly);
    EXPECT_FALSE(model.ListEnabled());
}

TEST_F(DrawSettingsTest, EachClickAppliesAndStores)
{
    EXPECT_TRUE(model.OnTrianglesOnly(false));
    EXPECT_FALSE(app.trianglesOnly);
    EXPECT_EQ(Stored("DessinTriangle"), "0");
    model.OnDoubleBuffer(false);
    EXPECT_FALSE(app.autoDoubleBuffer);
    EXPECT_EQ(Stored("DblBufferAuto"), "0");

    model.OnVideoMemoryLimit(true, 1);
    EXPECT_TRUE(app.videoMemoryLimit);
    EXPECT_EQ(app.maxPixelCount, 480000);
    EXPECT_TRUE(model.ListEnabled());
    EXPECT_EQ(Stored("MemVideoMax"), "1");
    EXPECT_EQ(Stored("IndexResMax"), "1");

    // Turning the limit off writes MemVideoMax as "0" but leaves IndexResMax at the "1" written by
    // the earlier call.
    model.OnVideoMemoryLimit(false, 1);
    EXPECT_FALSE(model.ListEnabled());
    EXPECT_EQ(Stored("MemVideoMax"), "0");
    EXPECT_EQ(Stored("IndexResMax"), "1");
}

TEST_F(DrawSettingsTest, AListChoiceAloneIsNotStored)
{
    // Index 3 sets maxPixelCount to 1920000, the count that maps back to 3 above, but with the
    // flag false neither the limit nor IndexResMax is touched.
    EXPECT_TRUE(model.OnResolution(3, false));
    EXPECT_EQ(app.maxPixelCount, 1920000);
    EXPECT_FALSE(app.videoMemoryLimit);
    EXPECT_EQ(Stored("IndexResMax"), "absent");
}

TEST(PixelProbe, Texts)
{
    const unsigned char rgba[4] = {255, 7, 0, 128};
    // Colour bytes come out as three-digit decimals, depth with six decimals, and stencil as four
    // uppercase hex digits, so 0x1f gives "001F".
    PixelProbeTexts t = FormatPixelProbe(rgba, 0.5f, 0x1f);
    EXPECT_EQ(t.colour, "255 007 000 128");
    EXPECT_EQ(t.depth, "0.500000");
    EXPECT_EQ(t.stencil, "001F");
}

} // namespace
