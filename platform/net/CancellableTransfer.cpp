#include "platform/net/CancellableTransfer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace tvnet {

namespace {

// How often a running transfer looks at its cancel flag.
constexpr int kCancelCheckMs = 100;
// How many turns a cut transfer gets to see its connection gone.
constexpr int kTurnsAfterCut = 20;

// Runs the transfer until it ends (true, with its result) or until turns
// polls have passed.
bool RunTurns(CURLM* multi, CURL* curl, int turns, CURLcode& code)
{
    for (int turn = 0; turn < turns; ++turn) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            return true;
        }
        if (running == 0) {
            int left = 0;
            code = CURLE_COULDNT_CONNECT; // no message: treated as a failed transfer
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                    code = message->data.result;
            return true;
        }
        curl_multi_poll(multi, nullptr, 0, kCancelCheckMs, nullptr);
    }
    return false;
}

} // namespace

void EnsureCurl()
{
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

void CConnectionCutter::Attach(CURL* curl)
{
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &CConnectionCutter::Open);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &CConnectionCutter::Close);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
}

curl_socket_t CConnectionCutter::Open(void* self, curlsocktype, curl_sockaddr* address)
{
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        static_cast<CConnectionCutter*>(self)->m_open.push_back(socket);
    return socket;
}

int CConnectionCutter::Close(void* self, curl_socket_t socket)
{
    std::erase(static_cast<CConnectionCutter*>(self)->m_open, socket);
    return ::close(socket);
}

void CConnectionCutter::Cut()
{
    for (curl_socket_t socket : m_open)
        ::shutdown(socket, SHUT_RDWR);
}

CURLcode PerformCancellable(CURLM* multi, CURL* curl, const std::atomic<bool>* cancel, bool& cancelled,
                            CConnectionCutter* cutter)
{
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode code = CURLE_OK;
    while (!RunTurns(multi, curl, 1, code)) {
        if (cancel && cancel->load()) {
            if (cutter) {
                cutter->Cut();
                // The server's last answer may have come with the cancel.
                if (RunTurns(multi, curl, kTurnsAfterCut, code) && code == CURLE_OK)
                    break;
            }
            cancelled = true;
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
    }
    curl_multi_remove_handle(multi, curl);
    return code;
}

} // namespace tvnet
