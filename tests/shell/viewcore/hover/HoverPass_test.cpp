// The hover pass over a generated street map, through an offscreen engine.
#include "shell/viewcore/hover/HoverPass.h"

#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/BlockPool.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/stats/AreaStatistics.h"
#include "panels/reperage/ReperageResultSet.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "shell/viewcore/hover/MapDbHoverNames.h"
#include "shell/viewcore/hover/ReperageMarkers.h"
#include "sources/salesfolder/SalesRecords.h"
#include "tests/shell/viewmap/StreetMap.h"
#include "tests/support/TestSupport.h"
#include "tools/mapbuilder/RoadWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Each test gets a fresh street map in a temporary directory, a 400 by 400 offscreen GL surface
// and an engine viewing the start of the street, and then hovers at window pixels worked out from
// map positions.
class HoverPassTest : public ::testing::Test {
protected:
    static constexpr int kSize = 400;

    void SetUp() override
    {
        ASSERT_TRUE(CEglOffscreenSurface::IsAvailable())
            << "no EGL surfaceless platform (libegl-mesa0, libgl1-mesa-dri)";
        ASSERT_TRUE(streetmap::WriteStreetMap(m_dir.str()));
        m_surface = std::make_unique<CEglOffscreenSurface>(kSize, kSize);
        ASSERT_TRUE(m_engine.CreateContext(m_surface.get(), 32, 24, 8, false));
        // The viewport corners are inclusive, so 0 to kSize - 1 covers all 400 pixels.
        m_engine.SetViewport(0, 0, kSize - 1, kSize - 1);
        m_country = m_engine.FindOrLoadCountry((m_dir.str() + "/Pays/France").c_str(), 0);
        ASSERT_NE(m_country, nullptr);
        ASSERT_NE(m_engine.FindOrLoadFormat(
                      (m_dir.str() + "/Format/" + streetmap::kSheet).c_str(), 0),
                  nullptr);
        // The first group of layers has every cell loaded up front; the second is only created,
        // and its cells are loaded by the paint below.
        for (int id : {30, 80, 300, 301, 304})
            m_engine.FindOrCreateLayer(id)->LoadAllCells();
        for (int id : {34, 201, 202, 203, 204, 205, 81, 82, 83, 84, 85})
            m_engine.FindOrCreateLayer(id);
        m_engine.SetView(0, "WGS84", 1, streetmap::kStreetX0 + 0.001f, streetmap::kStreetY, 0);
        // Restore-only is switched off before the first paint; the street test then checks that
        // the hover pass leaves it switched on.
        m_engine.SetRestoreOnly(false);
        m_engine.Paint(); // loads the cells the view shows
        // Only the name source is set here; the statistic and marker sources stay null until a
        // test sets them.
        m_sources.names = &m_names;
    }

    // The window pixel (y downwards) of a map position, moved by (dx, dy).
    HoverResult HoverAt(float x, float y, int dx = 0, int dy = 0)
    {
        float wx = 0, wy = 0;
        // MapToScreen counts y upwards, so it is flipped with kSize - 1 - y: wy = 0 gives py =
        // 399. The offsets are added after the flip, so a positive dy moves down the window.
        m_engine.MapToScreen(x, y, wx, wy);
        const int px = static_cast<int>(std::lround(wx)) + dx;
        const int py = kSize - 1 - static_cast<int>(std::lround(wy)) + dy;
        return RunHoverPass(m_engine, px, py, kSize, m_sources);
    }
    // A point of the street at fraction f.
    static float StreetX(float f)
    {
        // f = 0 is kStreetX0 and f = 1 is kStreetX1; 0.55 lies 55 percent of the way along.
        return streetmap::kStreetX0 + f * (streetmap::kStreetX1 - streetmap::kStreetX0);
    }

    tvtest::TempDir m_dir;
    std::unique_ptr<CEglOffscreenSurface> m_surface;
    CMapEngine m_engine;
    CMapCountry* m_country = nullptr;
    // Members are built in declaration order, so m_engine exists before m_names is given it.
    CMapDbHoverNames m_names{m_engine};
    HoverSources m_sources;
};

