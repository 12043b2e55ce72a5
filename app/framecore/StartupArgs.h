#pragma once
// What start-up reads from its command line: the contact base named after
// "<base>", and whether the splash window may show.
#include <string>
#include <vector>

// The arguments after the program's name joined by single blanks, the form
// the "<base>" search reads.
std::string JoinArguments(const std::vector<std::string>& args);

// The path after "<base>", cut at the next "<", each double quote made a
// blank and the trailing blanks removed (leading ones stay), at most 255
// characters. Empty when "<base>" is absent.
std::string ExtractBasePath(const std::string& commandLine);
bool HasBaseArgument(const std::string& commandLine);

// The splash is allowed unless an argument is the embedding or automation
// switch ("-Embedding", "/Embedding", "-Automation", "/Automation", any case).
bool SplashAllowed(const std::vector<std::string>& args);

// The screenshot file asked by the tests' "--screenshot FILE"; empty if none.
std::string ScreenshotRequest(const std::vector<std::string>& args);
