#include "platform/mail/SmtpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tvmail {

namespace {

struct Upload {
    const std::string& data;
    std::size_t offset = 0;
};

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

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

SmtpSecurity ParseSmtpSecurity(const std::string& text)
{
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

bool SubmitSmtp(const SmtpServer& server, const std::string& from, const std::vector<std::string>& recipients,
                const std::string& message, std::string& error)
{
    if (server.host.empty() || server.port <= 0 || server.port > 65535) {
        error = "serveur non d\xE9" "fini";
        return false;
    }
    if (!server.user.empty() && server.security == SmtpSecurity::None && !IsLoopbackHost(server.host)) {
        error = "identification refus\xE9" "e sur une liaison non chiffr\xE9" "e";
        return false;
    }
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        error = "libcurl indisponible";
        return false;
    }
    curl_slist* list = nullptr;
    for (const std::string& recipient : recipients)
        list = curl_slist_append(list, ("<" + recipient + ">").c_str());
    std::unique_ptr<curl_slist, CurlDeleter> rcpt(list);
    Upload upload{message};
    char errorText[CURL_ERROR_SIZE] = {};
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
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, server.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
        error = errorText[0] ? errorText : curl_easy_strerror(result);
        if (code)
            error += " (" + std::to_string(code) + ")";
        return false;
    }
    return true;
}

} // namespace tvmail