TEST_F(HoverPassTest, StreetWithItsHouseNumberAndTheTownOfTheSide)
{
    // South is the right-hand side of the eastward street: even numbers,
    // town 75102 with its one post code. North: odd numbers, 75101 has two
    // post codes, so its name comes alone.
    HoverResult south = HoverAt(StreetX(0.55f), streetmap::kStreetY, 0, 3);
    EXPECT_EQ(south.lines.Lines(), (Lines{"56, Rue de Rivoli", "75002 Paris 2e"}));
    // A street alone sets no find flag and keeps the white colour.
    EXPECT_EQ(south.colour, 0xFFFFFFu);
    EXPECT_FALSE(south.AnyFound());
    EXPECT_TRUE(m_engine.IsRestoreOnly());

    HoverResult north = HoverAt(StreetX(0.55f), streetmap::kStreetY, 0, -3);
    EXPECT_EQ(north.lines.Lines(), (Lines{"55, Rue de Rivoli", "Paris 1er"}));

    // No house numbers: the street alone.
    EXPECT_EQ(HoverAt(StreetX(0.55f), streetmap::kAvenueY, 0, 3).lines.Lines(),
              (Lines{"Avenue de l'Op\xE9ra", "75002 Paris 2e"}));

    // Right on the line: still the street.
    EXPECT_EQ(HoverAt(StreetX(0.55f), streetmap::kStreetY).lines.Count(), 2);
    // Beyond 8 pixels: nothing.
    HoverResult far = HoverAt(StreetX(0.55f), streetmap::kStreetY, 0, 12);
    EXPECT_TRUE(far.lines.IsEmpty());
    EXPECT_TRUE(far.NothingFound());
}

TEST_F(HoverPassTest, PointOfInterestWithItsClassName)
{
    // 2 pixels right and 1 down finds the station with a class line before its name; 7 pixels
    // right finds nothing.
    HoverResult r = HoverAt(streetmap::kStationX, streetmap::kStationY, 2, 1);
    EXPECT_EQ(r.lines.Lines(), (Lines{" Gare", "Gare Saint-Lazare"}));
    EXPECT_TRUE(r.finds.pointOfInterest);
    EXPECT_EQ(r.colour, 0xFFDCDCu);
    EXPECT_TRUE(HoverAt(streetmap::kStationX, streetmap::kStationY, 7, 0).lines.IsEmpty());

    // A format that shows no point of that class finds none.
    m_engine.SetFormatId(1);
    EXPECT_TRUE(HoverAt(streetmap::kStationX, streetmap::kStationY, 2, 1).NothingFound());
}

TEST_F(HoverPassTest, StatisticsAreaWithItsValueAndShare)
{
    const float x = (streetmap::kAreaX0 + streetmap::kAreaX1) / 2;
    const float y = (streetmap::kAreaY0 + streetmap::kAreaY1) / 2;
    // Not a statistics format: the area is not looked at.
    EXPECT_TRUE(HoverAt(x, y).NothingFound());

    m_engine.SetFormatId(2); // communes
    HoverResult plain = HoverAt(x, y);
    EXPECT_EQ(plain.lines.Lines(), (Lines{"Paris"}));
    EXPECT_TRUE(plain.finds.area);
    EXPECT_EQ(plain.colour, 0xFFFFDCu);

    CAreaStatistics stats;
    const int32_t levels[3] = {4, 3, 2}, layers[3] = {34, 33, 32};
    stats.SetLevelLayers(levels, layers);
    const int32_t paris[3] = {streetmap::kAreaId, -1, -1}, other[3] = {1, -1, -1};
    // Paris has 1234 of a 10000 total, so its share is 1234 / 10000 = 12.34 percent, printed as
    // 12.3%.
    stats.AddValue(m_country, paris, 1234);
    stats.AddValue(m_country, other, 8766);
    std::snprintf(stats.unit, sizeof stats.unit, "\x80");
    m_sources.statistic = &stats;
    // The value is printed with a space between thousands, and each statistic line is padded with
    // a space at both ends.
    EXPECT_EQ(HoverAt(x, y).lines.Lines(), (Lines{"Paris", " 1 234 \x80 / 12.3% "}));

    // A statistic of other layers: level 3, no value, no share.
    const int32_t elsewhere[3] = {35, 33, 32};
    stats.SetLevelLayers(levels, elsewhere);
    EXPECT_EQ(HoverAt(x, y).lines.Lines(), (Lines{"Paris", " 0 \x80 "}));

    m_engine.SetFormatId(5); // no area layer
    EXPECT_TRUE(HoverAt(x, y).NothingFound());
}

