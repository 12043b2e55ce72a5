/*
 * Runs Prepare against the GL-backed resources in an offscreen context: SetUp writes a 4 by 4 BMP
 * into a Format/Res folder, then the test loads a sheet from Format and checks the texture store
 * and fonts that result. Slot 0 holds the default font bitmap, each distinct texture file gets one
 * further slot, and only the font slots the sheet names are created.
 */
#include "mapengine/style/gl/GLStyleResources.h"

#include <filesystem>

#include "mapengine/style/MapFormat.h"
#include "tests/mapengine/render/OffscreenGL.h"
#include "tests/support/BmpFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class GLStyleResourcesTest : public OffscreenGL {
protected:
    // The Res folder must sit beside the sheet's Format folder, because that is where Prepare
    // looks for Ville.bmp.
    void SetUp() override
    {
        OffscreenGL::SetUp();
        std::filesystem::create_directories(m_dir.path() / "Format" / "Res");
        tvtest::BmpSpec b;
        b.width = 4;
        b.height = 4;
        tvtest::WriteFileBytes(m_dir.file("Format/Res/Ville.bmp"), tvtest::MakeBmp(b));
    }

    tvtest::TempDir m_dir;
};

} // namespace

TEST_F(GLStyleResourcesTest, PrepareFillsTheStoreAndMakesTheFonts)
{
    const std::string sheet = m_dir.file("Format/Plan.txt");
    tvtest::WriteFileBytes(sheet, "[FORMAT MIRELUNE 1.0]\n\n"
                                  "ID:1\nTEXPOINT:Ville.bmp\nTEXSURFACE:Ville.bmp,100\n"
                                  "GDEPOLICETOPO:Arial,-18,1,0,0\nPOLICETOPOADMIN:Arial\n[FIN]\n");
    CMapFormat format;
    ASSERT_TRUE(format.Load(sheet));

    CTextureStore store;
    // The resources fill the given store and create their fonts against the offscreen context.
    CGLStyleResources resources(store, &m_context);
    format.Prepare(resources);

    ASSERT_TRUE(store.IsCreated());
    EXPECT_EQ(store.GetFolder(), m_dir.str() + "/Format/Res/");
    EXPECT_EQ(store.GetCurrentFont(), 0);
    ASSERT_NE(store.GetTexture(0), nullptr);
    EXPECT_EQ(store.GetTexture(0)->GetFile(), "Arial12.bmp");

    const CLayerStyle& style = *format.GetStyle(0);
    EXPECT_EQ(style.pointTextureSlot, 1);
    EXPECT_EQ(style.surfaceTextureSlot, 1); // one slot per file name
    EXPECT_EQ(style.lineTextureSlot, -1);
    EXPECT_EQ(store.GetTexture(1)->GetWidth(), 4);
    EXPECT_EQ(store.GetUsedCount(), 2);

    auto* large = dynamic_cast<CGLStyleFont*>(style.fonts[kLargePlaceFont].get());
    auto* roadNumber = dynamic_cast<CGLStyleFont*>(style.fonts[kRoadNumberFont].get());
    ASSERT_NE(large, nullptr);
    ASSERT_NE(roadNumber, nullptr);
    EXPECT_TRUE(large->font.IsCreated());
    EXPECT_TRUE(roadNumber->font.IsCreated());
    EXPECT_EQ(style.fonts[kSmallPlaceFont], nullptr);
    // The 18-pixel bold face is taller than the default 12-pixel one.
    int w18 = 0, h18 = 0, w12 = 0, h12 = 0;
    // Extents are measured on the same text, so a wider result shows the height and bold from the
    // sheet reached the font that was created.
    large->font.GetTextExtent("Paris", w18, h18);
    roadNumber->font.GetTextExtent("Paris", w12, h12);
    EXPECT_GT(w18, w12);
}
