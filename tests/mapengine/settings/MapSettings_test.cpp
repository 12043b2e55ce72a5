/*
 * Tests CMapSettings by loading it from a settings store installed with
 * CRegistrySettings::SetDefaultStore, next to a temporary map folder built on disk. Each test
 * writes machine and user values into the store and calls Load with a maker, product and edition.
 * It then checks the parsed fields, the sorted country and format listings, and the values that
 * Load or Save wrote back. The fixture's store is the state shared by every helper, and it must be
 * the default store before Load runs.
 */
#include "mapengine/settings/MapSettings.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "platform/settings/FileSettingsStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using tvsettings::Value;

namespace {

constexpr const char* kMaker = "Dravelin";
constexpr const char* kProduct = "Trevolunde";
constexpr const char* kMachineKey = "SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings";
constexpr const char* kVersionKey = "Software\\Dravelin\\Trevolunde";
constexpr const char* kMapKey = "Software\\Dravelin\\Trevolunde\\Mirelune";
constexpr const char* kProfileKey = "Software\\Dravelin\\Trevolunde\\Mirelune\\Profil";

// Builds uppercase hex text for consecutive byte values starting at first, wrapping past 0xFF, and
// cuts it to digits characters. The default of 240 digits encodes 120 bytes, the profile size
// these tests use. Example: Hex(0xFE, 6) gives FEFF00.
std::string Hex(uint8_t first, size_t digits = 240)
{
    std::string text;
    for (size_t i = 0; text.size() < digits; ++i) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02X", static_cast<uint8_t>(first + i));
        text += buf;
    }
    return text.substr(0, digits);
}

// A map folder with three countries and three style sheets, made in an
// order other than the sorted one, plus entries the listing must skip.
class MapSettingsTest : public ::testing::Test {
protected:
    tvtest::TempDir dir;
    // A fresh memory store for each fixture; SetUp makes it the default store, so each Load and
    // Save goes through it unless a test installs another.
    std::shared_ptr<tvsettings::MemorySettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();
    CMapSettings settings;

    // May run a second time inside a test after store is replaced, so every step must accept a
    // tree that already exists.
    void SetUp() override
    {
        CRegistrySettings::SetDefaultStore(store);
        for (const char* country : {"FRA", "AND", "BEL"})
            fs::create_directories(dir.path() / "Pays" / country);
        // A plain file among the country folders, and below a Res folder among the format files;
        // the listings must skip both.
        tvtest::WriteFileBytes(dir.file("Pays/notes.txt"), "x");
        fs::create_directories(dir.path() / "Format" / "Res");
        for (const char* format : {"Routier.fmt", "Admin.fmt", "Relief.fmt"})
            tvtest::WriteFileBytes(dir.file("Format/" + std::string(format)), "x");
        SetMachine("DossierCarto", dir.str());
    }
    void SetMachine(const char* name, const std::string& text)
    {
        store->SetValue(HKEY_LOCAL_MACHINE, kMachineKey, name, Value::String(text));
    }
    void SetUser(const char* key, const std::string& name, const std::string& text)
    {
        store->SetValue(HKEY_CURRENT_USER, key, name, Value::String(text));
    }
    std::string User(const char* key, const std::string& name)
    {
        auto v = store->GetValue(HKEY_CURRENT_USER, key, name);
        // <missing> tells an absent value apart from one stored as empty text.
        return v ? v->text : "<missing>";
    }
    void Load(const char* version = "5.0") { settings.Load(kMaker, kProduct, version); }
};

} // namespace

