// The requests of an action made on a worker thread: how they end against
// gateways that answer, fail, refuse the connection or stay silent, and how
// soon a cancel stops them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "messaging/core/GatewayEndpoints.h"
#include "messaging/core/GatewayExchange.h"
#include "tests/support/MessagingFixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using GatewayExchangeTest = tvtest::MessagingFixture;

// Waits (bounded) until the fake gateway has logged count requests.
bool AwaitRequests(const tvtest::FakeGateway& gateway, std::size_t count)
{
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (gateway.Requests().size() < count) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<GatewayRequest> ThreeRequests()
{
    return {{"a", 10}, {"b", 10}, {"c", 10}};
}

// A failure of the HTTP layer ends the action at once: the silent gateway
// costs one time-out, not one for each request.
TEST_F(GatewayExchangeTest, EachKindOfGatewayEndsTheActionAsTheUserIsToldIt)
{
    if (!NeedGateway())
        return;
    tvtest::RefusedGateway refusing;
    ASSERT_TRUE(refusing.Ready());
    SetGatewaySetting("DelaiTotal", "1");
    struct Case {
        const char* name;
        tvtest::GatewayRule rule;
        bool refused; // aimed at the refusing port instead
        GatewayOutcome outcome;
        std::size_t replies;
        std::size_t seen; // requests the gateway saw
    } cases[] = {
        {"answered", {"", "200", "120;1;1;"}, false, GatewayOutcome::Answered, 3, 3},
        {"status 500 only", {"", "500", ""}, false, GatewayOutcome::Unreachable, 3, 3},
        {"dropped", {"", "drop", ""}, false, GatewayOutcome::Unreachable, 1, 1},
        {"silent", {"", "silent", ""}, false, GatewayOutcome::Unreachable, 1, 1},
        {"connection refused", {"", "200", ""}, true, GatewayOutcome::Unreachable, 1, 0},
    };
    for (const Case& c : cases) {
        gateway.ClearRequests();
        gateway.SetRules({c.rule});
        sink.messages.clear();
        CGatewayExchange exchange("Dravelin", c.refused ? refusing.Url() : gateway.Url(), ThreeRequests());
        EXPECT_EQ(RunGatewayExchange(exchange), c.outcome) << c.name;
        EXPECT_EQ(exchange.Replies().size(), c.replies) << c.name;
        EXPECT_EQ(gateway.Requests().size(), c.seen) << c.name;
        const bool told = c.outcome == GatewayOutcome::Unreachable;
        EXPECT_EQ(sink.messages, told ? std::vector<std::string>{kGatewayUnreachable} : std::vector<std::string>{})
            << c.name;
    }
}

TEST_F(GatewayExchangeTest, ACancelEndsASilentRequestWithinASecond)
{
    if (!NeedGateway())
        return;
    SetGatewaySetting("DelaiTotal", "60");
    gateway.SetRules({{"", "silent", ""}});
    CGatewayExchange exchange("Dravelin", gateway.Url(), ThreeRequests());
    exchange.Start();
    ASSERT_TRUE(AwaitRequests(gateway, 1));
    EXPECT_FALSE(exchange.WaitFor(std::chrono::milliseconds(200))) << "the gateway never answers";
    const auto cancelled = Clock::now();
    exchange.Cancel();
    EXPECT_TRUE(exchange.WaitFor(std::chrono::milliseconds(1000)));
    EXPECT_LT(Clock::now() - cancelled, std::chrono::milliseconds(1000));
    exchange.Wait();
    EXPECT_EQ(exchange.Outcome(), GatewayOutcome::Cancelled);
    EXPECT_TRUE(exchange.Replies().empty());
    EXPECT_EQ(gateway.Requests().size(), 1u) << "the requests after it are not made";
}

// The waiter stands in for the wait window: "Annuler" pressed while the
// request runs is an action that did not happen, without a word.
TEST_F(GatewayExchangeTest, ACancelledWaitIsNotToldAsAFailure)
{
    if (!NeedGateway())
        return;
    SetGatewaySetting("DelaiTotal", "60");
    gateway.SetRules({{"", "silent", ""}});
    const WorkWaiter previous = SetWorkWaiter([this](CBackgroundWork& exchange) {
        AwaitRequests(gateway, 1);
        exchange.Cancel();
    });
    GatewayReply reply;
    EXPECT_EQ(RunGatewayRequest("Dravelin", gateway.Url(), {"a", 10}, reply), GatewayOutcome::Cancelled);
    SetWorkWaiter(previous);
    EXPECT_TRUE(reply.cancelled);
    EXPECT_FALSE(reply.transferred);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(GatewayExchangeTest, TheConnectTimeOutNeverPassesTenSeconds)
{
    const struct {
        const char* setting;
        long seconds;
    } cases[] = {{"3", 3}, {"10", 10}, {"60", 10}, {"", 10}};
    for (const auto& c : cases) {
        SetGatewaySetting("DelaiConnexion", c.setting);
        EXPECT_EQ(GetGatewayTimeouts().connectSeconds, c.seconds) << c.setting;
    }
}

} // namespace
