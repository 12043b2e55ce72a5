// The route panel's points, buttons, offsets and computation, with the map
// view and the window side recorded and the search faked or real.
#include "routing/panel/RoutePanelModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "routing/panel/RouteOptionsValues.h"
#include "tests/routing/core/MapNet.h"

using namespace routetest;

namespace {

// Keeps every map-view call as one text entry, in call order, so a test can compare the whole
// sequence at once; only counts are kept, never the coordinates or points passed.
struct RecordingView : IRouteMapView {
    void SetRoute(int count, const float*) override { log.push_back("route " + std::to_string(count)); }
    void ClearRoute() override { log.push_back("clear route"); }
    void SetRouteSteps(const RoutePoint*, int count) override { log.push_back("steps " + std::to_string(count)); }
    void ClearRouteSteps() override { log.push_back("clear steps"); }
    void Redraw() override { log.push_back("redraw"); }
    std::vector<std::string> log;
};

// Stands in for the host application: the busy flag is handed out by reference, so the model sets
// and clears the test's own bool, and every host call except Pump is logged.
struct RecordingHost : IRouteComputeHost {
    bool& BusyFlag() override { return busy; }
    // Logging the busy state at each refresh shows whether the flag was already set when the
    // controls were refreshed, as in "refresh busy" before "open".
    void RefreshControls() override { log.push_back(busy ? "refresh busy" : "refresh"); }
    void OpenProgress() override { log.push_back("open"); }
    void CloseProgress() override { log.push_back("close"); }
    void SetLegText(const std::string& text) override { log.push_back("leg " + text); }
    void SetStepText(const std::string& text) override { log.push_back("step " + text); }
    // Pump logs nothing and only runs onPump, so a test can act on the model while a computation
    // is in progress: read its buttons or request a cancel.
    void Pump(int) override
    {
        if (onPump)
            onPump();
    }
    void ShowMessage(const std::string& text) override { log.push_back("message " + text); }
    // Only the road book's row count is logged, so a road book shown after a failure appears as
    // "book 0".
    void ShowRoadBook(const RoadBookLegs& legs) override { log.push_back("book " + std::to_string(legs.RowCount())); }
    bool busy = false;
    std::function<void()> onPump;
    std::vector<std::string> log;
    // True when the entry occurs anywhere in the log, whatever its position.
    bool Has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
};

// A leg computer that gives a fixed result, or cancels at its first pump.
struct FakeSearch {
    // Returned by every call; with kRouteOk the call also fills the polyline and three instruction
    // lines.
    int error = kRouteOk;
    // When set, the call stops with kRouteCancelled at its first pump if the cancel object reports
    // a request, before it fills anything.
    bool cancelDuringSelection = false;
    int calls = 0;
    // The options of the last call, so a test can check the values the model converted from the
    // panel's text fields.
    RouteOptions seen;
    RouteLegComputer Computer()
    {
        // The lambda captures this, so the FakeSearch must outlive every Compute given its
        // computer; the two route points are ignored.
        return [this](const RoutePoint&, const RoutePoint&, const RouteOptions& o, CRouteResult& result,
                      std::vector<float>& polyline, const RouteCancel* cancel, const RouteLegHooks& hooks) {
            ++calls;
            seen = o;
            // The step text is reported before any cancel check or error, so it reaches the host's
            // log even when the call then fails.
            hooks.step("S\xE9lection du r\xE9seau routier...");
            if (cancelDuringSelection && cancel->PumpAndCheck(1))
                return static_cast<int>(kRouteCancelled);
            if (error == kRouteOk) {
                // Three x,y pairs, which the view logs as "route 3".
                polyline = {5, 47, 5.01f, 47, 5.02f, 47};
                // Two roads of 760 m and the arrival.
                result.instructions.resize(3);
                result.instructions[0].distance = result.instructions[1].distance = 760;
                std::snprintf(result.instructions[0].text, sizeof result.instructions[0].text, "Rue Haute");
                std::snprintf(result.instructions[1].roadNumber, sizeof result.instructions[1].roadNumber, "N 7");
                // The third line is the arrival, with a distance of -1 and a total time of 90.
                result.instructions[2].code = kArrival;
                result.instructions[2].distance = -1;
                result.instructions[2].totalTime = 90;
            }
            // Any error other than kRouteOk comes back with the polyline and result left as the
            // model passed them.
            return error;
        };
    }
};

// Each test builds two roads of 760 joined end to end along y 47: segment 1 runs from x 5.0 to
// 5.01 and segment 2 from 5.01 to 5.02.
class RoutePanelModelTest : public ::testing::Test {
protected:
    RoutePanelModelTest()
    {
        Road a{Way(1, 5.0f, 47.0f, 5.01f, 47.0f, 760)}, b{Way(2, 5.01f, 47.0f, 5.02f, 47.0f, 760)};
        a.type = b.type = "Rue";
        a.name = "Haute";
        b.name = "Basse";
        // Road a gets the house ranges 2 to 40 and 1 to 39, so the number 12 used by AddBoth lies
        // in its first range.
        a.spec.firstRangeStart = 2;
        a.spec.firstRangeEnd = 40;
        a.spec.secondRangeStart = 1;
        a.spec.secondRangeEnd = 39;
        net = std::make_unique<MapNet>(std::vector<Road>{a, b});
        model = std::make_unique<CRoutePanelModel>(&net->Geocoder());
        // The view is set before any point is added, so every add reaches the view's log; the road
        // book callback keeps one row count per call.
        model->SetView(&view);
        model->SetRoadBook([this](const RoadBookLegs& legs) { bookRows.push_back(legs.RowCount()); });
    }
    // Adds number 12 at a quarter of road 1 and a numberless point at the middle of road 2; an
    // ASSERT failure here returns only from this helper, not from the test.
    void AddBoth()
    {
        ASSERT_EQ(model->AddRoutePoint(net->Segment(1), 12, 0.25f, 1, 0, 0), AddPointResult::Added);
        ASSERT_EQ(model->AddRoutePoint(net->Segment(2), 0, 0.5f, 1, 0, 0), AddPointResult::Added);
    }