TEST_F(MapSettingsTest, MapFolderCountriesAndFormatsAreListedAndSorted)
{
    Load();
    // Listed paths use forward slashes, and the map folder ends with exactly one.
    const std::string base = dir.str() + "/";
    EXPECT_EQ(settings.GetMapFolder(), base);
    // Countries come back as AND, BEL, FRA even though SetUp created FRA first, and notes.txt is
    // not counted.
    ASSERT_EQ(settings.GetCountryCount(), 3);
    EXPECT_STREQ(settings.GetCountryFolder(0), (base + "Pays/AND/").c_str());
    EXPECT_STREQ(settings.GetCountryFolder(1), (base + "Pays/BEL/").c_str());
    EXPECT_STREQ(settings.GetCountryFolder(2), (base + "Pays/FRA/").c_str());
    // Indexes past either end give null rather than failing.
    EXPECT_EQ(settings.GetCountryFolder(3), nullptr);
    EXPECT_EQ(settings.GetCountryFolder(-1), nullptr);
    ASSERT_EQ(settings.GetFormatCount(), 3);
    // Format files sort the same way, so index 1 is Relief.fmt, and the Res folder is not counted
    // as a format.
    EXPECT_STREQ(settings.GetFormatFile(0), (base + "Format/Admin.fmt").c_str());
    EXPECT_STREQ(settings.GetFormatFile(2), (base + "Format/Routier.fmt").c_str());
    EXPECT_EQ(settings.GetFormatFile(3), nullptr);
    // First run: the default flags, no position, the first format, no profiles, all created.
    EXPECT_TRUE(settings.IsCountryShown(0) && settings.IsCountryCurrent(0));
    EXPECT_TRUE(settings.IsCountryShown(2) && !settings.IsCountryCurrent(2));
    EXPECT_TRUE(settings.m_positionNotStored);
    EXPECT_EQ(settings.m_currentFormat, 0);
    EXPECT_EQ(settings.GetFormatProfile(0), nullptr);
    // Load writes the defaults back: EtatPays holds only the first country's shown,current pair,
    // and D2 is created as empty text.
    EXPECT_EQ(User(kMapKey, "Format2D"), "0");
    EXPECT_EQ(User(kMapKey, "EtatPays"), "1,1");
    EXPECT_EQ(User(kProfileKey, "D2"), "");
}

TEST_F(MapSettingsTest, MapFolderSpellings)
{
    const std::string base = dir.str() + "/";
    // Each pair is the stored text and the folder Load should report: backslashes become slashes,
    // any run of trailing separators becomes one slash, and empty stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {dir.str(), base},
        {dir.str() + "\\", base},
        {dir.str() + "//", base},
        {"D:\\Cartes", "D:/Cartes/"},
        {"D:\\Cartes\\", "D:/Cartes/"},
        {"", ""},
    };
    // The empty case is last, so the counts checked after the loop come from a Load with no map
    // folder.
    for (const auto& [stored, expected] : cases) {
        SetMachine("DossierCarto", stored);
        Load();
        EXPECT_EQ(settings.GetMapFolder(), expected) << stored;
    }
    // A missing or empty map folder lists nothing.
    EXPECT_EQ(settings.GetCountryCount(), 0);
    EXPECT_EQ(settings.GetFormatCount(), 0);
}

TEST_F(MapSettingsTest, OlderSettingsVersionEmptiesTheFirstFiveProfiles)
{
    struct Case {
        const char* stored; // null: no value stored
        const char* edition;
        bool emptied;
    };
    // A stored version below the edition empties profiles 0 to 4 and D0 to D4, and so does text
    // that is not a version; an equal or newer version, or none at all, keeps them.
    const Case cases[] = {
        {"4.0", "5.0", true}, {"5.0", "5.0", false}, {"6.0", "5.0", false},
        {nullptr, "5.0", false}, {"abc", "5.0", true}, {"0.9", "1.0", true}, {"1.0", "1.0", false},
    };
    for (const Case& c : cases) {
        // A new store and a second SetUp give each case empty user settings, so the Version that
        // one case rewrites cannot leak into the next.
        store = std::make_shared<tvsettings::MemorySettingsStore>();
        SetUp();
        if (c.stored)
            SetUser(kVersionKey, "Version", c.stored);
        // Six full profiles in both forms, 0 to 5 and D0 to D5, so the test can see that index 5
        // survives the emptying.
        for (int i = 0; i < 6; ++i) {
            SetUser(kProfileKey, std::to_string(i), Hex(1));
            SetUser(kProfileKey, "D" + std::to_string(i), Hex(2));
        }
        Load(c.edition);
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // Version is rewritten to the edition whether or not anything was emptied.
        EXPECT_EQ(User(kVersionKey, "Version"), c.edition);
        EXPECT_EQ(User(kProfileKey, "4"), c.emptied ? "" : Hex(1));
        EXPECT_EQ(User(kProfileKey, "D0"), c.emptied ? "" : Hex(2));
        EXPECT_EQ(User(kProfileKey, "5"), Hex(1));
        EXPECT_EQ(User(kProfileKey, "D5"), Hex(2));
        // Only three formats here: their profiles are absent after emptying.
        EXPECT_EQ(settings.GetFormatProfile(0) == nullptr, c.emptied);
    }
}

