// "francemap --register": the map folder becomes the product's DossierCarto
// when none is set or the one set does not exist (what a start without a map
// leaves behind), and a folder that exists stays the user's choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/settings/FileSettingsStore.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace tvsettings;

constexpr const char* kKey = "SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings";

TEST(FranceMapRegister, SetsTheMapFolderUnlessAFolderThatExistsIsSet)
{
    tvtest::TempDir dir;
    const std::string built = dir.file("demo-map");
    const std::string chosen = dir.file("ma-carte");
    std::filesystem::create_directories(built);
    std::filesystem::create_directories(chosen);
    const struct {
        const char* name;
        const char* stored; // null: no value
        std::string expected;
    } cases[] = {
        {"no value", nullptr, built},
        {"empty value", "", built},
        {"a default folder that does not exist", "/nulle/part/Mirelune", built},
        {"a folder the user chose", nullptr, chosen},
    };
    for (const auto& c : cases) {
        const std::string settings = dir.file(std::string("reglages-") + c.name);
        std::filesystem::create_directories(settings);
        setenv("TV_SETTINGS_DIR", settings.c_str(), 1);
        {
            auto store = FileSettingsStore::OpenForProduct("Trevolunde");
            if (c.stored)
                ASSERT_TRUE(store->SetValue(Root::LocalMachine, kKey, "DossierCarto", Value::String(c.stored)));
            else if (c.expected == chosen)
                ASSERT_TRUE(store->SetValue(Root::LocalMachine, kKey, "DossierCarto", Value::String(chosen)));
        }
        const std::string command = std::string("'") + FRANCEMAP_EXE + "' --register Trevolunde '" + built +
                                    "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
        auto store = FileSettingsStore::OpenForProduct("Trevolunde");
        const auto value = store->GetValue(Root::LocalMachine, kKey, "DossierCarto");
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(value->text, c.expected) << c.name;
    }
    unsetenv("TV_SETTINGS_DIR");
}

} // namespace
