// Routes on the demo map of France as the route panel and the `route`
// command plan them (each end placed on the nearest road, then one leg):
// routes on an island stay on it, ends on an island and on the mainland
// cannot be joined, no end moves far nor is placed far from its point, a
// town's streets and ring are driven at a city speed, and every end has a
// place to be named by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "routing/core/MainNetwork.h"
#include "routing/core/RouteLeg.h"
#include "routing/panel/Manoeuvre.h"
#include "routing/panel/RoadBook.h"
#include "routing/panel/RouteEnd.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/DemoMapFolder.h"

namespace {

struct Box {
    float west, south, east, north;
    bool Holds(float x, float y) const { return x >= west && x <= east && y >= south && y <= north; }
};

constexpr Box kCorsica{8.5f, 41.3f, 9.6f, 43.1f}, kBelleIle{-3.27f, 47.27f, -3.05f, 47.40f},
    kIleDYeu{-2.41f, 46.68f, -2.27f, 46.75f}, kMainland{-5.0f, 42.3f, 8.3f, 51.2f};

double Metres(float x0, float y0, float x1, float y1)
{
    const double k = std::cos(y0 * M_PI / 180);
    return std::hypot((x1 - x0) * k, y1 - y0) * 111195.0;
}

class DemoMapRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string map = tvtest::DemoMapFolder();
        ASSERT_FALSE(map.empty()) << "the demo map is missing: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
        ASSERT_TRUE(db.Open(map));
    }

    struct Leg {
        int error = -1;
        RoutePoint from, to; // as placed on the nearest roads
        CRouteResult result;
        std::vector<float> polyline;
    };

    void Route(float x1, float y1, float x2, float y2, int mode, Leg& leg, float maxSpeed = RouteOptions{}.maxSpeed)
    {
        RouteOptions options;
        options.mode = mode;
        options.maxSpeed = maxSpeed;
        ASSERT_TRUE(PlaceRouteEnd(db.Geocoder(), x1, y1, options, leg.from));
        ASSERT_TRUE(PlaceRouteEnd(db.Geocoder(), x2, y2, options, leg.to));
        leg.error = ComputeRouteLeg(db.Geocoder(), leg.from, leg.to, options, leg.result, leg.polyline, nullptr);
    }

    CAddressDatabase db;
};

} // namespace

TEST_F(DemoMapRoutes, IslandRoutesStayOnTheirIslandAndNoEndMovesFar)
{
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
        int mode;
        int error;
        double km; // 0: any length
        Box within;
    } cases[] = {
        {"Ajaccio to Bastia, fastest", 8.7369f, 41.9192f, 9.4509f, 42.6977f, kFastest, kRouteOk, 146, kCorsica},
        {"Porto-Vecchio to Calvi, fastest", 9.2795f, 41.5911f, 8.7571f, 42.5675f, kFastest, kRouteOk, 202, kCorsica},
        {"Bastia to Ajaccio, shortest", 9.4509f, 42.6977f, 8.7369f, 41.9192f, kShortest, kRouteOk, 0, kCorsica},
        {"Le Palais to Sauzon, Belle-Île", -3.1556f, 47.3475f, -3.2175f, 47.3722f, kFastest, kRouteOk, 0, kBelleIle},
        {"Port-Joinville to the south coast, Île d'Yeu", -2.3478f, 46.7257f, -2.3180f, 46.6960f, kShortest, kRouteOk,
         0, kIleDYeu},
        {"Quiberon to Vannes, on the mainland", -3.1190f, 47.4840f, -2.7603f, 47.6586f, kFastest, kRouteOk, 0,
         kMainland},
        {"Ajaccio to Nice", 8.7369f, 41.9192f, 7.2620f, 43.7102f, kFastest, kRouteNoConnection, 0, {}},
        {"Nice to Bastia", 7.2620f, 43.7102f, 9.4509f, 42.6977f, kShortest, kRouteNoConnection, 0, {}},
        {"Quiberon to Le Palais", -3.1190f, 47.4840f, -3.1556f, 47.3475f, kFastest, kRouteNoConnection, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Leg leg;
        Route(c.x1, c.y1, c.x2, c.y2, c.mode, leg);
        ASSERT_EQ(leg.error, c.error);
        if (c.error != kRouteOk) {
            EXPECT_TRUE(leg.polyline.empty());
            continue;
        }
        const int lines = leg.result.GetInstructionCount();
        ASSERT_GT(lines, 1);
        const double km = leg.result.GetInstruction(lines - 1)->totalDistance / 1000;
        if (c.km > 0)
            EXPECT_NEAR(km, c.km, c.km * 0.02);
        for (size_t i = 0; i + 1 < leg.polyline.size(); i += 2)
            ASSERT_TRUE(c.within.Holds(leg.polyline[i], leg.polyline[i + 1]))
                << "point " << i / 2 << " at " << leg.polyline[i] << ", " << leg.polyline[i + 1];
        const size_t last = leg.polyline.size() - 2;
        EXPECT_LE(Metres(leg.from.x, leg.from.y, leg.polyline[0], leg.polyline[1]), kMaxEndMoveMetres);
        EXPECT_LE(Metres(leg.to.x, leg.to.y, leg.polyline[last], leg.polyline[last + 1]), kMaxEndMoveMetres);
    }
}