TEST_F(MapSettingsTest, Position2D)
{
    struct Case {
        const char* text;
        int32_t mode;
        const char* datum;
        float scale, x, y;
        bool notStored;
    };
    // Text is mode,datum,scale,x,y. Empty text keeps the defaults 0, WGS84, 768, 2, 48 and leaves
    // the position not stored; any other text marks it stored, even when fields are missing or
    // unreadable. A datum is cut to 15 characters. A scale that is zero, unreadable or not finite
    // stays 768, and x and y that are not finite stay 2 and 48.
    const Case cases[] = {
        {"", 0, "WGS84", 768.0f, 2.0f, 48.0f, true},
        {"0,WGS84,768.0000,+2.000000,+48.000000", 0, "WGS84", 768.0f, 2.0f, 48.0f, false},
        {"1,NTF,1500.5000,+600000.250000,-2400000.500000", 1, "NTF", 1500.5f, 600000.25f, -2400000.5f, false},
        {"2", 2, "WGS84", 768.0f, 2.0f, 48.0f, false},
        {"3,ED50", 3, "WGS84", 768.0f, 2.0f, 48.0f, false},
        {"1,ABCDEFGHIJKLMNOPQRS,5,+1,+2", 1, "ABCDEFGHIJKLMNO", 5.0f, 1.0f, 2.0f, false},
        {"0,WGS84,abc,+1.5,+2.5", 0, "WGS84", 768.0f, 1.5f, 2.5f, false},
        {"0,WGS84,0,+1,+2", 0, "WGS84", 768.0f, 1.0f, 2.0f, false},
        {"0,WGS84,inf,nan,1e999", 0, "WGS84", 768.0f, 2.0f, 48.0f, false},
        {"0,WGS84,100", 0, "WGS84", 100.0f, 2.0f, 48.0f, false},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so kept defaults are compared with the constructor's
        // values and not with the previous case's.
        settings = CMapSettings();
        SetUser(kMapKey, "Position2D", c.text);
        Load();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settings.m_coordinateMode, c.mode);
        EXPECT_EQ(settings.m_datum, c.datum);
        EXPECT_FLOAT_EQ(settings.m_scale, c.scale);
        EXPECT_FLOAT_EQ(settings.m_x, c.x);
        EXPECT_FLOAT_EQ(settings.m_y, c.y);
        EXPECT_EQ(settings.m_positionNotStored, c.notStored);
    }
}

TEST_F(MapSettingsTest, EtatPaysAndFormat2D)
{
    struct Case {
        const char* text;
        int countries;
        std::vector<std::pair<bool, bool>> expected; // shown, current
    };
    // Pairs are shown,current per country, and any non-zero number reads as true. Countries
    // without a pair stay shown and not current, except country 0, which stays current. So "0"
    // hides country 0 but keeps it current, and "2,0,1,7," makes country 1 current.
    const Case cases[] = {
        {"1,0,0,1,", 2, {{true, false}, {false, true}}},
        {"1,0,0,1,", 3, {{true, false}, {false, true}, {true, false}}},
        {"1,1", 3, {{true, true}, {true, false}, {true, false}}},
        {"", 3, {{true, true}, {true, false}, {true, false}}},
        {"0", 2, {{false, true}, {true, false}}},
        {"2,0,1,7,", 2, {{true, false}, {true, true}}},
    };
    for (const Case& c : cases) {
        // Removing or recreating FRA switches between two and three countries without rerunning
        // SetUp; each call does nothing when the folder is already in that state.
        if (c.countries == 2)
            fs::remove_all(dir.path() / "Pays" / "FRA");
        else
            fs::create_directories(dir.path() / "Pays" / "FRA");
        SetUser(kMapKey, "EtatPays", c.text);
        Load();
        ASSERT_EQ(settings.GetCountryCount(), c.countries);
        for (int i = 0; i < c.countries; ++i) {
            EXPECT_EQ(settings.IsCountryShown(i), c.expected[i].first) << c.text << " #" << i;
            EXPECT_EQ(settings.IsCountryCurrent(i), c.expected[i].second) << c.text << " #" << i;
        }
        // Indexes outside the list read as shown and not current.
        EXPECT_TRUE(settings.IsCountryShown(c.countries));
        EXPECT_FALSE(settings.IsCountryCurrent(c.countries));
        EXPECT_TRUE(settings.IsCountryShown(-1));
    }
    // Format2D is read as a number with spaces around it allowed; unreadable text gives 0, and 12
    // is kept although only three formats exist.
    for (const auto& [text, index] : {std::pair<const char*, int>{"1", 1}, {"x", 0}, {" 12 ", 12}}) {
        SetUser(kMapKey, "Format2D", text);
        Load();
        EXPECT_EQ(settings.m_currentFormat, index) << text;
    }
}

