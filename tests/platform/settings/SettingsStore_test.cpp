/*
 * Checks the in-memory settings store. Key paths and value names match without regard to ASCII
 * case, and the first spelling written is the one kept. Each root is its own tree, empty path
 * parts are skipped, and a root set read-only refuses writes. The tests reach the stored tree
 * through RootKey to check spellings, and a value that is not found reads as false.
 */
#include "platform/settings/SettingsStore.h"

#include <gtest/gtest.h>

using namespace tvsettings;

TEST(SettingsStore, KeyAndValueNamesIgnoreAsciiCaseAndKeepFirstSpelling)
{
    MemorySettingsStore store;
    ASSERT_TRUE(store.SetValue(Root::CurrentUser, "Software\\Dravelin", "DossierCarto", Value::String("a")));
    // The same key and value in other capitals: this replaces the value but, as the checks below
    // show, not the stored spelling.
    ASSERT_TRUE(store.SetValue(Root::CurrentUser, "SOFTWARE\\dravelin", "dossiercarto", Value::String("b")));

    EXPECT_EQ(store.GetValue(Root::CurrentUser, "software\\DRAVELIN", "DOSSIERCARTO"), Value::String("b"));
    // at() looks the child up by the first spelling, Software, so it throws if the later write had
    // renamed the key.
    const Key& software = store.RootKey(Root::CurrentUser).subkeys.at("Software");
    EXPECT_EQ(software.subkeys.size(), 1u);
    EXPECT_EQ(software.subkeys.begin()->first, "Dravelin");
    EXPECT_EQ(software.subkeys.begin()->second.values.begin()->first, "DossierCarto");
    // Only ASCII letters fold: accented capitals are other names.
    store.SetValue(Root::CurrentUser, "K", "\xC9t\xE9", Value::String("1"));
    EXPECT_FALSE(store.GetValue(Root::CurrentUser, "K", "\xE9t\xE9"));
}

TEST(SettingsStore, RootsAreSeparateAndPathsIgnoreEmptyParts)
{
    MemorySettingsStore store;
    // The doubled and trailing backslashes give empty parts, so this writes SOFTWARE\A and creates
    // both keys.
    store.SetValue(Root::LocalMachine, "SOFTWARE\\\\A\\", "V", Value::Number(7));
    EXPECT_TRUE(store.KeyExists(Root::LocalMachine, "SOFTWARE\\A"));
    EXPECT_EQ(store.GetValue(Root::LocalMachine, "\\SOFTWARE\\A", "V"), Value::Number(7));
    EXPECT_FALSE(store.KeyExists(Root::CurrentUser, "SOFTWARE"));
    // A deeper key that was never created is not found, so the value under it reads as false.
    EXPECT_FALSE(store.GetValue(Root::LocalMachine, "SOFTWARE\\A\\B", "V"));
    EXPECT_TRUE(store.KeyExists(Root::LocalMachine, "")); // the root itself
}

TEST(SettingsStore, ReadOnlyRootRefusesChanges)
{
    MemorySettingsStore store;
    // Only LocalMachine is locked; CurrentUser below still accepts the same write.
    store.SetReadOnly(Root::LocalMachine, true);
    EXPECT_FALSE(store.CreateKey(Root::LocalMachine, "SOFTWARE"));
    EXPECT_FALSE(store.SetValue(Root::LocalMachine, "SOFTWARE", "V", Value::String("x")));
    // The refused writes left no key behind either.
    EXPECT_FALSE(store.KeyExists(Root::LocalMachine, "SOFTWARE"));
    EXPECT_TRUE(store.SetValue(Root::CurrentUser, "Software", "V", Value::String("x")));
}
