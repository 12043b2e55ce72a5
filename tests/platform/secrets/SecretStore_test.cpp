// Without a Secret Service on the session bus a secret is simply absent and
// nothing is kept anywhere else.
#include "platform/secrets/SecretStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TestSupport.h"

namespace {

// With no Secret Service on the session bus, both Store and Lookup fail. No file fallback may
// appear in the temporary home either.
TEST(SecretStore, NoSecretServiceMeansNoSecretAndNothingWritten)
{
    // TV_KEYRING_SESSION marks a run inside a session that has a keyring. There a real service
    // would answer, so this test steps aside.
    if (std::getenv("TV_KEYRING_SESSION"))
        GTEST_SKIP() << "a Secret Service runs in this session";
    // The bus address points at a socket that does not exist, so any connection fails. HOME and
    // both XDG folders point into the same empty folder, so a fallback file would show up there.
    tvtest::TempDir home;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home.file("no-bus")).c_str(), 1);
    ::setenv("HOME", home.str().c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    // Seeded with a non-empty value so the check below can show that a failed Lookup leaves its
    // output as it was.
    std::string secret = "unchanged";
    EXPECT_FALSE(SystemSecretStore().Store("smtp:mail.example.fr", "dupont", "s3cret"));
    EXPECT_FALSE(SystemSecretStore().Lookup("smtp:mail.example.fr", "dupont", secret));
    EXPECT_EQ(secret, "unchanged");
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "a secret went to disk";
}

// Run by SecretStore.KeyringSession inside a private session with a keyring.
TEST(SecretStoreKeyring, AStoredPasswordIsFoundByItsServiceAndAccount)
{
    if (!std::getenv("TV_KEYRING_SESSION"))
        GTEST_SKIP() << "runs inside with_keyring.sh";
    ISecretStore& store = SystemSecretStore();
    // The password ends in a two-byte UTF-8 sequence, so non-ASCII bytes must come back intact.
    ASSERT_TRUE(store.Store("smtp:mail.example.fr", "dupont", "s3cret \xC3\xA9"));
    // A second account under the same service, so the Lookup below must pick by account as well as
    // service.
    ASSERT_TRUE(store.Store("smtp:mail.example.fr", "martin", "autre"));
    std::string secret;
    ASSERT_TRUE(store.Lookup("smtp:mail.example.fr", "dupont", secret));
    EXPECT_EQ(secret, "s3cret \xC3\xA9");
    EXPECT_FALSE(store.Lookup("smtp:autre.example.fr", "dupont", secret));
    // Storing again for the same service and account replaces the old password rather than adding
    // a second one.
    ASSERT_TRUE(store.Store("smtp:mail.example.fr", "dupont", "nouveau"));
    ASSERT_TRUE(store.Lookup("smtp:mail.example.fr", "dupont", secret));
    EXPECT_EQ(secret, "nouveau") << "a new password replaces the old one";
}

} // namespace