TEST_F(MapSettingsTest, StoredProfilesAndTheirDamagedForms)
{
    // Profile text is hex pairs, one byte each, with digits of either case. Reading stops at the
    // first pair that is not hex, and bytes not read stay zero: 0102zz05 gives 01 02 and then
    // zeros, dropping the 05. A D prefix names the second profile of the same format.
    SetUser(kProfileKey, "0", Hex(0x10));
    SetUser(kProfileKey, "D0", Hex(0x80));
    SetUser(kProfileKey, "1", "0aFf");                  // short, lower case
    SetUser(kProfileKey, "2", "0102zz05" + Hex(0, 232)); // damaged after two bytes
    SetUser(kProfileKey, "D2", "");
    Load();
    const uint8_t* p0 = settings.GetFormatProfile(0);
    const uint8_t* q0 = settings.GetFormatProfile2(0);
    ASSERT_TRUE(p0 && q0);
    EXPECT_EQ(p0[0], 0x10);
    // The last byte is 0x10 + 119 = 0x87, so all 240 digits were read.
    EXPECT_EQ(p0[119], static_cast<uint8_t>(0x10 + 119));
    EXPECT_EQ(q0[0], 0x80);
    const uint8_t* p1 = settings.GetFormatProfile(1);
    ASSERT_TRUE(p1);
    EXPECT_EQ(p1[0], 0x0A);
    EXPECT_EQ(p1[1], 0xFF);
    EXPECT_EQ(p1[2], 0);
    const uint8_t* p2 = settings.GetFormatProfile(2);
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2[1], 0x02);
    EXPECT_EQ(p2[2], 0);
    EXPECT_EQ(p2[3], 0);
    EXPECT_EQ(settings.GetFormatProfile2(2)[0], 0); // empty second profile stays zero
    // There is no format 3, so the result is null.
    EXPECT_EQ(settings.GetFormatProfile(3), nullptr);
    EXPECT_EQ(settings.GetFormatProfile2(-1), nullptr);
}

TEST_F(MapSettingsTest, SetFormatProfileSetsTheSecondOnlyTheFirstTime)
{
    Load();
    // Nothing was stored before this first run, so both profiles of format 1 start absent.
    ASSERT_EQ(settings.GetFormatProfile(1), nullptr);
    ASSERT_EQ(settings.GetFormatProfile2(1), nullptr);
    uint8_t first[200];
    for (int i = 0; i < 200; ++i)
        first[i] = static_cast<uint8_t>(i + 1);
    settings.SetFormatProfile(1, first, 200); // only 120 bytes taken
    ASSERT_NE(settings.GetFormatProfile(1), nullptr);
    EXPECT_EQ(settings.GetFormatProfile(1)[119], 120);
    // The first call on an absent profile also fills the second profile with the same bytes.
    EXPECT_EQ(settings.GetFormatProfile2(1)[0], 1);
    const uint8_t second[3] = {9, 9, 9};
    settings.SetFormatProfile(1, second, 3);
    EXPECT_EQ(settings.GetFormatProfile(1)[2], 9);
    EXPECT_EQ(settings.GetFormatProfile(1)[3], 0); // the rest zero
    // Once the second profile exists, it keeps the bytes from the first call.
    EXPECT_EQ(settings.GetFormatProfile2(1)[0], 1);
    settings.SetFormatProfile(9, second, 3); // out of range: nothing
    // Null data with a length still creates profile 0, filled with zeros.
    settings.SetFormatProfile(0, nullptr, 5);
    ASSERT_NE(settings.GetFormatProfile(0), nullptr);
    EXPECT_EQ(settings.GetFormatProfile(0)[0], 0);
}

