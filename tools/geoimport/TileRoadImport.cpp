/*
 * Reads gzip or plain text and line-delimited GeoJSON, and turns the road lines of tile extracts
 * into road edges. ForEachGzipLine streams lines to a callback. ReadTileRoadLines parses each
 * line, maps its class with TileRoadHighway and filters it, and ReadTileRoads then splits the
 * result at shared vertices through SplitAtSharedVertices. ReadGzipFile and ParseGeoJsonSeq do the
 * same reading on a whole text held in memory.
 */
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "tools/geoimport/JsonImport.h"
#include "tools/geoimport/RoadImport.h"
#include "tools/geoimport/ImportFailure.h"

namespace geoimport {

namespace {

// The extracts snap vertices to a grid: the same vertex reads as the same
// doubles everywhere (floats would merge neighbouring grid points).
struct VertexHash {
    size_t operator()(const Point& p) const
    {
        // Equal doubles hash equal, so only exactly equal coordinates find the same entry.
        return std::hash<double>()(p.x) * 31 + std::hash<double>()(p.y);
    }
};

} // namespace

bool ReadGzipFile(const std::string& path, std::string& bytes, std::string* error)
{
    // zlib's gzopen also reads a file that is not gzip data as it stands.
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in)
        return Fail(error, "Impossible d'ouvrir " + path + ".");
    bytes.clear();
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(n));
    int code = Z_OK;
    gzerror(in, &code);
    // A cut stream reads to its end and then reports the missing end.
    const bool ok = n == 0 && (code == Z_OK || code == Z_STREAM_END);
    gzclose(in);
    if (!ok) {
        // Partly read data is not left for the caller.
        bytes.clear();
        return Fail(error, "Fichier compress\xC3\xA9 endommag\xC3\xA9 ou tronqu\xC3\xA9 : " + path + ".");
    }
    return true;
}

void ParseGeoJsonSeq(const std::string& text, FeatureCollection& out, size_t* badLines)
{
    size_t bad = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // The last line need not end with a newline.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // RFC 8142 record separators and blank lines carry nothing.
        if (line.find_first_not_of(" \t\r\x1E") == std::string::npos)
            continue;
        FeatureCollection one;
        // A line that parses but holds no feature is counted as bad as well.
        if (!ParseGeoJson(line, one) || one.features.empty())
            ++bad;
        for (auto& f : one.features)
            out.features.push_back(std::move(f));
    }
    // The count is written once, after all lines are read.
    if (badLines)
        *badLines = bad;
}

std::string TileRoadHighway(const std::string& tileClass, bool ramp)
{
    static const char* const kMain[] = {"motorway", "trunk", "primary", "secondary", "tertiary"};
    for (const char* c : kMain)
        if (tileClass == c)
            return ramp ? tileClass + "_link" : tileClass;
    if (tileClass == "minor")
        return "residential";
    if (tileClass == "service")
        return "service";
    return {};
}

void SplitAtSharedVertices(RoadNetwork& network)
{
    std::unordered_map<Point, int, VertexHash> uses;
    for (const RoadEdge& e : network.edges)
        for (const Point& p : e.points)
            ++uses[p];
    std::vector<RoadEdge> split;
    for (RoadEdge& e : network.edges) {
        size_t first = 0;
        for (size_t i = 1; i < e.points.size(); ++i) {
            // A vertex counted twice anywhere, by two lines or by one line passing it twice, ends
            // a part; the last vertex always ends one. Example: a line A-B-C-D whose B is shared
            // gives the parts A-B and B-D.
            if (i + 1 < e.points.size() && uses[e.points[i]] < 2)
                continue;
            // Each part copies all of the line's attributes; only the points and the length are
            // redone.
            RoadEdge part = e;
            part.points.assign(e.points.begin() + static_cast<std::ptrdiff_t>(first),
                               e.points.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            part.lengthMetres = PathLengthMetres(part.points);
            split.push_back(std::move(part));
            first = i;
        }
    }
    // The input lines are wholly replaced by their parts.
    network.edges = std::move(split);
}

bool ForEachGzipLine(const std::string& path, const std::function<void(const std::string&)>& line,
                     std::string* error)
{
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in)
        return Fail(error, "Impossible d'ouvrir " + path + ".");
    // Lines are cut from a 1 MiB read buffer, and pending keeps the unfinished tail of one read
    // for the next.
    std::vector<char> buffer(1 << 20);
    std::string pending;
    int n = 0;
    while ((n = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        pending.append(buffer.data(), static_cast<size_t>(n));
        size_t start = 0;
        for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
            line(pending.substr(start, end - start));
        // Erasing only after the loop keeps a line that straddles two reads.
        pending.erase(0, start);
    }
    int code = Z_OK;
    gzerror(in, &code);
    const bool ok = n == 0 && (code == Z_OK || code == Z_STREAM_END);
    gzclose(in);
    // On failure, the lines already given stay given, but the unfinished last one is not.
    if (!ok)
        return Fail(error, "Fichier compress\xC3\xA9 endommag\xC3\xA9 ou tronqu\xC3\xA9 : " + path + ".");
    // A final line without a newline is given after a clean end.
    if (!pending.empty())
        line(pending);
    return true;
}

bool ReadTileRoadLines(const std::string& path, RoadNetwork& out, const ReadFilter& keep, std::string* error,
                       const std::vector<std::string>& words)
{
    size_t roads = 0;
    auto read = [&](const std::string& text) {
        if (text.find_first_not_of(" \t\r\x1E") == std::string::npos)
            return;
        if (!words.empty() && std::none_of(words.begin(), words.end(), [&](const std::string& w) {
                return text.find(w) != std::string::npos;
            })) {
            // Lines left unread by the word test still count toward roads, so skipping them never
            // makes the read fail.
            ++roads; // a line, left unread
            return;
        }
        FeatureCollection one;
        // A line that is not readable GeoJSON is passed over without being counted.
        if (!ParseGeoJson(text, one))
            return;
        for (const Feature& f : one.features) {
            const std::string highway = TileRoadHighway(f.Get("class"), f.Get("ramp") == "1");
            if (highway.empty())
                continue;
            for (const Path& line : f.lines) {
                if (line.size() < 2)
                    continue;
                RoadEdge e;
                e.points = line;
                e.highway = highway;
                e.name = f.Get("name");
                e.ref = f.Get("ref");
                e.oneway = f.Get("oneway") == "1";
                e.tunnel = f.Get("brunnel") == "tunnel";
                e.bridge = f.Get("brunnel") == "bridge";
                // The count includes lines that keep then rejects, so a filter refusing every line
                // does not make the read fail.
                ++roads;
                if (!keep || keep(e))
                    out.edges.push_back(std::move(e));
            }
        }
    };
    if (!ForEachGzipLine(path, read, error))
        return false;
    // An empty file, or one with no road class, fails here even though it was read without error.
    if (roads == 0)
        return Fail(error, "Aucune route dans " + path + ".");
    return true;
}

bool ReadTileRoads(const std::string& path, RoadNetwork& out, std::string* error)
{
    // Splitting works on its own network, so edges already in out are neither split nor counted in
    // the vertex uses.
    RoadNetwork roads;
    if (!ReadTileRoadLines(path, roads, nullptr, error))
        return false;
    SplitAtSharedVertices(roads);
    for (RoadEdge& e : roads.edges)
        out.edges.push_back(std::move(e));
    return true;
}

} // namespace geoimport
