// maprender: opens a map folder, sets the view (centre, scale, format, size),
// paints it offscreen and writes the frame to a PNG or BMP file.
//
//   maprender --map FOLDER [--format NAME] [--center X,Y] [--scale M_PER_PX]
//             [--size WxH] [--mode 0|1] [--datum TEXT] [--grid 0|1]
//             [--route X,Y;X,Y;...] [--target KIND] --out FILE.png|FILE.bmp
//   --grid sets the sheet's degree-grid switch, --route draws a route through
//   the points, --target puts the cross-hair of that kind (0-2) at the centre.
//   maprender --make-demo FOLDER       writes the demo map (every drawing kind)
//   maprender --make-synthetic FOLDER  writes the large benchmark map
#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/FileList.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/style/MapFormat.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "shell/viewcore/MapCredits.h"
#include "tools/demomap/DemoMap.h"
#include "tools/mapres/RasterImage.h"
#include "tools/maprender/PngWriter.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Command-line settings. The has* flags tell Render whether to use the given value or fall back to
// the country's home view.
struct Options {
    std::string map, format, out, datum;
    bool hasCenter = false, hasScale = false, hasMode = false;
    float x = 0, y = 0, scale = 1;
    int mode = 0;
    int width = 1024, height = 768;
    int grid = -1;   // -1: as the sheet says
    int target = -1; // -1: none
    std::vector<float> route;
};

// "x,y;x,y;..." into x, y pairs; false on anything else.
bool ParseRoute(const char* text, std::vector<float>& points)
{
    points.clear();
    for (const char* p = text; *p;) {
        float x, y;
        int used = 0;
        // %n records how many characters the pair used, so p can step past it. Any separator other
        // than a single ';' makes the next sscanf fail.
        if (std::sscanf(p, "%f,%f%n", &x, &y, &used) != 2)
            return false;
        points.push_back(x);
        points.push_back(y);
        p += used;
        if (*p == ';')
            ++p;
    }
    // A route needs at least two points. For example, "1,2;3,4" gives four floats.
    return points.size() >= 4;
}

// Prints the usage text and returns 2, which main uses as the exit code for every argument error.
int Usage()
{
    std::fprintf(stderr,
                 "usage: maprender --map FOLDER [--format NAME] [--center X,Y] [--scale M]\n"
                 "                 [--size WxH] [--mode 0|1] [--datum TEXT] [--grid 0|1]\n"
                 "                 [--route X,Y;X,Y;...] [--target 0|1|2] --out FILE.png|.bmp\n"
                 "       maprender --make-demo FOLDER | --make-synthetic FOLDER\n");
    return 2;
}

// Compares case-sensitively, so WriteImage tests both .bmp and .BMP.
bool EndsWith(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    // trunc replaces any existing file. Success is judged by the stream state after the write.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// The frame's pixels, top row first.
std::vector<uint8_t> ReadFrame(int w, int h)
{
    // glReadPixels returns rows bottom-up. The copy below flips them so that row 0 is the top, as
    // EncodePng and RasterImage expect.
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 3);
    // Alignment 1 packs rows at exactly w*3 bytes, matching the buffer size. With the default of
    // 4, a row whose byte count is not a multiple of 4 would be padded.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> rgb(bottomUp.size());
    const size_t stride = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgb[stride * y], &bottomUp[stride * (h - 1 - y)], stride);
    return rgb;
}

bool WriteImage(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb)
{
    // Only a .bmp or .BMP extension selects BMP. Every other name is written as PNG.
    if (EndsWith(path, ".bmp") || EndsWith(path, ".BMP")) {
        mapres::RasterImage image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t p = (static_cast<size_t>(y) * w + x) * 3;
                image.Set(x, y, {rgb[p], rgb[p + 1], rgb[p + 2]});
            }
        return WriteBytes(path, image.EncodeBmp());
    }
    const std::string png = EncodePng(w, h, rgb);
    return !png.empty() && WriteBytes(path, png);
}

