#include "tools/geocode/GeocodeCommand.h"

#include <cerrno>
#include <cstdio>

#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileMessages.h"
#include "platform/settings/FolderPaths.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tools/geocode/GeocodeFile.h"

namespace geocodetool {

namespace {

constexpr const char* kUsage = "usage : geocode <dossier carte> <entr\xC3\xA9" "e.csv> [<sortie.csv>]\n";

// The program's messages are Windows-1252; the terminal reads UTF-8.
void Say(std::ostream& err, const std::string& cp1252)
{
    err << tvc::Cp1252ToUtf8(cp1252) << '\n';
}

// One progress line on long files, rewritten in place on a terminal.
ProgressFn ProgressLine(size_t bytesTotal, std::ostream& err, bool tty)
{
    if (bytesTotal < 256 * 1024)
        return {};
    return [&err, tty, last = -1](size_t rows, size_t done, size_t total) mutable {
        int percent = total ? static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total)) : 100;
        if (percent / 5 == last / 5 && (tty ? percent == last : true))
            return;
        last = percent;
        err << (tty ? "\r" : "") << "G\xC3\xA9ocodage : " << rows << " lignes (" << percent << " %)"
            << (tty && percent < 100 ? "" : "\n") << std::flush;
    };
}

} // namespace

int RunGeocodeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    if (args.size() < 2 || args.size() > 3) {
        err << kUsage;
        return 2;
    }
    const std::string& mapFolder = args[0];
    const std::string& inPath = args[1];
    const std::string outPath = args.size() == 3 ? args[2] : "";
    if (!outPath.empty() && tvsettings::IsSameFile(inPath, outPath)) {
        Say(err, OutputIsInputText(inPath));
        return 2;
    }
    // Only a regular file: a pipe or a folder is refused at once.
    std::string input;
    if (!tvsettings::ReadRegularFile(inPath, input)) {
        Say(err, FileReadFailedText(inPath, errno));
        return 2;
    }
    // A folder, a pipe or an unwritable place is told before the work: the
    // writer's temporary file is made there once and dropped.
    if (!outPath.empty()) {
        // What a killed earlier run left beside the output goes first.
        tvsettings::RemoveLeftoverTemporaries(outPath);
        const tvsettings::AtomicFile probe(outPath, tvsettings::FileAccess::Shared);
        if (probe.Failed()) {
            Say(err, FileWriteFailedText(outPath, probe.Failure()));
            return 2;
        }
    }
    CAddressDatabase database;
    if (!database.Open(mapFolder)) {
        err << "Impossible d'ouvrir la carte " << mapFolder << " : aucun pays lisible dans son dossier Pays.\n";
        return 2;
    }
    CBatchGeocoder geocoder(database.Geocoder());
    GeocodeSummary summary;
    std::string output;
    BaseFileProblem problem;
    if (!GeocodeCsvText(input, geocoder, output, summary, &problem, ProgressLine(input.size(), err, errIsTerminal))) {
        Say(err, BaseFileProblemText(inPath, problem, "", false));
        return 2;
    }
    if (outPath.empty()) {
        out.write(output.data(), static_cast<std::streamsize>(output.size()));
        if (!out.flush()) {
            err << "\xC3\x89" "criture de la sortie impossible.\n";
            return 2;
        }
    } else if (tvsettings::WriteFailure failure; !tvsettings::WriteUserFile(outPath, output, &failure)) {
        // Written whole or not at all: an old output file stays as it was.
        Say(err, FileWriteFailedText(outPath, failure));
        return 2;
    }
    err << summary.Format();
    return 0;
}

} // namespace geocodetool
