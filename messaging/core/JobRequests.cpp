/*
 * Runs the planned requests of an SMS or fax job in a single gateway exchange. It then walks the
 * plan in order against the replies to update the caller's credit, sent and refused counts. The
 * user is told once of an unreachable gateway or a cancellation, and once of the replies that were
 * neither accepted nor refused.
 */
#include "messaging/core/JobRequests.h"

#include "messaging/core/GatewayExchange.h"
#include "messaging/core/MessagingEnvironment.h"

namespace {

// The count of recipients whose reply was not one of the gateway's answers goes into this message.
std::string UnclearRepliesText(int recipients)
{
    return "Le service d'envoi a fait une r\xE9ponse incompr\xE9hensible pour " + std::to_string(recipients) +
           " destinataire(s) : leur envoi n'est ni confirm\xE9 ni refus\xE9. Consultez l'historique du service "
           "avant de leur envoyer \xE0 nouveau.";
}

} // namespace

void CJobRequests::Add(std::string name, int count)
{
    m_planned.push_back({std::move(name), count});
}

void CJobRequests::Run(const char* agent, Endpoint host, ReplyVerdict (*judge)(const std::string& reply),
                       int& credits, int& sent, int& refused, const std::string& unreachableText,
                       const std::string& cancelledText)
{
    // Empty names get no request, so the replies line up only with the non-empty plan entries;
    // made walks them in step below.
    std::vector<GatewayRequest> requests;
    for (const Planned& p : m_planned)
        if (!p.name.empty())
            requests.push_back({p.name, 10});
    CGatewayExchange exchange(agent, GetEndpoint(host), std::move(requests));
    const GatewayOutcome outcome = RunGatewayExchange(exchange, UnreachableReport::Silent);
    if (outcome == GatewayOutcome::Unreachable)
        MessagingEnvironment::Get().Tell(unreachableText);
    else if (outcome == GatewayOutcome::Cancelled && !cancelledText.empty())
        MessagingEnvironment::Get().Tell(cancelledText);
    const std::vector<GatewayReply>& replies = exchange.Replies();
    std::size_t made = 0;
    int unclear = 0; // recipients whose reply was no answer of the gateway's
    for (const Planned& p : m_planned) {
        if (p.name.empty()) {
            refused += p.count;
            continue;
        }
        // Example: plan A(3), empty(2), B(1), C(4) with two transferred replies: A is judged, 2
        // are refused, B is judged, and C stops the walk because made equals the reply count.
        if (made == replies.size() || !replies[made].transferred)
            break; // the job stops with the counts reached
        const GatewayReply& reply = replies[made++];
        // A request that was made but answered with another status counts neither way, and the
        // walk goes on.
        if (reply.status != 200)
            continue;
        switch (judge(reply.Text())) {
        case ReplyVerdict::Accepted:
            sent += p.count;
            credits -= p.count;
            break;
        case ReplyVerdict::Refused: refused += p.count; break;
        case ReplyVerdict::NotAnAnswer: unclear += p.count; break;
        }
    }
    // The total is told in one message, after every reply has been judged.
    if (unclear > 0)
        MessagingEnvironment::Get().Tell(UnclearRepliesText(unclear));
}
