#pragma once
// One libcurl transfer driven on a multi handle that wakes at least every
// tenth of a second to look at a cancel flag, so that "Annuler" ends it at
// once whatever the server does; the time-outs are the easy handle's own.
#include <atomic>
#include <vector>

#include <curl/curl.h>

namespace tvnet {

// curl_global_init once for the process.
void EnsureCurl();

// The sockets of an easy handle, kept so that a cancel can cut them. A
// protocol that talks on after a transfer (SMTP ends the message with "."
// and says QUIT, waiting for the answers) would otherwise hold a stopped
// transfer until the server answers, and end a half-sent message as if it
// were whole: on a cut connection libcurl fails the transfer at once.
class CConnectionCutter {
public:
    // Takes over the opening and closing of curl's sockets.
    void Attach(CURL* curl);
    // Shuts down every open socket: the next read or write fails.
    void Cut();

private:
    static curl_socket_t Open(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int Close(void* self, curl_socket_t socket);

    std::vector<curl_socket_t> m_open;
};

// Performs curl on multi. When *cancel becomes true the transfer stops:
// cancelled is set and the result is CURLE_ABORTED_BY_CALLBACK. With a
// cutter its connection is cut and libcurl lets the transfer fail before it
// is removed.
CURLcode PerformCancellable(CURLM* multi, CURL* curl, const std::atomic<bool>* cancel, bool& cancelled,
                            CConnectionCutter* cutter = nullptr);

} // namespace tvnet
