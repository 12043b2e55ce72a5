/*
 * Checks CAppServices against in-memory settings stores: the members' defaults, how stored strings
 * become render flags, a pixel count and the DebugGL flag, where the company name is read and
 * created, and how the program folder comes from the executable path. Each test builds its own
 * MemorySettingsStore and passes it to the read calls. Those calls fill the members and write back
 * any value that is missing. The product name given to each read chooses the key path that is
 * searched.
 */
#include "shell/appcore/AppServices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tvsettings::Root;

// Per-user key that holds the render values for the product "Trevolunde". The product name is one
// level of this path.
const char* const kMirelune = "Software\\Dravelin\\Trevolunde\\Mirelune";

std::string StoredText(const tvsettings::SettingsStore& store, Root root, const char* key, const char* name)
{
    auto value = store.GetValue(root, key, name);
    return value && value->type == tvsettings::ValueType::String ? value->text : "<none>";
}

} // namespace

TEST(AppServices, DefaultsBeforeStartUp)
{
    CAppServices app;
    EXPECT_FALSE(app.busy);
    EXPECT_EQ(app.colourBits, 32);
    EXPECT_EQ(app.depthBits, 32);
    EXPECT_EQ(app.stencilBits, 8);
    EXPECT_TRUE(app.trianglesOnly);
    EXPECT_TRUE(app.autoDoubleBuffer);
    EXPECT_FALSE(app.videoMemoryLimit);
    EXPECT_EQ(app.maxPixelCount, 307200);
    EXPECT_FALSE(app.debugGL);
    EXPECT_EQ(app.companyName, "");
    EXPECT_EQ(app.programFolder, "");
}

TEST(AppServices, MissingRenderSettingsAreCreatedWithTheCurrentValues)
{
    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    CAppServices app;
    app.autoDoubleBuffer = false; // a flag's default is the member's current value
    // The store is empty, so every value is missing. Each is created from the member's present
    // state, and reading it back leaves the member unchanged.
    app.ReadRenderSettings("Trevolunde", store);
    app.ReadDebugGL("Trevolunde", store);
    EXPECT_EQ(StoredText(*store, Root::CurrentUser, kMirelune, "DessinTriangle"), "1");
    EXPECT_EQ(StoredText(*store, Root::CurrentUser, kMirelune, "DblBufferAuto"), "0");
    // IndexResMax is created as "0". That is the table index whose pixel count, 640 × 480 =
    // 307200, is the member's default.
    EXPECT_EQ(StoredText(*store, Root::CurrentUser, kMirelune, "MemVideoMax"), "0");
    EXPECT_EQ(StoredText(*store, Root::CurrentUser, kMirelune, "IndexResMax"), "0");
    EXPECT_EQ(StoredText(*store, Root::CurrentUser, "Software\\Dravelin\\Trevolunde\\Settings", "DebugGL"), "0");
    EXPECT_TRUE(app.trianglesOnly);
    EXPECT_FALSE(app.autoDoubleBuffer);
    EXPECT_FALSE(app.videoMemoryLimit);
    EXPECT_EQ(app.maxPixelCount, 307200);
    EXPECT_FALSE(app.debugGL);
}

TEST(AppServices, StoredRenderSettingsAreRead)
{
    // Each row gives four stored strings and the values expected after reading. In the second row,
    // "5" still counts as set, "-1" turns the memory limit on, index "1" gives 800 × 600 = 480000
    // and " 7" turns DebugGL on. Non-numeric, empty and out-of-table inputs give false or 307200.
    struct Case {
        const char* triangle;
        const char* memVideo;
        const char* index;
        const char* debug;
        bool trianglesOnly, videoMemoryLimit;
        int pixels;
        bool debugGL;
    } cases[] = {
        {"0", "1", "2", "1", false, true, 1310720, true},
        {"5", "-1", "1", " 7", true, true, 480000, true},
        {"oui", "0", "3", "0", false, false, 1920000, false},
        {"1", "0", "7", "x", true, false, 307200, false},
        {"1", "0", "-1", "", true, false, 307200, false},
        {"1", "0", "texte", "0", true, false, 307200, false},
    };
    for (const Case& c : cases) {
        auto store = std::make_shared<tvsettings::MemorySettingsStore>();
        store->SetValue(Root::CurrentUser, kMirelune, "DessinTriangle", tvsettings::Value::String(c.triangle));
        store->SetValue(Root::CurrentUser, kMirelune, "MemVideoMax", tvsettings::Value::String(c.memVideo));
        store->SetValue(Root::CurrentUser, kMirelune, "IndexResMax", tvsettings::Value::String(c.index));
        store->SetValue(Root::CurrentUser, "Software\\Dravelin\\Trevolunde\\Settings", "DebugGL",
                        tvsettings::Value::String(c.debug));
        CAppServices app;
        app.ReadRenderSettings("Trevolunde", store);
        app.ReadDebugGL("Trevolunde", store);
        EXPECT_EQ(app.trianglesOnly, c.trianglesOnly) << c.triangle;
        EXPECT_EQ(app.videoMemoryLimit, c.videoMemoryLimit) << c.memVideo;
        EXPECT_EQ(app.maxPixelCount, c.pixels) << c.index;
        EXPECT_EQ(app.debugGL, c.debugGL) << c.debug;
        EXPECT_TRUE(app.autoDoubleBuffer);
    }
}

