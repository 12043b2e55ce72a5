#pragma once
// Why a direct send failed, told in French (Windows-1252) as the user can act
// on it: the server not reached, no answer in time, a login, a sender or a
// recipient refused with the server's own words.
#include <string>

#include "platform/mail/SmtpClient.h"

// One sentence; empty for a message that was sent or stopped by the user.
std::string SmtpFailureText(const tvmail::SmtpServer& server, const tvmail::SmtpResult& result);