// A data source's marker at one map position.
struct Marker : IHoverMarkers {
    float x, y;
    std::string line;
    // Pointer to the HoverFinds flag this marker sets when near, so one type can act as either a
    // company source or a contact source.
    bool HoverFinds::*kind;
    // Counts calls to AddHovered, so a test can prove that a later source was never asked.
    int asked = 0;
    Marker(float x_, float y_, std::string l, bool HoverFinds::*k)
        : x(x_), y(y_), line(std::move(l)), kind(k) {}
    void AddHovered(const HoverProbe& probe, HoverResult& result) override
    {
        ++asked;
        if (probe.IsNear(x, y)) {
            result.lines.Add(line);
            result.finds.*kind = true;
        }
    }
};

TEST_F(HoverPassTest, MarkersComeFirstAndLaterSourcesOnlyWhileNothingIsFound)
{
    // Both markers lie on the street; the Repérage result hides the rest.
    const float x = StreetX(0.3f), y = streetmap::kStreetY;
    Marker reperage(x, y, "Dupont SA 01 02 03 04 05", &HoverFinds::company);
    Marker book(x, y, "M. Martin", &HoverFinds::contact);
    m_sources.reperage = &reperage;
    m_sources.addressBook = &book;
    HoverResult r = HoverAt(x, y, 3, -3);
    EXPECT_EQ(r.lines.Lines(), (Lines{"Dupont SA 01 02 03 04 05"}));
    // The Repérage marker is found first, so the address book is never asked and its line does not
    // appear.
    EXPECT_EQ(book.asked, 0);
    EXPECT_EQ(r.colour, 0xF0FFF0u);

    // Five pixels away (four and more) is no longer near: the street shows instead.
    r = HoverAt(x, y, 5, 0);
    EXPECT_EQ(book.asked, 1);
    EXPECT_FALSE(r.AnyFound());
    EXPECT_EQ(r.lines.Count(), 2);
}

// A segment read back from the builder's bytes, with the given names.
struct NamedRoad {
    CBlockPool pool;
    RoadSegment seg;
    // Encodes one east-west segment with the given name references and reads it back, so each case
    // exercises the same decoding path the map uses.
    explicit NamedRoad(std::vector<RoadNameRef> names)
    {
        mapbuilder::RoadSpec spec;
        spec.names = std::move(names);
        spec.x = {2.35f, 2.36f};
        spec.y = {48.85f, 48.85f};
        const std::string bytes = mapbuilder::EncodeRoads({spec});
        pool.Init(4096, 65536);
        // Read must report a positive count for the bytes just written; otherwise the case checks
        // an empty segment.
        EXPECT_GT(seg.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pool), 0);
    }
};