    std::unique_ptr<MapNet> net;
    RecordingView view;
    RecordingHost host;
    std::vector<int> bookRows;
    std::unique_ptr<CRoutePanelModel> model;
    // Default option values; the computation test expects them to reach the leg computer as a
    // maximum speed of 130.
    RouteOptionsValues options;
};

} // namespace

TEST_F(RoutePanelModelTest, AddingRefusesAThirdADuplicateAndNoRoad)
{
    ASSERT_TRUE(net->ok);
    // A null segment is refused before any other check, even with no point in the list yet.
    EXPECT_EQ(model->AddRoutePoint(nullptr, 0, 0.5f, 1, 0, 0), AddPointResult::NoSegment);
    ASSERT_EQ(model->AddRoutePoint(net->Segment(1), 12, 0.25f, 1, 0.5f, 0.25f), AddPointResult::Added);
    // The same segment with the same house number as the first point counts as a duplicate, and
    // the list keeps one point.
    EXPECT_EQ(model->AddRoutePoint(net->Segment(1), 12, 0.25f, 1, 0, 0), AddPointResult::Duplicate);
    EXPECT_EQ(model->PointCount(), 1);
    EXPECT_EQ(model->AddRoutePoint(net->Segment(1), 14, 0.30f, 1, 0, 0), AddPointResult::Added)
        << "the same road at another number";
    // The third point is refused as Full although its road is a new one.
    EXPECT_EQ(model->AddRoutePoint(net->Segment(2), 0, 0.5f, 1, 0, 0), AddPointResult::Full);
    EXPECT_EQ(model->PointCount(), 2);
    const RoutePoint& p = model->Point(0);
    // The point lies at its fraction along the road: 5.0 + 0.25 × (5.01 − 5.0) = 5.0025, with y
    // unchanged on this level road.
    EXPECT_NEAR(p.x, 5.0025f, 1e-5);
    EXPECT_FLOAT_EQ(p.y, 47.0f);
    EXPECT_FLOAT_EQ(p.offsetX, 0.5f);
    EXPECT_EQ(p.segment.Country(), net->Segment(1)->Country()) << "a copy with its country";
    // Each add clears any route, hands the view the full step list (1 step, then 2) and redraws.
    EXPECT_EQ(view.log, (std::vector<std::string>{"clear route", "steps 1", "redraw", "clear route", "steps 2",
                                                  "redraw"}));
    // Columns 0, 1 and 2 hold the house number, the type word and the name; a row past the points
    // gives an empty string.
    EXPECT_EQ(model->CellText(0, 0), "12");
    EXPECT_EQ(model->CellText(0, 1), "Rue ") << "the type word keeps its blank";
    EXPECT_EQ(model->CellText(0, 2), "Haute");
    EXPECT_EQ(model->CellText(2, 2), "") << "past the points";
}