TEST(AppServices, SettingsFollowTheProductKey)
{
    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    // Only the other product's key holds a value. Reading under "Trevolunde" keeps 307200, while
    // "QOZ-PLORANDIS" finds index 2 and gives 1280 × 1024 = 1310720.
    store->SetValue(Root::CurrentUser, "Software\\Dravelin\\QOZ-PLORANDIS\\Mirelune", "IndexResMax",
                    tvsettings::Value::String("2"));
    CAppServices app;
    app.ReadRenderSettings("Trevolunde", store);
    EXPECT_EQ(app.maxPixelCount, 307200);
    app.ReadRenderSettings("QOZ-PLORANDIS", store);
    EXPECT_EQ(app.maxPixelCount, 1310720);
}

TEST(AppServices, CompanyNameIsAMachineSetting)
{
    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    CAppServices app;
    app.ReadCompanyName("Trevolunde", store);
    EXPECT_EQ(app.companyName, "");
    // Created empty so that an administrator finds where to put it.
    EXPECT_EQ(StoredText(*store, Root::LocalMachine, "SOFTWARE\\Dravelin\\Trevolunde\\Settings", "NomSociete"), "");

    store->SetValue(Root::LocalMachine, "SOFTWARE\\Dravelin\\Trevolunde\\Settings", "NomSociete",
                    tvsettings::Value::String("Soci\xE9t\xE9 Dupr\xE9"));
    app.ReadCompanyName("Trevolunde", store);
    EXPECT_EQ(app.companyName, "Soci\xE9t\xE9 Dupr\xE9");

    // A user without rights on the machine settings still starts.
    auto locked = std::make_shared<tvsettings::MemorySettingsStore>();
    // The locked store is empty and refuses writes to LocalMachine. The call still returns, and
    // companyName goes back to empty even though the previous read had set it.
    locked->SetReadOnly(Root::LocalMachine, true);
    app.ReadCompanyName("Trevolunde", locked);
    EXPECT_EQ(app.companyName, "");
}

TEST(AppServices, ProgramFolder)
{
    EXPECT_EQ(ProgramFolderOf("/opt/trevolunde/bin/trevolunde"), "/opt/trevolunde/bin");
    EXPECT_EQ(ProgramFolderOf("C:\\Programmes\\Trevolunde\\Trevolunde.exe"), "C:\\Programmes\\Trevolunde");
    EXPECT_EQ(ProgramFolderOf("/trevolunde"), "/");
    EXPECT_EQ(ProgramFolderOf("trevolunde"), "");

    CAppServices app;
    // Uses the real path of the running test executable. The resulting folder must have no
    // trailing slash and must contain this test program.
    app.SetProgramFolderFromExecutable(CurrentExecutablePath());
    ASSERT_FALSE(app.programFolder.empty());
    EXPECT_NE(app.programFolder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(app.programFolder + "/AppServices_test"));
}

TEST(AppServices, PixelCountTable)
{
    // Indices 0 to 3 pick the four sizes. Any other index, above or below that range, falls back
    // to 640 × 480.
    EXPECT_EQ(MaxPixelCountForIndex(0), 640 * 480);
    EXPECT_EQ(MaxPixelCountForIndex(1), 800 * 600);
    EXPECT_EQ(MaxPixelCountForIndex(2), 1280 * 1024);
    EXPECT_EQ(MaxPixelCountForIndex(3), 1600 * 1200);
    EXPECT_EQ(MaxPixelCountForIndex(4), 640 * 480);
    EXPECT_EQ(MaxPixelCountForIndex(-1), 640 * 480);
}
