#pragma once
#include <string>

namespace geoimport {

// Hands the message to the caller when it asked for one, and fails.
inline bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace geoimport
