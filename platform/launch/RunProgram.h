#pragma once
// Runs a program found on PATH with an argument vector (never through a
// shell, so no argument is ever read as a command) and waits for it.
#include <string>
#include <vector>

namespace tvplatform {

// argv[0] is the program. The exit status, or -1 when it could not start or
// did not exit normally.
int RunProgram(const std::vector<std::string>& argv);

} // namespace tvplatform
