#include "app/framecore/StartupArgs.h"

#include <strings.h>

namespace {

constexpr const char* kBaseTag = "<base>";

// "-Embedding", "--screenshot"..., and the switches of old written with a
// slash ("/Embedding", "/Automation"; any other slash begins a path).
bool IsSwitch(const std::string& arg)
{
    if (arg.size() > 1 && arg[0] == '-')
        return true;
    return arg.size() > 1 && arg[0] == '/' &&
           (strcasecmp(arg.c_str() + 1, "Embedding") == 0 || strcasecmp(arg.c_str() + 1, "Automation") == 0);
}

} // namespace

std::optional<std::string> StartupBasePath(const std::vector<std::string>& args)
{
    // Each argument is whole already: the path after "<base>" is the rest of
    // its argument, byte for byte, so a blank, a '"' or a '<' in a name and a
    // switch after it never change the file named.
    const size_t tagLength = std::char_traits<char>::length(kBaseTag);
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].compare(0, tagLength, kBaseTag) != 0)
            continue;
        if (args[i].size() > tagLength)
            return args[i].substr(tagLength);
        // "<base>" alone: the next argument is the path, if it is one.
        if (i + 1 < args.size() && !args[i + 1].empty() && !IsSwitch(args[i + 1]))
            return args[i + 1];
        return std::string();
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--screenshot")
            ++i; // its file
        else if (!args[i].empty() && !IsSwitch(args[i]))
            return args[i];
    }
    return std::nullopt;
}

bool SplashAllowed(const std::vector<std::string>& args)
{
    for (const std::string& a : args) {
        if (a.size() < 2 || (a[0] != '-' && a[0] != '/'))
            continue;
        const char* s = a.c_str() + 1;
        if (strcasecmp(s, "Embedding") == 0 || strcasecmp(s, "Automation") == 0)
            return false;
    }
    return true;
}

std::string ScreenshotRequest(const std::vector<std::string>& args)
{
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--screenshot")
            return args[i + 1];
    return {};
}
