// The `route` program run on a small map: the road book, its totals, and
// the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "tests/support/RouteTestMap.h"
#include "tests/support/TestSupport.h"

using namespace routetest;

namespace {

// Rue Haute, then the N 7 over two segments, eastward at latitude 47.
const std::string& MapFolder()
{
    static tvtest::TempDir dir;
    static const std::string folder = [] {
        Road a{Way(1, 5.00f, 47.0f, 5.01f, 47.0f, 760)}, b{Way(2, 5.01f, 47.0f, 5.02f, 47.0f, 760)},
            c{Way(3, 5.02f, 47.0f, 5.03f, 47.0f, 760)};
        a.type = "Rue";
        a.name = "Haute";
        b.number = c.number = "N 7";
        b.layer = c.layer = 203;
        return WriteRouteTestMap(dir.str(), {a, b, c}) ? dir.str() : std::string();
    }();
    return folder;
}

struct CommandRun {
    int status = -1;
    std::string out;
};

// The command's stdout, or its stderr alone.
CommandRun RouteCommand(const std::string& args, bool stderrOnly = false)
{
    CommandRun run;
    const std::string command = std::string(ROUTE_EXE) + " " + args + (stderrOnly ? " 2>&1 >/dev/null" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(RouteCommand, PrintsTheRoadBookAndTotals)
{
    ASSERT_FALSE(MapFolder().empty());
    const CommandRun run = RouteCommand(MapFolder() + " 5.005,47.0001 5.025,47.0001 --mode court");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Rue Haute"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("N 7"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Arriv\xC3\xA9" "e"), std::string::npos) << run.out; // UTF-8 on the console
    EXPECT_NE(run.out.find("Total : 1.5 km"), std::string::npos) << run.out;
}

TEST(RouteCommand, Refusals)
{
    struct Case {
        const char* name;
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"no road near the arrival", MapFolder() + " 5.005,47.0 9.0,42.0", 1},
        {"a vehicle the roads do not admit", MapFolder() + " 5.005,47.0 5.025,47.0 --vehicule urgence", 1},
        {"an unknown option", MapFolder() + " 5.005,47.0 5.025,47.0 --vite", 2},
        {"a speed of nothing", MapFolder() + " 5.005,47.0 5.025,47.0 --vitesse abc", 2},
        {"no map", "/nonexistent 5.005,47.0 5.025,47.0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RouteCommand(c.args).status, c.status);
    }
}

// Each stage says its time on its own line, the ends placed on the leg's
// network too: it takes as long as the search on long legs.
TEST(RouteCommand, TimesEachStage)
{
    ASSERT_FALSE(MapFolder().empty());
    const CommandRun run = RouteCommand(MapFolder() + " 5.005,47.0001 5.025,47.0001", true);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* stage : {"Ouverture et placement : ", "S\xC3\xA9lection : ", "Graphe : ",
                              "R\xC3\xA9seau principal : ", "Recherche : "})
        EXPECT_NE(run.out.find(stage), std::string::npos) << stage << " in " << run.out;
}
