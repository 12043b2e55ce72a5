/*
 * Draws the Res folder's 16x16 marker bitmaps pixel by pixel and writes them, with the font
 * texture, into a folder. Marker paints up to three passes per pixel: an optional ring, a dark
 * shape of size 4.8, then the fill shape of size 3.8. Later passes overwrite earlier ones, so the
 * dark margin left showing becomes the outline. BuildMarkerFiles makes one bitmap per series
 * prefix and level, plus four single images. WriteResFolder adds the font and stops at the first
 * file it cannot write.
 */
#include "tools/mapres/Markers.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/settings/AtomicFile.h"
#include "tools/mapres/FontTexture.h"

namespace mapres {

namespace {

constexpr int kSize = 16;
constexpr Rgb kDark{40, 40, 40};
constexpr Rgb kLight{250, 250, 250}; // not pure white: stays opaque

enum class Shape { Circle, Square, Diamond };

// Tests whether the offset (dx, dy) from the centre lies inside the shape for size r. The square's
// half-side is 0.85 r and the diamond's half-diagonal is 1.2 r.
bool Inside(Shape shape, double dx, double dy, double r)
{
    switch (shape) {
    case Shape::Circle:
        return dx * dx + dy * dy <= r * r;
    case Shape::Square:
        return std::fabs(dx) <= r * 0.85 && std::fabs(dy) <= r * 0.85;
    case Shape::Diamond:
        return std::fabs(dx) + std::fabs(dy) <= r * 1.2;
    }
    return false;
}

// A filled shape with a dark outline; a search result has a second ring.
RasterImage Marker(Shape shape, Rgb colour, bool result)
{
    RasterImage img(kSize, kSize);
    // The centre 7.5 lies midway between pixels 7 and 8, so shapes are symmetric in the 16-pixel
    // grid.
    const double c = 7.5;
    const double outer = result ? 7.4 : 6.0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double dx = x - c, dy = y - c;
            // Result markers get a ring of distances above 5.6 and up to 7.4. For example, pixel
            // (1,7) is about 6.5 away and falls in the ring, while pixel (0,7) is about 7.52 away
            // and stays outside.
            if (result && dx * dx + dy * dy <= outer * outer && dx * dx + dy * dy > 5.6 * 5.6)
                img.Set(x, y, kDark);
            if (Inside(shape, dx, dy, 4.8))
                img.Set(x, y, kDark);
            if (Inside(shape, dx, dy, 3.8))
                img.Set(x, y, colour);
        }
    // Drawn last so that it overrides the fill.
    img.Set(6, 6, kLight); // a small highlight
    return img;
}

// A red cross through row and column 7, with a ring at distances 4.5 to 5.5 from (7,7).
RasterImage Centre()
{
    RasterImage img(kSize, kSize);
    for (int i = 0; i < kSize; ++i) {
        img.Set(i, 7, Rgb{200, 0, 0});
        img.Set(7, i, Rgb{200, 0, 0});
    }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double d = std::hypot(x - 7.0, y - 7.0);
            if (d >= 4.5 && d <= 5.5)
                img.Set(x, y, Rgb{200, 0, 0});
        }
    return img;
}

// A person: head and shoulders.
RasterImage Contact()
{
    RasterImage img(kSize, kSize);
    const Rgb body{30, 90, 200};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (std::hypot(x - 7.5, y - 4.5) <= 3.2)
                img.Set(x, y, body);
            // The shoulders widen by 0.7 px per row below row 9. For example, the half-width at
            // row 15 is 2.5 + 4.2 = 6.7.
            if (y >= 9 && y <= 15 && std::fabs(x - 7.5) <= 2.5 + (y - 9) * 0.7)
                img.Set(x, y, body);
        }
    return img;
}

// A route step: a flag on a pole.
RasterImage Step()
{
    RasterImage img(kSize, kSize);
    for (int y = 1; y < kSize; ++y)
        img.Set(3, y, kDark);
    for (int y = 1; y < 8; ++y)
        for (int x = 4; x < 4 + (8 - y) + 4 && x < 14; ++x)
            img.Set(x, y, Rgb{220, 30, 30});
    return img;
}

} // namespace

Rgb LevelColour(int level)
{
    static const Rgb kLevels[8] = {{200, 0, 0},   {230, 90, 0},  {240, 140, 0}, {230, 200, 0},
                                   {170, 200, 0}, {80, 180, 20}, {0, 140, 40},  {0, 120, 170}};
    // Levels outside 0-7 are clamped. For example, -1 gives level 0's red and 9 gives level 7's
    // colour.
    return kLevels[level < 0 ? 0 : level > 7 ? 7 : level];
}

std::vector<std::pair<std::string, std::string>> BuildMarkerFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    struct Series {
        const char* prefix;
        Shape shape;
        bool result;
    } series[] = {{"Ct", Shape::Circle, false},  {"B", Shape::Square, false},
                  {"RCt", Shape::Circle, true},  {"RB", Shape::Square, true},
                  {"Geo", Shape::Diamond, false}, {"RGeo", Shape::Diamond, true}};
    // Six series times eight levels give 48 files named prefix plus level, such as RB3.bmp.
    for (const Series& s : series)
        for (int level = 0; level < 8; ++level)
            files.emplace_back(std::string(s.prefix) + std::to_string(level) + ".bmp",
                               Marker(s.shape, LevelColour(level), s.result).EncodeBmp());
    files.emplace_back("GeoL.bmp", Marker(Shape::Diamond, Rgb{120, 60, 160}, false).EncodeBmp());
    files.emplace_back("Contact.bmp", Contact().EncodeBmp());
    files.emplace_back("Etape.bmp", Step().EncodeBmp());
    files.emplace_back("Centre.bmp", Centre().EncodeBmp());
    return files;
}

bool WriteResFolder(const std::string& folder, std::string* error)
{
    std::error_code ec;
    // ec absorbs any error so no exception is thrown. Success is judged only by the writes below.
    std::filesystem::create_directories(folder, ec);
    auto files = BuildMarkerFiles();
    std::string font = BuildFontTexture(FindLiberationSans(), error);
    // Without a usable font nothing is written, and error already holds BuildFontTexture's
    // message.
    if (font.empty())
        return false;
    files.emplace_back("Arial12.bmp", std::move(font));
    for (const auto& [name, bytes] : files) {
        if (!tvsettings::WriteUserFile(std::filesystem::path(folder) / name, bytes)) {
            if (error)
                *error = "Impossible d'écrire " + name + " dans " + folder + ".";
            return false;
        }
    }
    return true;
}

} // namespace mapres
