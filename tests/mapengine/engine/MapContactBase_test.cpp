// The contact base's companies and the address book's contacts drawn over
// the map: a marker of its level's colour at each located entry above level 1
// inside the view, nothing while the source or its format switch is off.
#include "EngineFixture.h"

#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/engine/MarkerGrid.h"
#include "tools/mapres/Markers.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

using namespace demomap;

namespace {

// Companies given by the test: position, level, and whether located.
class Companies : public IMapMarkerSource {
public:
    bool IsShown() const override { return shown; }
    int GetMarkerCount() const override { return static_cast<int>(entries.size()); }
    bool GetMarker(int index, Marker& out) const override
    {
        const Entry& e = entries[static_cast<size_t>(index)];
        if (!e.located)
            return false;
        out.x = e.x;
        out.y = e.y;
        out.level = e.level;
        out.name = "Soci\xE9t\xE9";
        return true;
    }

    struct Entry {
        float x, y;
        int level;
        bool located;
    };
    std::vector<Entry> entries;
    bool shown = true;
};

bool IsLevelColour(const Pixel& p, int level)
{
    const mapres::Rgb c = mapres::LevelColour(level);
    return std::abs(p[0] - c.r) <= 4 && std::abs(p[1] - c.g) <= 4 && std::abs(p[2] - c.b) <= 4;
}

class ContactBaseMarkerTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(mapres::WriteResFolder(m_dir.str() + "/Format/Res", &error)) << error;
        m_companies.entries = {
            {-100, 50, 6, true}, {100, 50, 4, true}, {0, -100, 1, true}, {50, -50, 5, false}, {90, -90, 2, true},
        };
    }
    Companies m_companies;
};

TEST_F(ContactBaseMarkerTest, LocatedCompaniesAboveLevelOneInTheirLevelColour)
{
    m_engine.SetContactBaseMarkers(&m_companies);
    Paint();
    EXPECT_TRUE(IsLevelColour(At(-100, 50), 6));
    EXPECT_TRUE(IsLevelColour(At(100, 50), 4));
    EXPECT_TRUE(IsLevelColour(At(90, -90), 2));
    EXPECT_FALSE(IsLevelColour(At(0, -100), 1)) << "a company placed on its country only";
    EXPECT_FALSE(IsLevelColour(At(50, -50), 5)) << "a company not located";

    // Off screen: nothing drawn at the window's edge either.
    m_companies.entries = {{5000, 0, 6, true}};
    Paint();
    int edge = 0;
    for (int y = -20; y <= 20; ++y)
        edge += IsLevelColour(At(m_width / 2.0f - 2, static_cast<float>(y)), 6);
    EXPECT_EQ(edge, 0);
}

TEST_F(ContactBaseMarkerTest, NothingWhileSwitchedOffOrWithoutABase)
{
    m_engine.SetContactBaseMarkers(&m_companies);
    m_companies.shown = false;
    Paint();
    EXPECT_FALSE(IsLevelColour(At(-100, 50), 6));
    m_companies.shown = true;
    m_engine.SetContactBaseMarkers(nullptr);
    Paint();
    EXPECT_FALSE(IsLevelColour(At(-100, 50), 6));
}

// A city's base seen at once: many companies piled on a few spots, read on
// several cores. Each spot shows the company drawn last there, the last in
// the base's order, as when they were read one by one.
TEST_F(ContactBaseMarkerTest, APileOfCompaniesShowsTheLastOfEachSpot)
{
    constexpr int kSpots = 6, kCompanies = 150001;
    const float spotX[kSpots] = {-150, -90, -30, 30, 90, 150};
    m_companies.entries.clear();
    for (int i = 0; i < kCompanies; ++i) {
        const int spot = i % kSpots;
        m_companies.entries.push_back({spotX[spot], 40, 2 + (i / kSpots + spot) % 5, true});
    }
    m_engine.SetContactBaseMarkers(&m_companies);
    Paint();
    for (int spot = 0; spot < kSpots; ++spot) {
        int last = kCompanies - 1;
        while (last % kSpots != spot)
            --last;
        const int level = m_companies.entries[static_cast<size_t>(last)].level;
        EXPECT_TRUE(IsLevelColour(At(spotX[spot], 40), level)) << "spot " << spot << ", level " << level;
    }
}

// A base that stamps its companies' places and looks, as the program's
// does, and counts the markers read from it.
class StampedCompanies : public Companies {
public:
    bool GetMarker(int index, Marker& out) const override
    {
        ++reads;
        return ticked[static_cast<size_t>(index)] && Companies::GetMarker(index, out);
    }
    bool GetPlace(int index, float& x, float& y) const override
    {
        x = entries[static_cast<size_t>(index)].x;
        y = entries[static_cast<size_t>(index)].y;
        return true;
    }
    uint64_t GetGeneration() const override { return 1; }
    uint64_t GetLookGeneration() const override { return looks; }

