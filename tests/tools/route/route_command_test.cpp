// The `route` program run on a small map: the road book, its totals, and
// the refusals; on the small demo map, the level each address was found at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/RouteTestMap.h"
#include "tests/support/TestSupport.h"

using namespace routetest;

namespace {

// Rue Haute, then the N 7 over two segments, eastward at latitude 47; a
// road that joins none 5 km further east.
const std::string& MapFolder()
{
    static tvtest::TempDir dir;
    static const std::string folder = [] {
        Road a{Way(1, 5.00f, 47.0f, 5.01f, 47.0f, 760)}, b{Way(2, 5.01f, 47.0f, 5.02f, 47.0f, 760)},
            c{Way(3, 5.02f, 47.0f, 5.03f, 47.0f, 760)}, apart{Way(4, 5.10f, 47.0f, 5.11f, 47.0f, 760)};
        a.type = "Rue";
        a.name = "Haute";
        b.number = c.number = "N 7";
        b.layer = c.layer = 203;
        return WriteRouteTestMap(dir.str(), {a, b, c, apart}) ? dir.str() : std::string();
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

// A word --mode or --vehicule does not know is refused with the words it
// knows: computing "rapide" or "voiture" instead would answer another
// question than the one asked.
TEST(RouteCommand, AnUnknownOptionValueIsRefusedWithTheAcceptedOnes)
{
    ASSERT_FALSE(MapFolder().empty());
    const struct {
        const char* name;
        const char* option;
        const char* said;
    } cases[] = {
        {"a mode in English", "--mode fastest",
         "Valeur inconnue pour --mode : fastest (valeurs admises : court, rapide, cher)\n"},
        {"a vehicle the options lack", "--vehicule velo",
         "Valeur inconnue pour --vehicule : velo (valeurs admises : bus, camion, voiture, urgence, taxi)\n"},
        {"a mode in capitals", "--mode Rapide",
         "Valeur inconnue pour --mode : Rapide (valeurs admises : court, rapide, cher)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = RouteCommand(MapFolder() + " 5.005,47.0001 5.025,47.0001 " + c.option, true);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out.rfind(c.said, 0), 0u) << run.out;
    }
    // Every accepted word is taken.
    for (const char* option : {"--mode court", "--mode rapide", "--mode cher", "--vehicule bus", "--vehicule camion",
                               "--vehicule voiture", "--vehicule taxi"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(RouteCommand(MapFolder() + " 5.005,47.0001 5.025,47.0001 " + option).status, 0);
    }
}

// A point with no road within 2 km is refused with the bound (and the
// distance of the nearest road, when one lies within 20 km), not placed on a
// road far away.
TEST(RouteCommand, AnEndWithNoRoadNearSaysTheBound)
{
    ASSERT_FALSE(MapFolder().empty());
    const CommandRun far = RouteCommand(MapFolder() + " 5.005,47.0 5.025,47.05", true);
    EXPECT_EQ(far.status, 1);
    EXPECT_EQ(far.out, "Aucune route praticable \xC3\xA0 moins de 2 km de 5.025,47.05 (la plus proche \xC3\xA0 5.6 km)\n");
    const CommandRun none = RouteCommand(MapFolder() + " 9.0,42.0 5.025,47.0", true);
    EXPECT_EQ(none.out, "Aucune route praticable \xC3\xA0 moins de 2 km de 9.0,42.0\n");
}

// A route that cannot be drawn points to the command's own options: the
// command line has no options tab.
TEST(RouteCommand, AFailureNamesTheCommandsOwnOptions)
{
    ASSERT_FALSE(MapFolder().empty());
    const CommandRun run = RouteCommand(MapFolder() + " 5.005,47.0001 5.105,47.0001", true);
    EXPECT_EQ(run.status, 1);
    const size_t at = run.out.find("ne peuvent \xC3\xAAtre reli\xC3\xA9s");
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string message = run.out.substr(at);
    EXPECT_EQ(message.find("onglet"), std::string::npos) << message;
    EXPECT_NE(message.find("--sans-peage"), std::string::npos) << message;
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

// An address end says how precisely it was found: an unknown street starts
// from its town's point, and the line says so. A point given as "lon,lat"
// was not looked up and gets no line.
TEST(RouteCommand, SaysTheLevelEachAddressWasFoundAt)
{
    const char* map = std::getenv("TV_SMALL_DEMO_MAP");
    std::error_code ec;
    if (!map || !std::filesystem::is_directory(std::string(map) + "/Pays/France", ec))
        GTEST_SKIP() << "no small demo map (../shared/data absent?)";
    struct Case {
        const char* name;
        std::string from, to;
        std::vector<std::string> lines; // UTF-8
        bool lonLatLine;
    } cases[] = {
        {"an unknown street, a house number", "\"Rue Inexistante Zzz;75001;Paris\"",
         "\"12 Avenue Pierre Ier de Serbie;75116;Paris\"",
         {"D\xC3\xA9part localis\xC3\xA9 au niveau 4 (commune) : Rue Inexistante Zzz;75001;Paris",
          "Arriv\xC3\xA9" "e localis\xC3\xA9" "e au niveau 6 (num\xC3\xA9ro) : 12 Avenue Pierre Ier de Serbie;75116;Paris"},
         false},
        {"accents typed in UTF-8, a point", "\"16 avenue d'I\xC3\xA9na;75016;Paris\"", "2.3470,48.8589",
         {"D\xC3\xA9part localis\xC3\xA9 au niveau 6 (num\xC3\xA9ro) : 16 avenue d'I\xC3\xA9na;75016;Paris"}, true},
        // The label names the number typed, not that of the ranges where
        // the end lies; a street typed without one names none.
        {"a number the street's ranges lack", "\"1 Route de Suresnes;75016;Paris\"", "\"Route de Suresnes;75016;Paris\"",
         {"D\xC3\xA9part localis\xC3\xA9 au niveau 5 (rue) : 1 Route de Suresnes;75016;Paris",
          "D\xC3\xA9part : 1 Route de Suresnes (Paris)", "Arriv\xC3\xA9" "e : Route de Suresnes (Paris)"},
         false},
        // The country comes from the post code and the town.
        {"an address in Monaco", "\"Avenue de la Costa;98000;Monaco\"", "7.4200,43.7310",
         {"D\xC3\xA9part localis\xC3\xA9 au niveau 5 (rue) : Avenue de la Costa;98000;Monaco",
          "D\xC3\xA9part : Avenue de la Costa (Monaco)"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = RouteCommand(std::string(map) + " " + c.from + " " + c.to);
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Arriv\xC3\xA9" "e localis\xC3\xA9" "e") == std::string::npos, c.lonLatLine) << run.out;
    }
}