TEST_F(RoutePanelModelTest, ListOperationsMoveThePointsAndForgetTheRoute)
{
    AddBoth();
    FakeSearch search;
    model->Compute(options, host, search.Computer());
    ASSERT_TRUE(model->RouteComputed());
    // Reverse swaps the two points and returns the selected row's new index: row 0 becomes row 1.
    EXPECT_EQ(model->Reverse(0), 1);
    EXPECT_FALSE(model->RouteComputed()) << "reversing forgets the route";
    EXPECT_TRUE(model->Polyline().empty());
    EXPECT_EQ(bookRows.back(), 0) << "the road book is emptied";
    EXPECT_EQ(model->Point(0).segment.id, 2);
    EXPECT_EQ(model->Point(1).houseNumber, 12);
    // MoveUp and MoveDown return the selected row's new index and leave it unchanged at either end
    // of the list.
    EXPECT_EQ(model->MoveUp(1), 0);
    EXPECT_EQ(model->Point(0).segment.id, 1);
    EXPECT_EQ(model->MoveUp(0), 0) << "the first point stays";
    EXPECT_EQ(model->MoveDown(0), 1);
    EXPECT_EQ(model->MoveDown(1), 1) << "the last point stays";
    // After a delete no row is selected, hence -1; an index past the end also gives -1 and removes
    // nothing.
    EXPECT_EQ(model->DeletePoint(0), -1);
    EXPECT_EQ(model->PointCount(), 1);
    EXPECT_EQ(model->Point(0).segment.id, 1);
    EXPECT_EQ(model->DeletePoint(5), -1);
    EXPECT_EQ(model->PointCount(), 1);
    view.log.clear();
    model->ClearRoutes();
    EXPECT_EQ(model->PointCount(), 0);
    // Clearing drops the points, the route and the drawn steps, then redraws once.
    EXPECT_EQ(view.log, (std::vector<std::string>{"clear route", "clear steps", "redraw"}));
}

TEST_F(RoutePanelModelTest, ButtonsFollowThePointsTheSelectionAndTheComputation)
{
    // With no point and no row selected only adding can be on, and it follows the second argument,
    // as the next check shows.
    RoutePanelButtons b = model->Buttons(-1, true, true);
    EXPECT_FALSE(b.clear);
    EXPECT_TRUE(b.add);
    EXPECT_FALSE(model->Buttons(-1, false, true).add) << "results no longer current";
    AddBoth();
    // Row 1 is the last of two points, so it can move up but not down.
    b = model->Buttons(1, true, true);
    EXPECT_FALSE(b.add) << "two points already";
    EXPECT_TRUE(b.compute && b.reverse && b.clear && b.remove && b.up);
    EXPECT_FALSE(b.down);
    b = model->Buttons(0, false, false);
    EXPECT_TRUE(b.down);
    EXPECT_FALSE(b.up);
    // With no row selected there is nothing to remove.
    EXPECT_FALSE(model->Buttons(-1, false, false).remove);
    // During the computation every button is off.
    FakeSearch search;
    RoutePanelButtons during;
    // The hook runs while Compute is in progress, so it captures the buttons as they are during
    // the computation.
    host.onPump = [&] { during = model->Buttons(0, true, true); };
    model->Compute(options, host, search.Computer());
    EXPECT_FALSE(during.compute || during.clear || during.remove || during.down || during.reverse);
    // Deleting both points after a computed route turns Clear off, so the deletes forget the route
    // as well.
    model->DeletePoint(0);
    model->DeletePoint(0);
    EXPECT_FALSE(model->Buttons(-1, false, false).clear) << "deleting the last point forgets the route";
}

