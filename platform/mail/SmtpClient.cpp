/*
 * SubmitSmtp checks the server settings and then builds one libcurl easy handle for an SMTP upload
 * of a finished message. It runs that handle through a multi handle with PerformCancellable, so
 * that a cancel flag can cut the sockets. ReadUpload streams the message from an Upload cursor,
 * and libcurl's debug trace feeds a Dialogue that keeps the last known command verb, the last RCPT
 * address and the server's last reply. On failure, Classify turns the libcurl code, that reply's
 * code and that verb into an SmtpOutcome, and the reply and libcurl's error text go into the
 * result.
 */
#include "platform/mail/SmtpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/net/CancellableTransfer.h"

namespace tvmail {

namespace {

// The server's words kept for a message: enough for any reply line.
constexpr std::size_t kReplyLimit = 400;

// Holds a reference to the message, which must outlive the transfer; offset counts the bytes
// already handed to libcurl.
struct Upload {
    const std::string& data;
    std::size_t offset = 0;
};

// Copies at most size * count bytes from the offset on. Once the offset reaches the end it returns
// 0, which libcurl takes as the end of the upload: a 1000-byte message read into a 16384-byte
// buffer gives 1000, then 0.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, upload->data.size() - upload->offset);
    std::memcpy(buffer, upload->data.data() + upload->offset, n);
    upload->offset += n;
    return n;
}

std::string ServerUrl(const SmtpServer& server)
{
    const bool bracket = server.host.find(':') != std::string::npos; // IPv6 literal
    const std::string host = bracket ? "[" + server.host + "]" : server.host;
    return (server.security == SmtpSecurity::Tls ? "smtps://" : "smtp://") + host + ":" +
           std::to_string(server.port);
}

// CURL and CURLM are both void: a deleter each.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// What the dialogue with the server has come to, from libcurl's trace: the
// last command sent (its verb only: a login's lines are never kept) and the
// server's last reply before QUIT.
class Dialogue {
public:
    // Only the protocol lines in each direction are looked at; data and TLS notes are ignored. The
    // callback must return 0.
    static int Trace(CURL*, curl_infotype type, char* data, std::size_t size, void* user)
    {
        auto* self = static_cast<Dialogue*>(user);
        const std::string_view text(data, size);
        if (type == CURLINFO_HEADER_IN)
            self->Heard(text);
        else if (type == CURLINFO_HEADER_OUT)
            self->Said(text);
        return 0;
    }

    const std::string& LastVerb() const { return m_verb; }
    const std::string& LastRecipient() const { return m_recipient; }
    const std::string& Reply() const { return m_reply; }
    // The code of the server's last reply (0 when it said nothing).
    long ReplyCode() const
    {
        // "550 5.1.1 unknown" gives 550; an empty or non-numeric reply gives 0.
        if (m_reply.size() < 3 || !std::all_of(m_reply.begin(), m_reply.begin() + 3, [](char c) {
                return c >= '0' && c <= '9';
            }))
            return 0;
        return std::stol(m_reply.substr(0, 3));
    }

private:
    void Heard(std::string_view line)
    {
        // Once QUIT has gone out, the server's farewell no longer replaces the reply that explains
        // the failure.
        if (m_quit)
            return; // the goodbye after a failure is not its reason
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        // A new reply starts only after the previous one ended; continuation lines are joined with
        // a blank.
        if (m_replyEnded)
            m_reply.clear();
        // "250-..." goes on in the next line, "250 ..." ends the reply.
        m_replyEnded = line.size() < 4 || line[3] != '-';
        std::string clean;
        for (char c : line)
            clean += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        if (!m_reply.empty())
            m_reply += ' ';
        m_reply += clean;
        // The reply is cut at kReplyLimit bytes, whatever it holds.
        if (m_reply.size() > kReplyLimit)
            m_reply.resize(kReplyLimit);
    }
    void Said(std::string_view line)
    {
        static const char* const kVerbs[] = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA"};
        const std::string_view verb = line.substr(0, line.find_first_of(" \r\n"));
        m_quit = m_quit || verb == "QUIT";
        // A line whose first word is not a listed verb, such as QUIT or a line of a login
        // exchange, leaves m_verb as it was.
        for (const char* known : kVerbs) {
            if (verb != known)
                continue;
            m_verb = known;
            if (m_verb == "RCPT") {
                const std::size_t open = line.find('<'), close = line.find('>');
                m_recipient = open < close && close != std::string_view::npos
                                  ? std::string(line.substr(open + 1, close - open - 1))
                                  : std::string();
            }
        }
    }

