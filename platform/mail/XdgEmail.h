#pragma once
// Opens the user's mail client on a prepared message through xdg-email, by
// argument vector. Every address must already be checked
// (IsSafeMailAddress): xdg-email takes its recipients as bare arguments.
#include <string>
#include <vector>

namespace tvmail {

struct XdgEmailRequest {
    std::vector<std::string> to, cc, bcc;
    std::string subject; // UTF-8
    std::string body;    // UTF-8
    std::vector<std::string> attachments; // paths
};

std::vector<std::string> XdgEmailArguments(const XdgEmailRequest& request);
// Runs xdg-email (found on PATH); its exit status, -1 when it could not run.
int RunXdgEmail(const XdgEmailRequest& request);

} // namespace tvmail
