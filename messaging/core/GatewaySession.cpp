/*
 * Implements the gateway session over libcurl. The constructor creates one easy handle with the
 * options common to every request, and a multi handle that lets a transfer be stopped while it
 * runs. Each Request points the easy handle at a new address and a new bounded buffer. KeepBytes
 * fills that buffer and stops the transfer when it is full. Request then turns the curl result and
 * HTTP status into a GatewayReply. Both handles and the header list live until the destructor
 * frees them.
 */
#include "messaging/core/GatewaySession.h"

#include <curl/curl.h>

#include <cstring>

#include "messaging/core/GatewayEndpoints.h"
#include "platform/net/CancellableTransfer.h"

namespace {

// The buffer of one request and its byte cap, handed to KeepBytes as CURLOPT_WRITEDATA; it lives
// on Request's stack for that call only.
struct Sink {
    std::string* bytes;
    std::size_t limit;
};

// Keeps the first limit bytes; what comes after is not wanted, so the
// transfer stops there.
size_t KeepBytes(char* data, size_t size, size_t count, void* user)
{
    Sink* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // The append below never passes the limit, so room cannot wrap. Example: limit 10, 8 bytes
    // held, a chunk of 5: 2 are kept and 0 is returned, which libcurl turns into
    // CURLE_WRITE_ERROR.
    const size_t room = sink->limit - sink->bytes->size();
    sink->bytes->append(data, n < room ? n : room);
    return n <= room ? n : 0;
}

} // namespace

std::string GatewayReply::Text() const
{
    // strlen stops at the first zero byte, so bytes "OK\0xx" give the text "OK".
    return bytes.substr(0, std::strlen(bytes.c_str()));
}

std::string GatewayAddress(const std::string& host, const std::string& objectName)
{
    std::string base = host.find("://") == std::string::npos ? "http://" + host : host;
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + objectName;
}

CGatewaySession::CGatewaySession(const char* agent, std::string host) : m_host(std::move(host)), m_agent(agent)
{
    tvnet::EnsureCurl();
    CURL* curl = curl_easy_init();
    m_curl = curl;
    m_multi = curl_multi_init();
    // If the easy handle failed, no option is set and m_headers stays null; Request then returns a
    // reply that is not transferred.
    if (!curl)
        return;
    const GatewayTimeouts timeouts = GetGatewayTimeouts();
    // The list is kept in m_headers because libcurl reads it at each transfer; it is freed only in
    // the destructor.
    m_headers = curl_slist_append(nullptr, "Accept: text/*");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, m_agent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(m_headers));
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Redirects are not followed, so a 3xx is a transferred reply with that status and no bytes,
    // not an answer.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeouts.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl sends a request again, unasked, when a reused connection dies
    // before the reply: a second SMS or fax list. Each request has its own.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBytes);
}

CGatewaySession::~CGatewaySession()
{
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
    if (m_headers)
        curl_slist_free_all(static_cast<curl_slist*>(m_headers));
}

GatewayReply CGatewaySession::Request(const std::string& objectName, std::size_t maxReply,
                                      const std::atomic<bool>* cancel)
{
    GatewayReply reply;
    CURL* curl = static_cast<CURL*>(m_curl);
    CURLM* multi = static_cast<CURLM*>(m_multi);
    if (!curl || !multi)
        return reply;
    const std::string address = GatewayAddress(m_host, objectName);
    std::string bytes;
    Sink sink{&bytes, maxReply};
    // The URL and buffer are set anew on each call because one handle serves all of a session's
    // requests.
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // PerformCancellable sets reply.cancelled; a stopped request returns with transferred false
    // and no bytes.
    const CURLcode code = tvnet::PerformCancellable(multi, curl, cancel, reply.cancelled);
    if (reply.cancelled)
        return reply;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A reply cut at its maximum size stops the transfer on purpose.
    const bool cut = code == CURLE_WRITE_ERROR && bytes.size() == maxReply;
    if (code != CURLE_OK && !cut)
        return reply;
    reply.transferred = true;
    reply.status = status;
    // Any other status is transferred with its code, but its bytes are dropped.
    if (status == 200)
        reply.bytes = std::move(bytes);
    return reply;
}
