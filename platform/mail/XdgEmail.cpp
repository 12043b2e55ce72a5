/*
 * Turns an XdgEmailRequest into the argument vector of xdg-email and runs it through RunProgram,
 * so no shell ever parses the texts.
 */
#include "platform/mail/XdgEmail.h"

#include "platform/launch/RunProgram.h"

namespace tvmail {

std::vector<std::string> XdgEmailArguments(const XdgEmailRequest& request)
{
    std::vector<std::string> argv{"xdg-email", "--utf8"};
    for (const std::string& address : request.cc)
        argv.insert(argv.end(), {"--cc", address});
    for (const std::string& address : request.bcc)
        argv.insert(argv.end(), {"--bcc", address});
    if (!request.subject.empty())
        argv.insert(argv.end(), {"--subject", request.subject});
    if (!request.body.empty())
        argv.insert(argv.end(), {"--body", request.body});
    for (const std::string& path : request.attachments)
        argv.insert(argv.end(), {"--attach", path});
    argv.insert(argv.end(), request.to.begin(), request.to.end());
    return argv;
}

int RunXdgEmail(const XdgEmailRequest& request)
{
    return tvplatform::RunProgram(XdgEmailArguments(request));
}

} // namespace tvmail
