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

std::string JoinArguments(const std::vector<std::string>& args)
{
    std::string line;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            line += ' ';
        line += args[i];
    }
    return line;
}

bool HasBaseArgument(const std::string& commandLine)
{
    return commandLine.find(kBaseTag) != std::string::npos;
}

std::string ExtractBasePath(const std::string& commandLine)
{
    size_t at = commandLine.find(kBaseTag);
    if (at == std::string::npos)
        return {};
    std::string path = commandLine.substr(at + std::char_traits<char>::length(kBaseTag));
    size_t next = path.find('<');
    if (next != std::string::npos)
        path.resize(next);
    for (char& c : path)
        if (c == '"')
            c = ' ';
    while (!path.empty() && path.back() == ' ')
        path.pop_back();
    return path;
}

std::optional<std::string> StartupBasePath(const std::vector<std::string>& args)
{
    const std::string line = JoinArguments(args);
    if (HasBaseArgument(line))
        return ExtractBasePath(line);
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
