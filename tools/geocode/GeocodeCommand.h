#pragma once
// The `geocode` command: locates every address of a `;`-separated file on a
// map folder.
//   geocode <dossier carte> <entrée.csv> [<sortie.csv>]
// Each row comes back with level, status, status text, lon, lat and the unit
// found, in the input's form (character set, line ends, "sep=;" line);
// without an output file, on `out`. A file the program's import refuses is
// refused for the same reason, in one sentence. The
// counts of the run and the messages (UTF-8) go to `err`. Only regular files
// are read and written (a pipe or a folder is refused at once), and the
// output replaces an old file only whole.
#include <ostream>
#include <string>
#include <vector>

namespace geocodetool {

// args excludes the program name; errIsTerminal rewrites the progress line
// in place. Returns the process exit code (0, or 2 for what was refused).
int RunGeocodeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      bool errIsTerminal = false);

} // namespace geocodetool
