#pragma once
// Recipient addresses as the program hands them to the mail client or the
// SMTP server: "local@domain", nothing a command line or a header could take
// for something else.
#include <string>
#include <string_view>
#include <vector>

namespace tvmail {

// True for local@domain with a non-empty local part and domain, exactly one
// "@", no leading "-", no blank, control character, or any of <>()[],;:"\.
bool IsSafeMailAddress(std::string_view address);
// Splits a recipient text at ";" (and ","), blanks around each address cut,
// empty parts dropped.
std::vector<std::string> SplitRecipients(std::string_view text);
// A header text on one line: CR, LF and other control characters become
// blanks (no header can be added through a subject or a name).
std::string OneLineHeaderText(std::string_view text);

} // namespace tvmail