    std::vector<bool> ticked;
    uint64_t looks = 1;
    mutable int reads = 0;
};

// A million companies cost a paint no record read while their looks keep
// their stamp (a record is a cache miss away from the next); a box unticked
// or a level raised in place shows at the paint after the stamp changed.
TEST_F(ContactBaseMarkerTest, StampedCompaniesAreReadOnceForEachLookStamp)
{
    StampedCompanies companies;
    companies.entries = m_companies.entries;
    companies.ticked.assign(companies.entries.size(), true);
    m_engine.SetContactBaseMarkers(&companies);
    Paint();
    companies.reads = 0;
    Paint();
    Paint();
    EXPECT_EQ(companies.reads, 0);
    EXPECT_TRUE(IsLevelColour(At(-100, 50), 6));
    EXPECT_TRUE(IsLevelColour(At(100, 50), 4));
    EXPECT_TRUE(IsLevelColour(At(90, -90), 2));
    EXPECT_FALSE(IsLevelColour(At(0, -100), 1));

    companies.ticked[0] = false;
    companies.entries[1].level = 5;
    Paint();
    EXPECT_TRUE(IsLevelColour(At(-100, 50), 6)) << "the stamp unchanged: the looks kept";
    companies.looks = 2;
    Paint();
    Paint();
    EXPECT_EQ(companies.reads, static_cast<int>(companies.entries.size()));
    EXPECT_FALSE(IsLevelColour(At(-100, 50), 6));
    EXPECT_TRUE(IsLevelColour(At(100, 50), 5));
    EXPECT_TRUE(IsLevelColour(At(90, -90), 2));
}

// Companies piled at a few addresses, of mixed levels and ticks, with spots
// a few pixels apart between them, enough of them to be sorted into cells
// and read on several cores: a stamped base leaves out those under a later
// one of their level at their very place, and the frame is the one the
// companies read and drawn one by one make, byte for byte.
TEST_F(ContactBaseMarkerTest, CompaniesAtOneAddressDrawTheFrameOfAllOfThem)
{
    StampedCompanies stamped;
    const float spotX[] = {-40, -36, -20, 0, 3, 40}, spotY[] = {10, 12, 10, -6, -6, 30};
    for (int i = 0; i < 140000; ++i) {
        const int spot = (i * 7) % 6;
        stamped.entries.push_back({spotX[spot], spotY[spot], 2 + (i * 13 + spot) % 5, true});
        stamped.ticked.push_back(i % 11 != 0);
    }
    Companies plain;
    plain.entries = stamped.entries;
    for (std::size_t i = 0; i < plain.entries.size(); ++i)
        plain.entries[i].located = stamped.ticked[i];

    m_engine.SetContactBaseMarkers(&plain);
    Paint();
    const std::vector<uint8_t> oneByOne = FramePixels();
    m_engine.SetContactBaseMarkers(&stamped);
    Paint();
    Paint();
    EXPECT_EQ(FramePixels(), oneByOne);
}

// A base spread over a few thousand places, companies piled at most of
// them, of mixed levels and ticks: the stamped base, its twins left out and
// its last layer drawn again where the view stays, gives at each view, each
// painted twice, and after its looks changed, the frame the companies read
// one by one give there, byte for byte.
TEST_F(ContactBaseMarkerTest, AStampedBaseDrawsTheFrameOfItsCompaniesAtEveryView)
{
    StampedCompanies stamped;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> place(0, 5999), level(2, 6);
    std::uniform_real_distribution<float> x(-330, 330), y(-260, 260);
    std::vector<std::pair<float, float>> places;
    for (int p = 0; p < 6000; ++p)
        places.emplace_back(x(random), y(random));
    for (int i = 0; i < 50000; ++i) {
        const auto [px, py] = places[static_cast<size_t>(place(random))];
        stamped.entries.push_back({px, py, level(random), true});
        stamped.ticked.push_back(i % 7 != 0);
    }
    Companies plain;
    auto readOneByOne = [&] {
        plain.entries = stamped.entries;
        for (std::size_t i = 0; i < plain.entries.size(); ++i)
            plain.entries[i].located = stamped.ticked[i];
    };
    struct View {
        const char* name;
        float scale, x, y;
    };
    const View views[] = {
        {"whole", 1, 0, 0},          {"panned by a fraction", 1, 7.3f, -3.6f}, {"panned back", 1, 0, 0},
        {"closer", 0.5f, 40, 20},     {"wider", 2, -10, 5},                     {"wider, every one moved", 2, -6, 5},
        {"whole again", 1, 0, 0},
    };
    // The stamped base painted at the view straight after the last one,
    // then after the companies read one by one, then again.
    auto compare = [&](const View& v) {
        SCOPED_TRACE(v.name);
        std::vector<std::vector<uint8_t>> frames;
        m_engine.SetContactBaseMarkers(&stamped);
        Paint(v.scale, v.x, v.y);
        frames.push_back(FramePixels());
        m_engine.SetContactBaseMarkers(&plain);
        Paint(v.scale, v.x, v.y);
        const std::vector<uint8_t> oneByOne = FramePixels();
        m_engine.SetContactBaseMarkers(&stamped);
        for (int paint = 0; paint < 2; ++paint) {
            Paint(v.scale, v.x, v.y);
            frames.push_back(FramePixels());
        }
        for (std::size_t f = 0; f < frames.size(); ++f)
            EXPECT_EQ(frames[f], oneByOne) << "paint " << f;
    };
    readOneByOne();
    for (const View& v : views)
        compare(v);
    // Boxes ticked and unticked, levels raised in place: a new look stamp.
    for (std::size_t i = 0; i < stamped.entries.size(); i += 5) {
        stamped.ticked[i] = !stamped.ticked[i];
        stamped.entries[i].level = 2 + (stamped.entries[i].level + 1) % 5;
    }
    ++stamped.looks;
    readOneByOne();
    compare(views[0]);
    compare(views[3]);
}

