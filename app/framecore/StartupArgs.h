#pragma once
// What start-up reads from its command line: the contact base named after
// "<base>", and whether the splash window may show.
#include <optional>
#include <string>
#include <vector>

// The contact base the arguments name: the rest of the first argument that
// begins with "<base>" (or, when "<base>" stands alone, the argument after
// it), else the first argument that is neither a switch nor a switch's value,
// as a desktop launcher passes a file ("qoz-plorandis base.qvt"). Nothing
// when they name none; empty when "<base>" names nothing (the loaded base is
// closed).
std::optional<std::string> StartupBasePath(const std::vector<std::string>& args);

// The splash is allowed unless an argument is the embedding or automation
// switch ("-Embedding", "/Embedding", "-Automation", "/Automation", any case).
bool SplashAllowed(const std::vector<std::string>& args);

// The screenshot file asked by the tests' "--screenshot FILE"; empty if none.
std::string ScreenshotRequest(const std::vector<std::string>& args);
