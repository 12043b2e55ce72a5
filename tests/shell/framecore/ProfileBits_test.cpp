// Display profiles: rows read from a format's flags and applied back with
// the group and item states; the options page's rounded background.
#include "shell/framecore/ProfileBits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "mapengine/foundation/RegistrySettings.h"
#include "mapengine/style/MapFormat.h"
#include "platform/settings/SettingsStore.h"
#include "shell/framecore/LayerTable.h"
#include "shell/framecore/RoundedPanel.h"
#include "tests/support/TestSupport.h"

namespace {

// One style block of a format text: the layer id, its class, then its visible, contour and label
// flags, closed by [FIN].
std::string Style(int layer, int cls, int visible, int contour, int labels)
{
    return "ID:" + std::to_string(layer) + "\nTYPE:" + std::to_string(cls) + "\nVISIBLE:" + std::to_string(visible) +
           "\nVISIBLECONTOUR:" + std::to_string(contour) + "\nVISIBLETOPO:" + std::to_string(labels) + "\n[FIN]\n";
}

class ProfileBitsTest : public ::testing::Test {
protected:
    // The settings are read from a store kept in memory, made the default before any
    // CRegistrySettings is used, with its map folder set to the temporary folder.
    void SetUp() override
    {
        // A map folder with two style sheets, so that format ids 0 and 1 exist.
        auto store = std::make_shared<tvsettings::MemorySettingsStore>();
        CRegistrySettings::SetDefaultStore(store);
        std::filesystem::create_directories(dir.path() / "Format");
        // The two identical sheets exist only so that the settings count two formats; the last
        // test relies on format id 1 existing.
        tvtest::WriteFileBytes(dir.file("Format/a.txt"), "[FORMAT MIRELUNE 1.0]\n\nID:1\n[FIN]\n");
        tvtest::WriteFileBytes(dir.file("Format/b.txt"), "[FORMAT MIRELUNE 1.0]\n\nID:1\n[FIN]\n");
        CRegistrySettings reg;
        reg.SetKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Dravelin\\Trevolunde\\Mirelune");
        reg.SetString("Settings", "DossierCarto", dir.str().c_str());
        // Load reads the map folder just written, so it must come after SetString; the count of 2
        // shows it found Format/.
        settings.Load("Dravelin", "Trevolunde", "5.0");
        ASSERT_EQ(settings.GetFormatCount(), 2);
        // A format with the administrative outlines and names, rivers and the
        // scale bar off.
        std::string text = "[FORMAT MIRELUNE 1.0]\n<TITRE>\nPlan\n<ECHELLE>\n0\n\n";
        text += Style(31, 0, 1, 1, 1);
        text += Style(32, 0, 1, 0, 1);
        text += Style(33, 0, 1, 0, 1);
        text += Style(42, 2, 1, 0, 0);
        ASSERT_TRUE(format.LoadText("plan.txt", text));
    }
    uint8_t Visible(int layer, int cls = 0)
    {
        // Preset to 9, so a lookup that leaves v untouched is told apart from a stored 0 or 1.
        uint8_t v = 9;
        format.GetStyleVisible(layer, cls, v);
        return v;
    }
    uint8_t Labels(int layer, int cls = 0)
    {
        uint8_t v = 9;
        format.GetStyleLabels(layer, cls, v);
        return v;
    }
    // Stores the profile bytes as format 0's profile, which is what WriteLayerBits applies.
    void Store(const LayerProfile& p) { settings.SetFormatProfile(0, p.data(), static_cast<int>(p.size())); }