// Paris has no speeds in its street data: its streets are driven at 50 km/h
// at most, where the main roads' classes gave 90, and its ring, the
// Boulevard Périphérique (a trunk road), at 70, where its class gave 115.
TEST_F(DemoMapRoutes, ParisIsDrivenAtACitySpeed)
{
    const struct {
        const char* what;
        float x1, y1, x2, y2;
        double kmh;
    } cases[] = {
        {"Notre-Dame to the Cit\xE9 Universitaire", 2.3499f, 48.8530f, 2.3380f, 48.8200f, 50},
        {"Porte Maillot to Porte de Vincennes, round the ring or across", 2.2828f, 48.8780f, 2.4105f, 48.8470f, 70},
        {"Porte de la Chapelle to Porte d'Orl\xE9" "ans", 2.3600f, 48.8980f, 2.3270f, 48.8230f, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Leg leg;
        Route(c.x1, c.y1, c.x2, c.y2, kFastest, leg);
        ASSERT_EQ(leg.error, kRouteOk);
        const int lines = leg.result.GetInstructionCount();
        ASSERT_GT(lines, 3);
        for (int i = 0; i + 1 < lines; ++i) {
            const RouteInstruction& line = *leg.result.GetInstruction(i);
            if (line.distance > 300)
                EXPECT_LE(line.distance / line.time * 3.6, c.kmh + 0.5) << line.roadNumber << " " << line.text;
        }
        const RouteInstruction& arrival = *leg.result.GetInstruction(lines - 1);
        EXPECT_GT(arrival.totalTime, arrival.totalDistance / (c.kmh / 3.6) * 0.99);
    }
}

// A point with no road within 2 km is no route end: not the Giens
// peninsula for Porquerolles, not the coast for a point at sea; the
// distance to the nearest road is told. A point beside a road is placed.
TEST_F(DemoMapRoutes, APointWithNoRoadNearIsNoRouteEnd)
{
    const struct {
        const char* what;
        float x, y;
        bool placed;
        double nearestKm; // about
    } cases[] = {
        {"Porquerolles village", 6.2017f, 43.0010f, false, 4.9},
        {"at sea off Bretignolles-sur-Mer", -2.1300f, 46.6300f, false, 14.2},
        {"at sea 16 km off Nice", 7.2620f, 43.5650f, false, 9.0},
        {"the Mont-Saint-Michel", -1.5115f, 48.6361f, false, 2.6},
        {"the Place de la Concorde", 2.3212f, 48.8656f, true, 0},
    };
    RouteOptions options;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoutePoint end;
        double nearest = -2;
        EXPECT_EQ(PlaceRouteEnd(db.Geocoder(), c.x, c.y, options, end, &nearest), c.placed);
        if (c.placed)
            EXPECT_LT(nearest, 100);
        else
            EXPECT_NEAR(nearest / 1000, c.nearestKm, c.nearestKm * 0.15 + 0.1);
    }
}