// The entries a paint walks when the twins are left out: those of the cells
// under its box with a level and no twin, in index order, far fewer than
// all of them.
TEST_F(ContactBaseMarkerTest, TheGridWalksOnlyTheDrawnCompaniesUnderABox)
{
    StampedCompanies stamped;
    for (int i = 0; i < 40000; ++i) {
        stamped.entries.push_back({static_cast<float>((i * 37) % 500), static_cast<float>((i * 11) % 300),
                                   2 + (i / 500) % 3, true});
        stamped.ticked.push_back(i % 9 != 0);
    }
    CMarkerGrid grid;
    grid.Update(stamped, stamped.GetMarkerCount());
    ASSERT_TRUE(grid.KnowsLooks());
    const float boxes[][4] = {{-10, -10, 600, 400}, {100, 50, 180, 120}, {0, 0, 499, 10}, {700, 700, 800, 800}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box[0]);
        std::vector<uint32_t> expected;
        for (const uint32_t k : grid.EntriesUnder(box))
            if (grid.Entries()[k].level >= 0 && !grid.Entries()[k].twin)
                expected.push_back(k);
        const std::vector<uint32_t> all = grid.EntriesUnder(box);
        const std::vector<uint32_t>& drawn = grid.EntriesUnder(box, true);
        EXPECT_EQ(drawn, expected);
        EXPECT_LE(drawn.size() * 4, all.size() + 3);
    }
}

} // namespace

namespace {

class AddressBookMarkerTest : public ContactBaseMarkerTest {
protected:
    // Pixels of a level's colour in the 20 x 20 square around a map position.
    int LevelPixelsAround(float x, float y, int level)
    {
        int n = 0;
        for (int dy = -10; dy < 10; ++dy)
            for (int dx = -10; dx < 10; ++dx)
                n += IsLevelColour(At(x + static_cast<float>(dx), y + static_cast<float>(dy)), level);
        return n;
    }
};

TEST_F(AddressBookMarkerTest, ContactsAreCirclesBesideTheSquaresOfTheBaseAndFollowTheContactSwitch)
{
    Companies contacts;
    contacts.entries = {{-100, 50, 5, true}};
    m_companies.entries = {{100, 50, 5, true}};
    m_engine.SetAddressBookMarkers(&contacts);
    m_engine.SetContactBaseMarkers(&m_companies);
    Paint();
    const int circle = LevelPixelsAround(-100, 50, 5);
    const int square = LevelPixelsAround(100, 50, 5);
    EXPECT_GT(circle, 0);
    EXPECT_GT(square, 0);
    EXPECT_NE(circle, square) << "contacts are drawn from their own bitmaps";

    // The format's "<CONTACT>" switch hides the contacts, not the companies.
    m_format->showContacts = 0;
    Paint();
    EXPECT_EQ(LevelPixelsAround(-100, 50, 5), 0);
    EXPECT_EQ(LevelPixelsAround(100, 50, 5), square);
    m_format->showContacts = 1;
    contacts.shown = false;
    Paint();
    EXPECT_EQ(LevelPixelsAround(-100, 50, 5), 0);
}

TEST_F(AddressBookMarkerTest, TheContactNamesSwitchAddsANamePlateBelowEachContact)
{
    Companies contacts;
    contacts.entries = {{0, 50, 6, true}};
    m_engine.SetAddressBookMarkers(&contacts);
    auto plate = [](uint8_t r, uint8_t g, uint8_t b) { return r == 220 && g == 245 && b == 255; };
    Paint();
    const int without = CountPixels(m_width / 2 - 60, m_height / 2 + 10, m_width / 2 + 60, m_height / 2 + 40, plate);
    m_format->showContactNames = 1;
    Paint();
    const int with = CountPixels(m_width / 2 - 60, m_height / 2 + 10, m_width / 2 + 60, m_height / 2 + 40, plate);
    m_format->showContactNames = 0;
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, 50);
}

} // namespace
