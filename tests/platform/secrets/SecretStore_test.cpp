// Without a Secret Service on the session bus a secret is simply absent and
// nothing is kept anywhere else.
#include "platform/secrets/SecretStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TestSupport.h"

namespace {

TEST(SecretStore, NoSecretServiceMeansNoSecretAndNothingWritten)
{
    tvtest::TempDir home;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home.file("no-bus")).c_str(), 1);
    ::setenv("HOME", home.str().c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    std::string secret = "unchanged";
    EXPECT_FALSE(SystemSecretStore().Store("smtp:mail.example.fr", "dupont", "s3cret"));
    EXPECT_FALSE(SystemSecretStore().Lookup("smtp:mail.example.fr", "dupont", secret));
    EXPECT_EQ(secret, "unchanged");
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "a secret went to disk";
}

} // namespace