TEST_F(RoutePanelModelTest, AComputationShowsItsStepsAndHandsTheRouteOn)
{
    AddBoth();
    FakeSearch search;
    view.log.clear();
    model->Compute(options, host, search.Computer());
    EXPECT_EQ(search.calls, 1);
    // The default speed text reaches the leg computer as the number 130.
    EXPECT_FLOAT_EQ(search.seen.maxSpeed, 130);
    // The busy flag is set before the first refresh and cleared before the last; the progress
    // dialog opens before the leg starts and closes before the road book gets its three lines.
    EXPECT_EQ(host.log, (std::vector<std::string>{"refresh busy", "open", "leg D\xE9part -> Arriv\xE9" "e",
                                                  "step S\xE9lection du r\xE9seau routier...", "close", "refresh",
                                                  "book 3"}));
    EXPECT_FALSE(host.busy);
    // The view's earlier route is cleared before the new three-point polyline is handed over and
    // drawn.
    EXPECT_EQ(view.log, (std::vector<std::string>{"clear route", "route 3", "redraw"}));
    EXPECT_TRUE(model->RouteComputed());
    EXPECT_EQ(model->Legs().legCount, 1);

    // A second click while the application is busy does nothing.
    host.busy = true;
    host.log.clear();
    model->Compute(options, host, search.Computer());
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(model->RouteComputed());
}

TEST_F(RoutePanelModelTest, RefusalsAndFailures)
{
    FakeSearch search;
    // With no points Compute never calls the leg computer.
    model->Compute(options, host, search.Computer());
    EXPECT_EQ(search.calls, 0) << "fewer than two points";
    AddBoth();
    // Option values that Compute refuses before starting: a speed of zero or one that is not a
    // number is refused silently, while the cheapest mode with a zero town cost rate shows
    // kInvalidCostsMessage.
    const struct {
        const char* name;
        std::string speed;
        int mode;
        std::string town;
    } refused[] = {{"zero speed", "0", kFastest, "0.80"},
                   {"no number", "abc", kFastest, "0.80"},
                   {"cheapest with a zero rate", "90", kCheapest, "0"}};
    for (const auto& c : refused) {
        host.log.clear();
        options.maxSpeed = c.speed;
        options.mode = c.mode;
        options.costTown = c.town;
        model->Compute(options, host, search.Computer());
        EXPECT_EQ(search.calls, 0) << c.name;
        // A refusal never leaves the busy flag set.
        EXPECT_FALSE(host.busy) << c.name;
        if (c.mode == kCheapest)
            EXPECT_EQ(host.log, (std::vector<std::string>{std::string("message ") + kInvalidCostsMessage}));
        else
            EXPECT_TRUE(host.log.empty()) << c.name << ": no message";
    }
    // Valid defaults again, so this time the leg computer runs and fails.
    options = RouteOptionsValues();
    search.error = kRouteNoDeparture;
    host.log.clear();
    model->Compute(options, host, search.Computer());
    EXPECT_TRUE(host.Has(std::string("message ") + RouteErrorText(kRouteNoDeparture)));
    // The error message must come before the progress dialog is closed.
    EXPECT_LT(std::find(host.log.begin(), host.log.end(), std::string("message ") + RouteErrorText(2)),
              std::find(host.log.begin(), host.log.end(), std::string("close")))
        << "shown while the progress dialog is open";
    // After a failure the road book is still shown, with no row.
    EXPECT_EQ(host.log.back(), "book 0") << "the road book is shown empty";
    EXPECT_FALSE(model->RouteComputed());
}