    std::string m_verb, m_recipient, m_reply;
    // m_replyEnded starts true, so the first line heard starts a fresh reply.
    bool m_replyEnded = true, m_quit = false;
};

// The outcome of a failed transfer, from libcurl's code and where the
// dialogue stood.
SmtpOutcome Classify(CURLcode code, long replyCode, const Dialogue& dialogue)
{
    // Codes with a clear meaning map straight to an outcome. The connection-level codes listed
    // below fall through to be judged from the reply, and any other code is Failed.
    const std::string& verb = dialogue.LastVerb();
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return SmtpOutcome::HostUnknown;
    case CURLE_COULDNT_CONNECT: return SmtpOutcome::Unreachable;
    case CURLE_OPERATION_TIMEDOUT: return SmtpOutcome::NoAnswer;
    case CURLE_USE_SSL_FAILED: return SmtpOutcome::NoStartTls;
    case CURLE_PEER_FAILED_VERIFICATION: return SmtpOutcome::CertificateRefused;
    case CURLE_SSL_CONNECT_ERROR: return SmtpOutcome::TlsFailed;
    case CURLE_LOGIN_DENIED: return SmtpOutcome::LoginRefused;
    case CURLE_ABORTED_BY_CALLBACK: return SmtpOutcome::Cancelled;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_PARTIAL_FILE:
    case CURLE_UPLOAD_FAILED:
        break;
    default: return SmtpOutcome::Failed;
    }
    // A refusal is a reply of the 4xx or 5xx kinds to a command.
    if (replyCode >= 400 && replyCode < 600) {
        if (verb == "AUTH")
            return SmtpOutcome::LoginRefused;
        if (verb == "MAIL")
            return SmtpOutcome::SenderRefused;
        if (verb == "RCPT")
            return SmtpOutcome::RecipientRefused;
        if (verb == "DATA")
            return SmtpOutcome::MessageRefused;
        // 421 and its kind: the server gives up the connection.
        return SmtpOutcome::Closed;
    }
    // A malformed exchange that still carried a reply code is Unexpected; with no code at all it
    // counts as a closed connection.
    if (code == CURLE_WEIRD_SERVER_REPLY && replyCode != 0)
        return SmtpOutcome::Unexpected;
    return SmtpOutcome::Closed;
}

} // namespace

SmtpSecurity ParseSmtpSecurity(const std::string& text)
{
    // ASCII letters are lowered through unsigned char, so "TLS" gives Tls, while "" and unknown
    // words give StartTls.
    std::string t = text;
    for (char& c : t)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "tls")
        return SmtpSecurity::Tls;
    if (t == "aucune")
        return SmtpSecurity::None;
    return SmtpSecurity::StartTls;
}

bool IsLoopbackHost(const std::string& host)
{
    in_addr address{};
    if (::inet_pton(AF_INET, host.c_str(), &address) == 1)
        return (ntohl(address.s_addr) >> 24) == 127;
    return host == "localhost" || host == "::1";
}

SmtpResult SubmitSmtp(const SmtpServer& server, const std::string& from, const std::vector<std::string>& recipients,
                      const std::string& message, const std::atomic<bool>* cancel)
{
    SmtpResult result;
    // Checked before libcurl is touched; nothing is sent.
    if (server.host.empty() || server.port <= 0 || server.port > 65535) {
        result.outcome = SmtpOutcome::NotSet;
        return result;
    }
    // A login over a clear connection to a host that is not the local machine is refused before
    // any connection is made.
    if (!server.user.empty() && server.security == SmtpSecurity::None && !IsLoopbackHost(server.host)) {
        result.outcome = SmtpOutcome::ClearLogin;
        return result;
    }
    tvnet::EnsureCurl();
    // What libcurl's callbacks reach lives longer than its handles: closing
    // the connection kept by the multi handle still traces and closes the
    // socket.
    curl_slist* list = nullptr;
    // Each recipient is wrapped in angle brackets; an empty recipient list leaves the list null.
    for (const std::string& recipient : recipients)
        list = curl_slist_append(list, ("<" + recipient + ">").c_str());
    std::unique_ptr<curl_slist, CurlDeleter> rcpt(list);
    Upload upload{message};
    Dialogue dialogue;
    tvnet::CConnectionCutter cutter;
    char errorText[CURL_ERROR_SIZE] = {};
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    // The outcome stays at its default, Failed, with this detail.
    if (!curl || !multi) {
        result.detail = "libcurl indisponible";
        return result;
    }
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, ServerUrl(server).c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (server.security != SmtpSecurity::None)
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, server.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // The size is given so libcurl knows how much the upload holds.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    // Every wait on the server is bounded, not the whole submission: a large
    // document on a slow line takes the time it needs while the server
    // keeps taking it.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, server.answerSeconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, server.answerSeconds);
    // Fewer than 1 byte per second for answerSeconds ends a stalled upload as a timeout.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, server.answerSeconds);
    // Keeps libcurl from using signals for its timeouts, since the submission may run off the main
    // thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Dialogue::Trace);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    // The debug callback is called only in verbose mode, so this is what feeds the Dialogue.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    // The cutter records each socket libcurl opens, so that a cancel can shut them down.
    cutter.Attach(c);
    bool cancelled = false;
    const CURLcode code = tvnet::PerformCancellable(multi.get(), c, cancel, cancelled, &cutter);
    if (code == CURLE_OK) {
        result.outcome = SmtpOutcome::Sent;
        return result;
    }
    // The reply code comes from the traced dialogue rather than from libcurl.
    result.replyCode = dialogue.ReplyCode();
    // A cancel takes priority over whatever error the cut connection produced.
    result.outcome = cancelled ? SmtpOutcome::Cancelled : Classify(code, result.replyCode, dialogue);
    result.serverReply = dialogue.Reply();
    if (result.outcome == SmtpOutcome::RecipientRefused)
        result.recipient = dialogue.LastRecipient();
    // libcurl's own message when it wrote one, else the generic text for the code.
    result.detail = errorText[0] ? errorText : curl_easy_strerror(code);
    return result;
}

} // namespace tvmail
