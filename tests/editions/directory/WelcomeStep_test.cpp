// Whether the directory edition's welcome dialog shows, from IniFlag under
// the edition's own user key, and where the demonstration base lies.
#include <gtest/gtest.h>

#include "editions/EditionSettings.h"
#include "editions/directory/WelcomeStep.h"
#include "mapengine/foundation/RegistrySettings.h"

namespace {

// Key under the current user that holds this edition's IniFlag value.
constexpr const char* kMirelune = "Software\\Dravelin\\QOZ-PLORANDIS\\Mirelune";

TEST(WelcomeStep, IniFlagDecides)
{
    struct Case {
        const char* flag; // null: absent
        bool shown;
    } cases[] = {
        {nullptr, true}, {"1", true}, {"0", false}, {"abc", false}, {"00", false},
        {"2", true},     {"-1", true}, {"0x1", false}, {"", false},  {" 3", true},
    };
    // The table fits a decimal reading where absent or nonzero shows the dialog. "0x1" stops at
    // "x" and reads 0, " 3" reads 3, and "abc" and "" read 0.
    for (const Case& c : cases) {
        // A fresh store per case keeps one case's value out of the next.
        auto store = std::make_shared<tvsettings::MemorySettingsStore>();
        if (c.flag)
            store->SetValue(tvsettings::Root::CurrentUser, kMirelune, "IniFlag", tvsettings::Value::String(c.flag));
        CRegistrySettings settings(store);
        CWelcomeStep step(settings, kDirectoryEdition);
        EXPECT_EQ(step.ShouldShow(), c.shown) << (c.flag ? c.flag : "(absent)");
    }
}

TEST(WelcomeStep, MissingFlagIsCreatedAndDontShowAgainWritesZero)
{
    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    CRegistrySettings settings(store);
    CWelcomeStep step(settings, kDirectoryEdition);
    // With no flag, ShouldShow also writes "1", which the reader below sees.
    EXPECT_TRUE(step.ShouldShow());
    CRegistrySettings reader(store);
    // The reader opens the parent key and names "Mirelune" as the section, so it reaches the
    // step's value.
    reader.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\QOZ-PLORANDIS");
    EXPECT_EQ(reader.GetString("Mirelune", "IniFlag", "absent"), "1");
    step.DontShowAgain();
    EXPECT_EQ(reader.GetString("Mirelune", "IniFlag", "absent"), "0");
    // A new step over the same settings reads the "0" back.
    EXPECT_FALSE(CWelcomeStep(settings, kDirectoryEdition).ShouldShow());
    // The first edition's settings are another tree.
    reader.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\Trevolunde");
    EXPECT_EQ(reader.GetString("Mirelune", "IniFlag", "absent"), "absent");
}

TEST(WelcomeStep, DemoBaseLiesInTheProgramFolder)
{
    // The program folder joined with a fixed relative path.
    EXPECT_EQ(CWelcomeStep::DemoBasePath("/opt/qoz"), "/opt/qoz/Exemples/Demo QVT/demo.qvt");
}

} // namespace
