/*
 * Checks the first-frame probe. A line made by ProbeLine from a nanosecond count parses back to
 * that count. Any other text parses to -1. FramePresented ends the process with code 0 when the
 * variable kVariable is set, and returns when it is unset.
 */
#include "shell/viewcore/FirstFrameProbe.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

TEST(FirstFrameProbe, LineCarriesTheTimeBack)
{
    // Zero, an ordinary clock reading and INT64_MAX cover the whole non-negative range, and the
    // appended newline must not stop the parse.
    for (std::int64_t ns : {std::int64_t(0), std::int64_t(17938675709151), INT64_MAX})
        EXPECT_EQ(firstframe::ParseProbeLine(firstframe::ProbeLine(ns) + "\n"), ns) << ns;
}

TEST(FirstFrameProbe, OtherLinesAreRefused)
{
    // Each case would be misread by a lax parser. A bare prefix, another tool's output, a minus
    // sign, trailing letters, and twenty digits that overflow int64 all give -1.
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"empty", ""},
        {"prefix only", "first-frame "},
        {"other output", "Gtk-Message: 12"},
        {"sign", "first-frame -12"},
        {"letters", "first-frame 12ab"},
        {"overflow", "first-frame 99999999999999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstframe::ParseProbeLine(c.line), -1) << c.name;
}

// Only the variable ends the process; without it the program goes on.
TEST(FirstFrameProbeDeathTest, OnlyTheVariableEndsTheProcess)
{
    // EXPECT_EXIT runs each block in a child process, so setenv and unsetenv there do not reach
    // the test process. The std::exit(3) shows whether FramePresented returned.
    EXPECT_EXIT(
        {
            unsetenv(firstframe::kVariable);
            firstframe::FramePresented();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            setenv(firstframe::kVariable, "1", 1);
            firstframe::FramePresented();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