TEST_F(HoverPassTest, SegmentNamesFromTheWordTables)
{
    using namespace streetmap;
    const RoadNameRef number{kMotorwayName, 0, 0x4001}, exit{kExitName, 0, 0x0040};
    // The third field of a reference places the type word: 1 puts it before the name with a space,
    // 0 puts it after with a leading space, and 3 puts it before with no space. A blank first name
    // drops its type, and an unknown name id or no reference at all gives every part empty.
    struct Case {
        std::vector<RoadNameRef> refs;
        SegmentNames expected;
    } cases[] = {
        {{{kRivoliName, kRueWord, 1}}, {"Rue ", "de Rivoli", "", "", ""}},
        {{{kRivoliName, kRueWord, 0}}, {"", "de Rivoli", " Rue", "", ""}},
        {{{kRivoliName, kRueWord, 3}}, {"Rue", "de Rivoli", "", "", ""}},
        {{{kBlankName, kRueWord, 1}, {kRivoliName, 0, 0}}, {"", "de Rivoli", "", "", ""}},
        {{number, exit}, {"Sortie ", "Porte Maillot", "", "A 13", "Porte Maillot"}},
        {{number}, {"", "A 13", "", "A 13", ""}},
        {{{99, kRueWord, 1}}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        NamedRoad road(c.refs);
        SegmentNames out;
        m_names.GetSegmentName(road.seg, m_country, out);
        EXPECT_EQ(out.typeBefore, c.expected.typeBefore);
        EXPECT_EQ(out.name, c.expected.name);
        EXPECT_EQ(out.typeAfter, c.expected.typeAfter);
        EXPECT_EQ(out.roadNumber, c.expected.roadNumber);
        EXPECT_EQ(out.exitName, c.expected.exitName);
    }
}

TEST_F(HoverPassTest, TownNamesAndUniquePostCodes)
{
    std::string name, code;
    // kRightTown reads "Paris 2e" and the area id reads "Paris"; an unknown id or a null country
    // gives false.
    EXPECT_TRUE(m_names.GetTownName(m_country, streetmap::kRightTown, name));
    EXPECT_EQ(name, "Paris 2e");
    EXPECT_TRUE(m_names.GetTownName(m_country, streetmap::kAreaId, name));
    EXPECT_EQ(name, "Paris");
    EXPECT_FALSE(m_names.GetTownName(m_country, 12345, name));
    EXPECT_FALSE(m_names.GetTownName(nullptr, streetmap::kRightTown, name));

    EXPECT_TRUE(m_names.GetUniquePostCode(m_country, streetmap::kRightTown, code));
    EXPECT_EQ(code, "75002");
    // kLeftTown has two post codes, so no single code is returned.
    EXPECT_FALSE(m_names.GetUniquePostCode(m_country, streetmap::kLeftTown, code));
    EXPECT_FALSE(m_names.GetUniquePostCode(m_country, 12345, code));
}

} // namespace

namespace {

TEST_F(HoverPassTest, ClientLinesCarryTheSalesTotalWhileTheSalesStatisticIsActive)
{
    // A client with a sales total, placed as one checked level 6 entry in a searched client set
    // centred on itself, so its marker lies right under the cursor.
    SalesClientRecord client;
    SetSlotText(client.name, std::string("Garage Carnot"));
    client.salesTotal = 1234.5f;
    ReperageResult entry;
    entry.client = &client;
    entry.checked = 1;
    entry.level = 6;
    entry.x = StreetX(0.3f);
    entry.y = streetmap::kStreetY;
    ReperageResultSet set;
    set.source = kReperageClients;
    set.searched = true;
    set.radius = 1500;
    set.centreX = entry.x;
    set.centreY = entry.y;
    set.SetEntries({entry});
    CReperageMarkers markers;
    markers.SetResult(&set);
    m_sources.reperage = &markers;

    // Until a sales form with withSales is set, the line is the client's name alone.
    EXPECT_EQ(HoverAt(entry.x, entry.y).lines.Lines(), (Lines{"Garage Carnot"}));
    ClientSalesForm form;
    form.withSales = true;
    form.unit = "euros";
    markers.SetSalesForm(form);
    std::string total;
    // The expected total is built with the same FormatThousands, so the test does not fix the
    // exact thousands separator.
    FormatThousands(1234.5f, total);
    const HoverResult r = HoverAt(entry.x, entry.y);
    EXPECT_EQ(r.lines.Lines(), (Lines{"Garage Carnot / " + total + " euros"}));
    // The result also points back at the client record under the cursor.
    EXPECT_EQ(r.reperageClient, &client);
}

struct AroundValueCase {
    const char* name;
    int statType;
    int found;
    float sales;
    float value;
};

// Statistic type 0 gives the count of clients found and type 1 gives their sales sum; a sum of -20
// reads 0, and nothing found reads 0.
TEST(HoverAroundPointValue, TheClientsCountOrTheirSalesNeverBelowZero)
{
    const AroundValueCase cases[] = {
        {"clients statistic: the count", 0, 3, 50.f, 3.f},
        {"sales statistic: the sum", 1, 3, 50.f, 50.f},
        {"a negative sum reads 0", 1, 2, -20.f, 0.f},
        {"nothing under the cursor", 0, 0, 0.f, 0.f},
    };
    for (const AroundValueCase& c : cases) {
        HoverResult r;
        r.folderClientsFound = c.found;
        r.folderClientSales = c.sales;
        EXPECT_EQ(HoverAroundPointValue(r, c.statType), c.value) << c.name;
    }
}

} // namespace
