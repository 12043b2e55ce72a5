#pragma once
// A folder for the program's temporary files that no other user can enter:
// a sub-folder of $XDG_RUNTIME_DIR when that is a private folder of ours,
// otherwise a fresh mkdtemp folder under $TMPDIR (or /tmp), mode 0700.
#include <string>

// The folder (ending without "/"), created when needed; empty when none can
// be made. The mkdtemp folder is made once per process.
std::string PrivateTempFolder(const std::string& programName);

// True when path is a real folder (not a link) owned by this user that
// nobody else may enter or change.
bool IsPrivateFolder(const std::string& path);