// An end on a road that carries no town on its sides (the national
// extract's roads beyond France: Monaco's seafront, a road across the
// Rhine) is still named with its place.
TEST_F(DemoMapRoutes, AnEndOnARoadWithoutTownsIsNamedWithItsPlace)
{
    const struct {
        const char* what;
        float x, y;
        const char* place;
    } cases[] = {
        {"Monaco's Avenue Princesse Grace", 7.4350f, 43.7450f, "Monaco"},
        {"Kehl, across the Rhine", 7.8150f, 48.5700f, "\xE0 l'\xE9tranger"},
    };
    RouteOptions options;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoutePoint end;
        ASSERT_TRUE(PlaceRouteEnd(db.Geocoder(), c.x, c.y, options, end));
        EXPECT_LE(std::max(end.segment.leftUnit, end.segment.rightUnit), 0) << "a road with a town on a side";
        EXPECT_EQ(RouteEndPlace(db.Geocoder(), end), c.place);
    }
}

// A point well off its road (a house in a forest, a boat on a lake) joins
// the road in either direction, so the route takes it the way it goes; a
// point beside its road keeps to its side.
TEST_F(DemoMapRoutes, AnEndOffItsRoadTakesItTheWayTheRouteGoes)
{
    const struct {
        const char* what;
        float x1, y1, x2, y2;
        double km; // the road taken the right way
    } cases[] = {
        {"Landes forest, 1.5 km from the D402, to Labouheyre", -0.91458f, 44.17501f, -0.9208f, 44.2130f, 5.39},
        {"Fontainebleau forest to Fontainebleau", 2.63502f, 48.42824f, 2.7011f, 48.4047f, 5.66},
        {"Lac d'Annecy to Annecy", 6.1765f, 45.858f, 6.1294f, 45.8992f, 8.16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Leg leg;
        Route(c.x1, c.y1, c.x2, c.y2, kShortest, leg, 130);
        ASSERT_EQ(leg.error, kRouteOk);
        const double km = leg.result.GetInstruction(leg.result.GetInstructionCount() - 1)->totalDistance / 1000;
        EXPECT_NEAR(km, c.km, c.km * 0.05);
    }
}

// A point above a tunnel (La Defense's square, 16 m over the one-way tunnel
// of the A14) starts on the nearest street, not underground heading west:
// round the square's one-way ring to the Pont de Neuilly and along the
// Seine (11.4 km as the crow flies), where the tunnel start drove 18.8 km.
TEST_F(DemoMapRoutes, APointAboveATunnelStartsOnTheSurface)
{
    Leg leg;
    Route(2.2361f, 48.8925f, 2.37427f, 48.84588f, kFastest, leg);
    ASSERT_EQ(leg.error, kRouteOk);
    EXPECT_FALSE(leg.from.segment.IsTunnel());
    EXPECT_LT(leg.result.GetInstruction(leg.result.GetInstructionCount() - 1)->totalDistance / 1000, 13.5);
}

// A piece of road the data leaves cut off (the hairpins of the D6204 below
// the Col de Tende, joined to no other road) holds no loop to be a network:
// an end there moves down the same road, 890 m, onto the roads that reach
// Tende, and the other way round. Both ends stayed, and no route was found.
TEST_F(DemoMapRoutes, AnEndOnACutOffPieceOfRoadMovesWhereTheOtherEndIsReached)
{
    const struct {
        const char* what;
        float x1, y1, x2, y2;
    } cases[] = {
        {"1.2 km from the D6204 above Tende, to Tende", 7.563f, 44.148f, 7.5946f, 44.0878f},
        {"on the D6204 above Tende, to Tende", 7.5681424f, 44.1382217f, 7.5946f, 44.0878f},
        {"Tende, to 1.2 km from the D6204 above it", 7.5946f, 44.0878f, 7.563f, 44.148f},
        {"Tende, to the D6204 above it", 7.5946f, 44.0878f, 7.5681424f, 44.1382217f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Leg leg;
        Route(c.x1, c.y1, c.x2, c.y2, kFastest, leg);
        ASSERT_EQ(leg.error, kRouteOk);
        const double km = leg.result.GetInstruction(leg.result.GetInstructionCount() - 1)->totalDistance / 1000;
        EXPECT_NEAR(km, 6.5, 0.2);
    }
}

// A point beside a road a car joins only at its ends (above the M6 tunnel
// under Fourvi\xE8re, above the Vivier-Merle tunnel at Part-Dieu, in the
// Landes forest 525 m from the A63) starts on the nearest road a car can
// join there, and the distance it lies from it is said.
TEST_F(DemoMapRoutes, AnEndIsPlacedOnARoadACarCanJoinThere)
{
    const struct {
        const char* what;
        float x, y;
        double metres; // to the road a car can join
    } cases[] = {
        {"Fourvi\xE8re hill, 3 m above the M6 tunnel", 4.8066f, 45.7614f, 150},
        {"Part-Dieu, 12 m above the Vivier-Merle tunnel", 4.8580f, 45.7605f, 212},
        {"Landes forest, 525 m from the A63", -0.9510f, 44.1800f, 571},
    };
    RouteOptions options;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoutePoint end;
        double metres = -1;
        ASSERT_TRUE(PlaceRouteEnd(db.Geocoder(), c.x, c.y, options, end, &metres));
        EXPECT_FALSE(end.segment.IsTunnel());
        EXPECT_FALSE(end.segment.IsMotorway());
        EXPECT_NEAR(metres, c.metres, 5);
        EXPECT_NEAR(end.offRoadMetres, c.metres, 5);
    }
    // From the forest to Labouheyre by the D10 E, not 13.8 km by the A63
    // and back.
    Leg leg;
    Route(-0.9510f, 44.1800f, -0.9208f, 44.2130f, kFastest, leg);
    ASSERT_EQ(leg.error, kRouteOk);
    EXPECT_LT(leg.result.GetInstruction(leg.result.GetInstructionCount() - 1)->totalDistance / 1000, 6.0);
}

namespace {

// The road books between twenty pairs of city centres, both ways of
// choosing, as the search gives them and as the road book shows them;
// worked out once for the tests that read them.
struct CityPairBook {
    std::string name;
    int error = -1;
    std::vector<RouteInstruction> built, shown;
};

const std::vector<CityPairBook>& CityPairBooks(CGeocoder& database)
{
    static const std::vector<CityPairBook> books = [&database] {
        struct City {
            const char* name;
            float x, y;
        };
        const City perpignan{"Perpignan", 2.8948f, 42.6887f}, metz{"Metz", 6.1757f, 49.1193f},
            montpellier{"Montpellier", 3.8767f, 43.6108f}, clermont{"Clermont-Ferrand", 3.0870f, 45.7772f},
            marseille{"Marseille", 5.3698f, 43.2965f}, paris{"Paris", 2.3522f, 48.8566f},
            lille{"Lille", 3.0573f, 50.6292f}, nice{"Nice", 7.2620f, 43.7102f}, brest{"Brest", -4.4861f, 48.3904f},
            strasbourg{"Strasbourg", 7.7521f, 48.5734f}, bordeaux{"Bordeaux", -0.5792f, 44.8378f},
            lyon{"Lyon", 4.8357f, 45.7640f}, nantes{"Nantes", -1.5536f, 47.2184f},
            toulouse{"Toulouse", 1.4442f, 43.6047f}, rennes{"Rennes", -1.6778f, 48.1173f},
            grenoble{"Grenoble", 5.7245f, 45.1885f}, caen{"Caen", -0.3707f, 49.1829f}, dijon{"Dijon", 5.0415f, 47.3220f},
            rouen{"Rouen", 1.0993f, 49.4432f}, bayonne{"Bayonne", -1.4748f, 43.4929f}, tours{"Tours", 0.6848f, 47.3941f},
            besancon{"Besancon", 6.0241f, 47.2378f}, limoges{"Limoges", 1.2611f, 45.8336f},
            reims{"Reims", 4.0317f, 49.2583f};
        const std::pair<City, City> pairs[] = {
            {perpignan, metz},  {montpellier, clermont}, {marseille, paris}, {lille, nice},    {brest, strasbourg},
            {bordeaux, lyon},   {nantes, toulouse},      {rennes, grenoble}, {caen, dijon},    {rouen, bayonne},
            {tours, besancon},  {limoges, reims},        {paris, brest},     {lyon, toulouse}, {marseille, bordeaux},
            {strasbourg, lyon}, {lille, rennes},         {nice, grenoble},   {metz, dijon},    {montpellier, nantes}};
        std::vector<CityPairBook> out;
        for (const auto& [from, to] : pairs)
            for (const int mode : {kFastest, kShortest}) {
                CityPairBook& book = out.emplace_back();
                book.name = std::string(from.name) + " to " + to.name + (mode == kFastest ? ", fastest" : ", shortest");
                RouteOptions options;
                options.mode = mode;
                RoutePoint a, b;
                if (!PlaceRouteEnd(database, from.x, from.y, options, a) || !PlaceRouteEnd(database, to.x, to.y, options, b))
                    continue;
                CRouteResult result;
                std::vector<float> polyline;
                book.error = ComputeRouteLeg(database, a, b, options, result, polyline, nullptr);
                book.built = result.instructions;
                MergeEmptyLines(result.instructions);
                book.shown = result.instructions;
            }
        return out;
    }();
    return books;
}

} // namespace

// Every line names a road to take, and no two in a row the same but where
// a named road becomes a motorway or stops being one.
TEST_F(DemoMapRoutes, EveryRoadBookLineNamesADifferentRoadFromTheOneBefore)
{
    for (const CityPairBook& book : CityPairBooks(db.Geocoder())) {
        SCOPED_TRACE(book.name);
        ASSERT_EQ(book.error, kRouteOk);
        for (size_t i = 0; i + 1 < book.shown.size(); ++i) {
            const std::string name = RoadBookRoadName(book.shown[i]);
            EXPECT_FALSE(name.empty()) << "line " << i + 1;
            if (i > 0 && !IsMotorwayManoeuvre(book.shown[i].code))
                EXPECT_NE(name, RoadBookRoadName(book.shown[i - 1])) << "line " << i + 1;
            if (i > 0 && name == RoadBookRoadName(book.shown[i - 1]))
                EXPECT_NE(name.rfind(kTowardsText, 0), 0u) << "line " << i + 1;
        }
    }
}

// The road book's merges (lines of no length, nameless links, the same road
// twice) keep every motorway joined and left: a shown line made of lines one
// of which joins or leaves a motorway says so, and says which when the
// motorway is joined or left over the whole line. "Route vers la A 3"
// followed by its own link into the A 3 lost the join.
TEST_F(DemoMapRoutes, EveryMotorwayJoinAndExitKeepsItsManoeuvre)
{
    int joinsAndExits = 0;
    for (const CityPairBook& book : CityPairBooks(db.Geocoder())) {
        SCOPED_TRACE(book.name);
        ASSERT_EQ(book.error, kRouteOk);
        const std::vector<RouteInstruction>& built = book.built;
        // Where each shown line begins among the built ones: a merged line
        // starts where its first line did.
        std::vector<size_t> starts;
        for (size_t r = 0; const RouteInstruction& line : book.shown) {
            while (r < built.size() && (built[r].x != line.x || built[r].y != line.y))
                ++r;
            ASSERT_LT(r, built.size()) << "shown line " << starts.size() + 1 << " begins no built line";
            starts.push_back(r++);
        }
        starts.push_back(built.size());
        // On a motorway after a built line: joined at 53, left at 54 to 56;
        // before the first of them, the opposite of what it does.
        bool onMotorway = false;
        for (const RouteInstruction& line : built)
            if (IsMotorwayManoeuvre(line.code)) {
                onMotorway = line.code != kEnterMotorway;
                break;
            }
        for (size_t k = 0; k + 1 < starts.size(); ++k) {
            const bool before = onMotorway;
            bool manoeuvre = false;
            for (size_t r = starts[k]; r < starts[k + 1]; ++r)
                if (IsMotorwayManoeuvre(built[r].code)) {
                    manoeuvre = true;
                    onMotorway = built[r].code == kEnterMotorway;
                    ++joinsAndExits;
                }
            const int code = book.shown[k].code;
            if (manoeuvre)
                EXPECT_TRUE(IsMotorwayManoeuvre(code)) << "shown line " << k + 1 << ": " << RoadBookRoadName(book.shown[k]);
            if (onMotorway != before)
                EXPECT_EQ(code == kEnterMotorway, onMotorway) << "shown line " << k + 1;
        }
    }
    EXPECT_GT(joinsAndExits, 40) << "the books join and leave motorways";
}
