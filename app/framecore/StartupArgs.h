#pragma once
// What start-up reads from its command line: the contact base named after
// "<base>", and whether the splash window may show.
#include <optional>
#include <string>
#include <vector>

// The arguments after the program's name joined by single blanks, the form
// the "<base>" search reads.
std::string JoinArguments(const std::vector<std::string>& args);

// The path after "<base>", cut at the next "<", each double quote made a
// blank and the trailing blanks removed (leading ones stay). Empty when
// "<base>" is absent. The path is taken whole: a longer one than the 255
// characters of old would otherwise name another file.
std::string ExtractBasePath(const std::string& commandLine);
bool HasBaseArgument(const std::string& commandLine);

// The contact base the arguments name: the "<base>" path when their joined
// line holds "<base>", else the first argument that is neither a switch nor
// a switch's value, as a desktop launcher passes a file ("qoz-plorandis
// base.qvt"). Nothing when they name none.
std::optional<std::string> StartupBasePath(const std::vector<std::string>& args);

// The splash is allowed unless an argument is the embedding or automation
// switch ("-Embedding", "/Embedding", "-Automation", "/Automation", any case).
bool SplashAllowed(const std::vector<std::string>& args);

// The screenshot file asked by the tests' "--screenshot FILE"; empty if none.
std::string ScreenshotRequest(const std::vector<std::string>& args);