TEST_F(RoutePanelModelTest, InterruptedComputationLeavesNoRouteAndNoMessage)
{
    AddBoth();
    FakeSearch search;
    search.cancelDuringSelection = true;
    // The cancel is requested during the first pump of the computation.
    host.onPump = [&] { model->RequestCancel(); };
    model->Compute(options, host, search.Computer());
    EXPECT_FALSE(model->RouteComputed());
    EXPECT_TRUE(model->Polyline().empty());
    // rfind at position 0 tests whether an entry starts with "message"; no entry may.
    for (const std::string& entry : host.log)
        EXPECT_NE(entry.rfind("message", 0), 0u) << entry;
    EXPECT_FALSE(host.Has("book 0")) << "the road book is not shown";
    EXPECT_FALSE(host.busy);
    EXPECT_FALSE(model->Computing());
    EXPECT_EQ(search.calls, 0) << "cancelled at the first pump, before the leg";

    // The next computation starts with the flag cleared.
    host.onPump = nullptr;
    model->Compute(options, host, search.Computer());
    EXPECT_TRUE(model->RouteComputed());
}

TEST_F(RoutePanelModelTest, TheRealSearchNamesBothEnds)
{
    ASSERT_TRUE(net->ok);
    AddBoth();
    options.maxSpeed = "90";
    // Without a leg computer argument Compute runs the real search on the two-road net.
    model->Compute(options, host);
    ASSERT_TRUE(model->RouteComputed()) << ::testing::PrintToString(host.log);
    // The start label joins the house number, type word and name; the numberless end has only the
    // type word and name.
    EXPECT_STREQ(model->Result().startLabel, "12 Rue Haute");
    EXPECT_STREQ(model->Result().endLabel, "Rue Basse");
    const RoadBookLegs legs = model->Legs();
    ASSERT_GT(legs.RowCount(), 0);
    EXPECT_EQ(legs.Row(legs.RowCount() - 1)->code, kArrival);
    // The polyline holds x,y pairs, so its size is even.
    EXPECT_EQ(model->Polyline().size() % 2, 0u);
}

// SearchedStepOffsets sets ox and oy to a small sideways offset from the road at the given
// fraction, its side chosen by the house number's parity.
TEST(SearchedStepOffsets, SideByParityAndNoNaNOnARepeatedPoint)
{
    auto segs = MakeSegments({Way(1, 5.0f, 47.0f, 5.0f, 47.01f, 1100)}); // northward
    // An even first range start: on this northward road 12 goes to the +x side and 13 to the −x
    // side.
    segs[0].firstRangeStart = 2;
    float ox = 0, oy = 0;
    SearchedStepOffsets(segs[0], 0.5f, 12, ox, oy);
    // The expected 9.000009e-6 equals 1/111111, the whole offset lying along x for a road running
    // along y.
    EXPECT_NEAR(ox, 9.000009e-6f, 1e-9) << "same parity as the first range: +n";
    EXPECT_NEAR(oy, 0, 1e-12);
    SearchedStepOffsets(segs[0], 0.5f, 13, ox, oy);
    EXPECT_NEAR(ox, -9.000009e-6f, 1e-9);
    // House number 0 gives no offset at all.
    SearchedStepOffsets(segs[0], 0.5f, 0, ox, oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);

    auto east = MakeSegments({Way(2, 5.0f, 47.0f, 5.01f, 47.0f, 760)});
    SearchedStepOffsets(east[0], 0.5f, 4, ox, oy);
    // On an eastward road the offset lies along y, divided by the cosine of the first x taken in
    // degrees: −1/(cos(5°) × 111111).
    EXPECT_NEAR(oy, -1.0 / (std::cos(5.0 * 0.017453292519943295) * 111111), 1e-9)
        << "the cosine of the first longitude";

    // A zero-length road has no direction; the offsets fall back to zero rather than NaN.
    auto still = MakeSegments({Way(3, 5.0f, 47.0f, 5.0f, 47.0f, 0)});
    SearchedStepOffsets(still[0], 0.5f, 4, ox, oy);
    EXPECT_FALSE(std::isnan(ox) || std::isnan(oy));
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
}