    tvtest::TempDir dir;
    CMapFormat format;
    CMapSettings settings;
};

TEST(LayerTable, RowsAsListed)
{
    // Each entry's row field equals its index; a leading blank in a name marks a sub-item, two
    // blanks a sub-item of that sub-item.
    for (int i = 0; i < kLayerRowCount; ++i)
        EXPECT_EQ(kLayerTable[i].row, i);
    EXPECT_STREQ(kLayerTable[0].name, "Statistique et Localisation");
    EXPECT_STREQ(kLayerTable[4].name, " Client ");
    EXPECT_STREQ(kLayerTable[23].name, " Nom capitale"); // a sub-item with one blank
    EXPECT_STREQ(kLayerTable[29].name, "  Nom ville de 50000 \xE0 100000 habitants");
    EXPECT_STREQ(kLayerTable[145].name, " Vie nocturne");
    EXPECT_EQ(kLayerTable[13].kind, 3);
    EXPECT_EQ(kLayerTable[14].kind, 2);
    EXPECT_EQ(kLayerTable[21].classIndex, -15);
}

TEST_F(ProfileBitsTest, ReadFromTheFormatAndStored)
{
    // Reading when nothing is stored stores the profile it built, byte for byte the one returned.
    EXPECT_EQ(settings.GetFormatProfile(0), nullptr);
    LayerProfile p = ReadLayerBits(settings, &format, 0);
    ASSERT_NE(settings.GetFormatProfile(0), nullptr);
    EXPECT_EQ(std::memcmp(settings.GetFormatProfile(0), p.data(), p.size()), 0);
    EXPECT_TRUE(ProfileBit(p.data(), 0));   // a group of layer -3
    EXPECT_FALSE(ProfileBit(p.data(), 10)); // <ECHELLE> 0
    EXPECT_FALSE(ProfileBit(p.data(), 11)); // <CARROYAGE> default 0
    EXPECT_TRUE(ProfileBit(p.data(), 4));   // <CLIENT> default 1
    EXPECT_TRUE(ProfileBit(p.data(), 13));  // country contour
    EXPECT_TRUE(ProfileBit(p.data(), 16));  // region names
    EXPECT_TRUE(ProfileBit(p.data(), 43));  // rivers shown
    EXPECT_FALSE(ProfileBit(p.data(), 44)); // river names off
    EXPECT_FALSE(ProfileBit(p.data(), 51)); // no style for main roads
    // Without a format nothing can be read, so the profile is empty.
    EXPECT_EQ(ReadLayerBits(settings, nullptr, 0), LayerProfile{});
}

TEST_F(ProfileBitsTest, WithoutAStoredProfileNothingIsApplied)
{
    // With no stored profile the call only stores one read from the format and changes no style:
    // layer 32 stays visible and the scale bar stays off.
    WriteLayerBits(settings, &format, 0);
    EXPECT_NE(settings.GetFormatProfile(0), nullptr);
    EXPECT_EQ(Visible(32), 1);
    EXPECT_EQ(format.showScaleBar, 0);
}

TEST_F(ProfileBitsTest, AGroupHidesItsRowsAndKeepsTheirBits)
{
    LayerProfile p = ReadLayerBits(settings, &format, 0);
    // Turning the group off hides labels on all three layers 31 to 33, hides layer 32, and leaves
    // layer 31 visible because its row is a contour row.
    SetProfileBit(p.data(), 12, false); // "Zones Administratives"
    Store(p);
    WriteLayerBits(settings, &format, 0);
    EXPECT_EQ(Visible(32), 0);
    EXPECT_EQ(Labels(32), 0);
    EXPECT_EQ(Labels(31), 0);
    EXPECT_EQ(Visible(31), 1); // a contour row leaves the style visible
    EXPECT_TRUE(ProfileBit(settings.GetFormatProfile(0), 15)); // the rows keep their own marks

    // Because row 15 kept its own bit, turning the group back on restores the shown layers and
    // their labels.
    SetProfileBit(p.data(), 12, true);
    Store(p);
    WriteLayerBits(settings, &format, 0);
    EXPECT_EQ(Visible(32), 1);
    EXPECT_EQ(Labels(32), 1);
    EXPECT_EQ(Labels(33), 1);
}

TEST_F(ProfileBitsTest, AnItemHidesItsSubItems)
{
    LayerProfile p = ReadLayerBits(settings, &format, 0);
    // Row 15 turns off only layer 32 and, through it, its labels; layer 33 belongs to another item
    // and keeps both flags.
    SetProfileBit(p.data(), 15, false); // "Contour région"
    Store(p);
    WriteLayerBits(settings, &format, 0);
    EXPECT_EQ(Visible(32), 0);
    EXPECT_EQ(Labels(32), 0); // through the item state
    EXPECT_EQ(Visible(33), 1);
    EXPECT_EQ(Labels(33), 1);
}

TEST_F(ProfileBitsTest, HeaderSwitchesFollowTheirRows)
{
    LayerProfile p = ReadLayerBits(settings, &format, 0);
    // Header rows set the format's own switches; row 5 is on, yet its names stay hidden because
    // row 4 above it is off.
    SetProfileBit(p.data(), 10, true); // "Echelle"
    SetProfileBit(p.data(), 4, false); // "Client" hides "Nom client" too
    SetProfileBit(p.data(), 5, true);
    Store(p);
    WriteLayerBits(settings, &format, 0);
    EXPECT_EQ(format.showScaleBar, 1);
    EXPECT_EQ(format.showClients, 0);
    EXPECT_EQ(format.showClientNames, 0);
    // The checks shown for format 0 are exactly the stored profile, unchanged by being applied.
    EXPECT_EQ(ProfileForChecks(settings, &format, 0), p);
    // Another format id keeps its own profile.
    EXPECT_EQ(settings.GetFormatProfile(1), nullptr);
}

} // namespace

namespace {

TEST(RoundedPanel, CornersAreCutAndTheBorderRunsBetweenThem)
{
    // The pixmap starts black, so a corner reading as the background colour shows that the painter
    // filled it and did not leave it untouched.
    tvc::Pixmap p(20, 12, tvc::kBlack);
    const RoundedPanelColours c;
    PaintRoundedPanel(p, c);
    // Corner pixels are background; the border runs diagonally at (1,1) and (2,2) and along each
    // edge at mid-width and mid-height; pixels inside, such as (3,3) and (10,2), are panel.
    const struct {
        int x, y;
        tvc::Rgb colour;
    } cases[] = {
        {0, 0, c.background}, {19, 11, c.background}, {0, 11, c.background}, {19, 0, c.background},
        {1, 1, c.border},     {2, 2, c.border},       {18, 10, c.border},    {17, 9, c.border},
        {3, 3, c.panel},      {16, 8, c.panel},       {10, 0, c.border},     {10, 1, c.border},
        {10, 2, c.panel},     {0, 6, c.border},       {19, 6, c.border},     {10, 11, c.border},
    };
    for (const auto& k : cases)
        EXPECT_EQ(p.Get(k.x, k.y), k.colour) << k.x << "," << k.y;
}

} // namespace