TEST_F(MapSettingsTest, SaveWritesTheTextFormsAndLoadReadsThemBackThroughFiles)
{
    tvtest::TempDir settingsDir;
    // A file store in its own folder, so Save writes real files that a separately built store can
    // read back. The map folder must be set in it too, since the fixture's memory store stops
    // being the default.
    auto files = std::make_shared<tvsettings::FileSettingsStore>(settingsDir.path());
    files->SetValue(HKEY_LOCAL_MACHINE, kMachineKey, "DossierCarto", Value::String(dir.str()));
    CRegistrySettings::SetDefaultStore(files);
    Load();
    settings.m_coordinateMode = 1;
    settings.m_datum = "NTF";
    settings.m_scale = 12.5f;
    settings.m_x = -0.25f;
    settings.m_y = 600000.0f;
    settings.m_currentFormat = 2;
    settings.SetCountryShown(1, false);
    settings.SetCountryCurrent(2, true);
    uint8_t bytes[120];
    for (int i = 0; i < 120; ++i)
        bytes[i] = static_cast<uint8_t>(0xF0 + i);
    settings.SetFormatProfile(2, bytes, 120);
    settings.Save(kMaker, kProduct);

    tvsettings::FileSettingsStore reread(settingsDir.path());
    auto text = [&](const char* key, const char* name) { return reread.GetValue(HKEY_CURRENT_USER, key, name)->text; };
    // Scale is written with four decimals, and x and y with a sign and six decimals.
    EXPECT_EQ(text(kMapKey, "Position2D"), "1,NTF,12.5000,-0.250000,+600000.000000");
    EXPECT_EQ(text(kMapKey, "Format2D"), "2");
    // One pair per country: country 1 was hidden, and making country 2 current left country 0
    // current as well.
    EXPECT_EQ(text(kMapKey, "EtatPays"), "1,1,0,0,1,1,");
    EXPECT_EQ(text(kProfileKey, "0"), std::string(240, '0')); // never stored: zero bytes
    // Both profiles of format 2 hold the bytes from F0 upward, wrapping to 00 after FF, because
    // the second took the data of the first SetFormatProfile call.
    EXPECT_EQ(text(kProfileKey, "2"), Hex(0xF0));
    EXPECT_EQ(text(kProfileKey, "D2"), Hex(0xF0));
    EXPECT_EQ(text(kVersionKey, "Version"), "5.0");

    // Another store over the same folder, so the second Load sees only what reached the files.
    CRegistrySettings::SetDefaultStore(std::make_shared<tvsettings::FileSettingsStore>(settingsDir.path()));
    CMapSettings again;
    again.Load(kMaker, kProduct, "5.0");
    EXPECT_EQ(again.m_coordinateMode, 1);
    EXPECT_EQ(again.m_datum, "NTF");
    EXPECT_FLOAT_EQ(again.m_scale, 12.5f);
    EXPECT_FLOAT_EQ(again.m_x, -0.25f);
    EXPECT_FLOAT_EQ(again.m_y, 600000.0f);
    EXPECT_FALSE(again.m_positionNotStored);
    EXPECT_EQ(again.m_currentFormat, 2);
    EXPECT_FALSE(again.IsCountryShown(1));
    EXPECT_TRUE(again.IsCountryCurrent(2));
    ASSERT_NE(again.GetFormatProfile(2), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(again.GetFormatProfile(2), again.GetFormatProfile(2) + 120),
              std::vector<uint8_t>(bytes, bytes + 120));
    ASSERT_NE(again.GetFormatProfile(0), nullptr); // saved zeros count as stored
}

TEST_F(MapSettingsTest, ClearEmptiesTheTables)
{
    Load();
    // Clear empties the country list, the format list and the profiles; index 0 is then out of
    // range and reads as shown.
    settings.Clear();
    EXPECT_EQ(settings.GetCountryCount(), 0);
    EXPECT_EQ(settings.GetFormatCount(), 0);
    EXPECT_EQ(settings.GetFormatProfile(0), nullptr);
    EXPECT_TRUE(settings.IsCountryShown(0));
}
