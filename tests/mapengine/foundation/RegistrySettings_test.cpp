/*
 * Checks CRegistrySettings, which reads and writes string values under the root and base key
 * chosen by SetKey, against a MemorySettingsStore the fixture injects or a process-wide store. A
 * section is joined to the base key with a backslash, so kSection under "Software" is stored at
 * kPath. A read that misses writes its default back, and writes to a read-only root are dropped
 * without error. SetKey has to run before any Get or Set call, which the fixture does in SetUp.
 */
#include "mapengine/foundation/RegistrySettings.h"
#include "platform/settings/FileSettingsStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using tvsettings::Value;

namespace {

constexpr const char* kSection = "Dravelin\\Trevolunde\\Settings";
constexpr const char* kPath = "Software\\Dravelin\\Trevolunde\\Settings";

class RegistrySettingsTest : public ::testing::Test {
protected:
    // The fixture keeps its own handle to the store so that tests can preload values and inspect
    // what reg wrote.
    std::shared_ptr<tvsettings::MemorySettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();
    CRegistrySettings reg{store};
    // SetUp runs before every test, so each test starts on the user root with base key "Software"
    // and an empty store.
    void SetUp() override { reg.SetKey(HKEY_CURRENT_USER, "Software"); }
};

} // namespace

TEST_F(RegistrySettingsTest, MissingValueReadsAsDefaultAndIsStoredWithIt)
{
    // Key missing, then key present but value missing.
    EXPECT_EQ(reg.GetString(kSection, "Extension", "*.egc;"), "*.egc;");
    // The miss path stored the default, which also created the key at kPath.
    EXPECT_EQ(store->GetValue(HKEY_CURRENT_USER, kPath, "Extension"), Value::String("*.egc;"));
    // A null default reads back as an empty string and is stored as an empty string value.
    EXPECT_EQ(reg.GetString(kSection, "Autre", nullptr), "");
    EXPECT_EQ(store->GetValue(HKEY_CURRENT_USER, kPath, "Autre"), Value::String(""));
    // Once stored, the stored text wins over another default.
    EXPECT_EQ(reg.GetString(kSection, "Extension", "x"), "*.egc;");
}

TEST_F(RegistrySettingsTest, SetStringCreatesTheKeyAndSectionlessCallsUseTheBaseKey)
{
    reg.SetString(kSection, "DossierCarto", "/data/Cartes");
    // Value names match regardless of case: "dossiercarto" finds the value written as
    // "DossierCarto".
    EXPECT_EQ(reg.GetString(kSection, "dossiercarto", ""), "/data/Cartes");
    // A null section and an empty section both address the base key itself, with no section
    // appended.
    reg.SetString(nullptr, "Top", "1");
    reg.SetString("", "Top2", "2");
    EXPECT_EQ(store->GetValue(HKEY_CURRENT_USER, "Software", "Top"), Value::String("1"));
    EXPECT_EQ(reg.GetString(nullptr, "Top2", "x"), "2");
    // Writes go only under the root given to SetKey, so the machine root gets no key.
    EXPECT_FALSE(store->KeyExists(HKEY_LOCAL_MACHINE, "Software"));
}

TEST_F(RegistrySettingsTest, ReadLimitAndOtherTypes)
{
    struct Case {
        Value stored;
        std::string expected;
    };
    // 511 characters come back as stored, while 512 fall back to "def", so the read limit lies
    // between the two.
    const std::string s511(511, 'a'), s512(512, 'b');
    const Case cases[] = {
        {Value::String(s511), s511},
        {Value::String(s512), "def"},
        {Value::Number(12), "def"},
        {Value::String("\xC9vry\nligne 2"), "\xC9vry\nligne 2"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same value "V" directly in the store, bypassing reg.
        store->SetValue(HKEY_CURRENT_USER, kPath, "V", c.stored);
        EXPECT_EQ(reg.GetString(kSection, "V", "def"), c.expected);
        // A value that reads as the default is left as it is.
        EXPECT_EQ(store->GetValue(HKEY_CURRENT_USER, kPath, "V"), c.stored);
    }
}

TEST_F(RegistrySettingsTest, DefaultIsReturnedWhenTheRootCannotBeWritten)
{
    // The root is made read-only before reg is switched to it, so the default write-back inside
    // GetString fails.
    store->SetReadOnly(HKEY_LOCAL_MACHINE, true);
    reg.SetKey(HKEY_LOCAL_MACHINE, "SOFTWARE");
    // The failed write-back is not reported: the caller still receives the default.
    EXPECT_EQ(reg.GetString(kSection, "CheminExe", "/opt/x"), "/opt/x");
    reg.SetString(kSection, "CheminExe", "/y"); // silently dropped
    // Neither the default write-back nor SetString left a key behind.
    EXPECT_FALSE(store->KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE"));
}

TEST(RegistrySettingsDefaultStore, TestsCanSwapTheProcessStoreAndTheProductFilesPersist)
{
    tvtest::TempDir dir;
    // The variable points the file store at the temporary directory; it is set before
    // OpenDefaultStore so that the files land where the test reads them.
    setenv("TV_SETTINGS_DIR", dir.str().c_str(), 1);
    CRegistrySettings::OpenDefaultStore("Trevolunde");
    {
        // A default-constructed CRegistrySettings uses the process store opened above; the block
        // ends its life before the files are read back.
        CRegistrySettings reg;
        reg.SetKey(HKEY_LOCAL_MACHINE, "SOFTWARE");
        reg.SetString("Dravelin\\Trevolunde", "Version", "5.0");
    }
    // A separate FileSettingsStore over the same directory shows the value reached the files.
    tvsettings::FileSettingsStore reread(dir.path());
    EXPECT_EQ(reread.GetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Dravelin\\Trevolunde", "Version"), Value::String("5.0"));

    auto memory = std::make_shared<tvsettings::MemorySettingsStore>();
    // SetDefaultStore replaces the process store, so later default-constructed objects write to
    // memory instead of files.
    CRegistrySettings::SetDefaultStore(memory);
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, "Software");
    reg.SetString("A", "B", "C");
    EXPECT_EQ(memory->GetValue(HKEY_CURRENT_USER, "Software\\A", "B"), Value::String("C"));
    // No user-root file appears, since the user-root write went to the memory store.
    EXPECT_FALSE(std::filesystem::exists(dir.file("user.reg")));
}