int Render(const Options& o)
{
    // Rendering needs an EGL offscreen platform. Without one, the program stops before creating a
    // surface.
    if (!CEglOffscreenSurface::IsAvailable()) {
        std::fprintf(stderr, "maprender: no EGL offscreen platform\n");
        return 1;
    }
    CEglOffscreenSurface surface(o.width, o.height);
    CMapEngine engine;
    if (!engine.CreateContext(&surface, 32, 24, 8, false)) {
        std::fprintf(stderr, "maprender: no GL context\n");
        return 1;
    }
    engine.SetViewport(0, 0, o.width - 1, o.height - 1);

    // In name order, as the program has them: the first is the home country.
    CFileList list;
    list.ListFolders((o.map + "/Pays").c_str());
    std::vector<std::string> countries;
    for (int i = 0; i < list.GetCount(); ++i)
        countries.emplace_back(list.GetAt(i));
    std::sort(countries.begin(), countries.end());
    // Each country is loaded with its sorted position as its index, so SetCurrentCountry(0)
    // selects the first name.
    for (size_t i = 0; i < countries.size(); ++i)
        engine.FindOrLoadCountry(countries[i].c_str(), static_cast<int>(i));
    // country may be null. The view settings below then fall back to fixed defaults.
    CMapCountry* country = engine.SetCurrentCountry(0);

    int formatId = -1;
    // The style sheets in name order, each with its index as its id.
    CFileList sheets;
    sheets.ListFiles((o.map + "/Format").c_str(), nullptr);
    std::vector<std::string> files;
    for (int i = 0; i < sheets.GetCount(); ++i)
        files.push_back(sheets.GetAt(i));
    std::sort(files.begin(), files.end());
    // With --format, the chosen sheet is the one whose path ends in /NAME, and the last one if
    // several match. Without --format, it is the first sheet that loads. A sheet that fails to
    // load is never chosen.
    for (size_t i = 0; i < files.size(); ++i) {
        CMapFormat* f = engine.FindOrLoadFormat(files[i].c_str(), static_cast<int>(i));
        const bool named = !o.format.empty() && EndsWith(files[i], ("/" + o.format).c_str());
        if (f && (named || (o.format.empty() && formatId < 0)))
            formatId = static_cast<int>(i);
    }
    CMapFormat* format = engine.FindFormat(formatId);
    // formatId stays -1 when no sheet qualified. This check catches that case as well as a failed
    // lookup.
    if (!format) {
        std::fprintf(stderr, "maprender: no style sheet%s%s in %s/Format\n",
                     o.format.empty() ? "" : " named ", o.format.c_str(), o.map.c_str());
        return 1;
    }
    // The layers the sheet styles, in the order it names them.
    std::set<int> seen;
    // seen skips repeated layer ids, so each styled layer is created once even when several styles
    // name it.
    for (int i = 0; i < format->GetStyleCount(); ++i)
        if (const CLayerStyle* s = format->GetStyle(i); s && seen.insert(s->layerId).second)
            engine.FindOrCreateLayer(s->layerId);

    // Each view setting prefers the command line, then the country's home value, then a fixed
    // default. For example, with no --scale and a home scale of 0, the scale becomes 1.
    const int mode = o.hasMode ? o.mode : country ? country->GetCoordinateMode() : 0;
    const std::string datum = !o.datum.empty() ? o.datum : country ? country->GetDatum() : "WGS84";
    const float x = o.hasCenter ? o.x : country ? country->GetHomeX() : 0;
    const float y = o.hasCenter ? o.y : country ? country->GetHomeY() : 0;
    const float scale = o.hasScale ? o.scale
                        : country && country->GetHomeScale() > 0 ? country->GetHomeScale() : 1;
    engine.SetView(mode, datum.c_str(), scale, x, y, formatId);
    // The credit the map folder's data requires, as the program draws it.
    engine.SetCreditLine(MapCreditLineForFolder(o.map));
    // --grid overrides the sheet's own showGrid flag for this run.
    if (o.grid >= 0)
        format->showGrid = static_cast<uint8_t>(o.grid);
    if (!o.route.empty())
        engine.SetRoute(0, static_cast<int>(o.route.size() / 2), o.route.data());
    if (o.target >= 0)
        engine.SetTargetMarker(x, y, o.target);

    // Only Paint is timed. Reading back the frame and writing the file happen after the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    engine.SetRestoreOnly(false);
    engine.Paint();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The frame is read at the size the offscreen surface was created with.
    if (!WriteImage(o.out, o.width, o.height, ReadFrame(o.width, o.height))) {
        std::fprintf(stderr, "maprender: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::fprintf(stderr, "maprender: %dx%d, %s, scale %.3g m/px, centre %.6g %.6g, %.1f ms -> %s\n",
                 o.width, o.height, format->filePath.c_str(), engine.GetScale(), x, y, ms,
                 o.out.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    // Every option takes a value, so each pass consumes two arguments. An option left without a
    // value prints the usage.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v)
            return Usage();
        ++i;
        // --make-demo and --make-synthetic act at once and end the program, ignoring any later
        // options.
        if (a == "--make-demo")
            return demomap::WriteDemoMap(v) ? 0 : 1;
        if (a == "--make-synthetic")
            return demomap::WriteSyntheticMap(v, demomap::SyntheticSpec{}) ? 0 : 1;
        if (a == "--map") {
            o.map = v;
        } else if (a == "--format") {
            o.format = v;
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--datum") {
            o.datum = v;
        } else if (a == "--center") {
            o.hasCenter = std::sscanf(v, "%f,%f", &o.x, &o.y) == 2;
            if (!o.hasCenter)
                return Usage();
        } else if (a == "--scale") {
            o.scale = std::strtof(v, nullptr);
            o.hasScale = true;
        } else if (a == "--grid") {
            // A non-zero number turns the grid on. Zero, or text that atoi reads as 0, turns it
            // off.
            o.grid = std::atoi(v) != 0 ? 1 : 0;
        } else if (a == "--target") {
            o.target = std::atoi(v);
            if (o.target < 0 || o.target > 2)
                return Usage();
        } else if (a == "--route") {
            if (!ParseRoute(v, o.route))
                return Usage();
        } else if (a == "--mode") {
            o.mode = std::atoi(v);
            o.hasMode = true;
        } else if (a == "--size") {
            // Both numbers must parse, as in "800x600", and each side must be 1 to 16384.
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 ||
                o.height <= 0 || o.width > 16384 || o.height > 16384)
                return Usage();
        } else {
            return Usage();
        }
    }
    // --map and --out are both required for rendering.
    if (o.map.empty() || o.out.empty())
        return Usage();
    return Render(o);
}
