#include "messaging/core/GatewayExchange.h"

#include "messaging/core/MessagingEnvironment.h"

namespace {

GatewayWaiter& TheWaiter()
{
    static GatewayWaiter waiter;
    return waiter;
}

} // namespace

CGatewayExchange::CGatewayExchange(const char* agent, const std::string& host, std::vector<GatewayRequest> requests)
    : m_session(agent, host), m_requests(std::move(requests))
{
}

CGatewayExchange::~CGatewayExchange()
{
    Cancel();
    if (m_worker.joinable())
        m_worker.join();
}

void CGatewayExchange::Start()
{
    m_worker = std::thread([this] { Run(); });
}

void CGatewayExchange::Run()
{
    for (const GatewayRequest& request : m_requests) {
        if (m_cancel.load()) {
            m_cut = true;
            break;
        }
        GatewayReply reply = m_session.Request(request.objectName, request.maxReply, &m_cancel);
        if (reply.cancelled) {
            m_cut = true;
            break;
        }
        const bool failed = !reply.transferred;
        m_replies.push_back(std::move(reply));
        if (failed)
            break;
    }
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_endedSignal.notify_all();
}

bool CGatewayExchange::WaitFor(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_endedSignal.wait_for(lock, limit, [this] { return m_ended; });
}

void CGatewayExchange::Wait()
{
    {
        std::unique_lock lock(m_mutex);
        m_endedSignal.wait(lock, [this] { return m_ended; });
    }
    if (m_worker.joinable())
        m_worker.join();
}

bool CGatewayExchange::Ended() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

void CGatewayExchange::Cancel()
{
    m_cancel.store(true);
}

GatewayOutcome CGatewayExchange::Outcome() const
{
    if (m_cut)
        return GatewayOutcome::Cancelled;
    bool answered = m_replies.empty() && m_requests.empty();
    for (const GatewayReply& reply : m_replies) {
        if (!reply.transferred)
            return GatewayOutcome::Unreachable;
        answered = answered || reply.status == 200;
    }
    return answered ? GatewayOutcome::Answered : GatewayOutcome::Unreachable;
}

GatewayWaiter SetGatewayWaiter(GatewayWaiter waiter)
{
    GatewayWaiter previous = std::move(TheWaiter());
    TheWaiter() = std::move(waiter);
    return previous;
}

GatewayOutcome RunGatewayExchange(CGatewayExchange& exchange, UnreachableReport report)
{
    exchange.Start();
    if (const GatewayWaiter& waiter = TheWaiter())
        waiter(exchange);
    exchange.Wait();
    const GatewayOutcome outcome = exchange.Outcome();
    if (outcome == GatewayOutcome::Unreachable && report == UnreachableReport::Tell)
        MessagingEnvironment::Get().Tell(kGatewayUnreachable);
    return outcome;
}

GatewayOutcome RunGatewayRequest(const char* agent, const std::string& host, const GatewayRequest& request,
                                 GatewayReply& reply, UnreachableReport report)
{
    CGatewayExchange exchange(agent, host, {request});
    const GatewayOutcome outcome = RunGatewayExchange(exchange, report);
    reply = exchange.Replies().empty() ? GatewayReply{} : exchange.Replies().front();
    reply.cancelled = outcome == GatewayOutcome::Cancelled;
    return outcome;
}
