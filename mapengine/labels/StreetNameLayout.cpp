#include "mapengine/labels/StreetNameLayout.h"

#include "mapengine/foundation/GeoGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool LayoutStreetName(const float* x, const float* y, int n, const float pixelsPerUnit[2], float chainPixels,
                      const char* text, float textWidth, const std::function<float(unsigned char)>& advance,
                      StreetNameLayout& out, float middle)
{
    out.runs.clear();
    out.onePlace = false;
    out.folds = false;
    if (!x || !y || n < 2 || !text || !*text || 1.5f * textWidth > chainPixels)
        return false;
    // Read from the western end so that the text is never upside down.
    const bool reversed = x[0] >= x[n - 1];
    std::vector<float> sx(static_cast<size_t>(n)), sy(static_cast<size_t>(n));
    out.originX = reversed ? x[n - 1] : x[0];
    out.originY = reversed ? y[n - 1] : y[0];
    for (int k = 0; k < n; ++k) {
        const int at = reversed ? n - 1 - k : k;
        sx[k] = (x[at] - out.originX) * pixelsPerUnit[0];
        sy[k] = (y[at] - out.originY) * pixelsPerUnit[1];
    }
    std::vector<float> length(static_cast<size_t>(n), 0.f);
    float total = 0;
    for (int k = 1; k < n; ++k) {
        length[k] = std::hypot(sx[k] - sx[k - 1], sy[k] - sy[k - 1]);
        total += length[k];
    }
    if (!(total > 0))
        return false;
    float start;
    if (std::hypot(sx[n - 1] - sx[0], sy[n - 1] - sy[0]) / total < 0.15f) {
        if (total <= 3 * textWidth)
            return false;
        start = 0.1f;
        out.onePlace = true;
    } else {
        const float share = textWidth / total;
        start = std::clamp(middle - share * 0.5f, 0.f, std::max(0.f, 1 - share));
    }

    // The segment writing starts on, and the part of it left from the start point.
    int first = 1;
    float px = sx[0], py = sy[0], firstLength = length[1];
    float fx, fy, before, after, target;
    int segment = 0;
    if (PointAtFractionPlanar(fx, fy, segment, before, after, target, sx.data(), sy.data(), n, start) && segment + 1 < n) {
        first = segment + 1;
        px = fx, py = fy;
        firstLength = after;
    }
    const size_t textLength = std::strlen(text);
    size_t next = 0;
    float carry = 0;
    for (int k = first; k < n && next < textLength; ++k) {
        const float segLength = k == first ? firstLength : length[k];
        const float startX = k == first ? px : sx[k - 1];
        const float startY = k == first ? py : sy[k - 1];
        float available = segLength - carry;
        if (available < 0) {
            carry -= segLength;
            continue;
        }
        StreetTextRun run{startX, startY, 0, 0, carry, {}};
        if (length[k] > 0) {
            run.dx = (sx[k] - sx[k - 1]) / length[k];
            run.dy = (sy[k] - sy[k - 1]) / length[k];
        }
        while (available > 0 && next < textLength) {
            const unsigned char c = static_cast<unsigned char>(text[next++]);
            // A blank is written as two, taking two advances.
            if (c == ' ') {
                available -= 2 * advance(' ');
                run.text += "  ";
            } else {
                available -= advance(c);
                run.text += static_cast<char>(c);
            }
        }
        carry = available < 0 ? -available : 0;
        if (!run.text.empty())
            out.runs.push_back(std::move(run));
    }
    // The characters would stand over one another where two runs in a row
    // turn by more than 60 degrees (cos 0.5), or where the road has turned
    // back by more than 90 degrees since the first; upside down where a run
    // heads west of north-north-west or south-south-west.
    for (size_t k = 0; k < out.runs.size(); ++k) {
        const StreetTextRun& run = out.runs[k];
        const bool turns = k > 0 && (run.dx * out.runs[k - 1].dx + run.dy * out.runs[k - 1].dy < 0.5f ||
                                     run.dx * out.runs[0].dx + run.dy * out.runs[0].dy < 0);
        if (turns || run.dx < -0.2f) {
            out.runs.clear();
            out.folds = true;
            return false;
        }
    }
    return !out.runs.empty();
}

std::vector<std::array<float, 4>> StreetNameBoxes(const StreetNameLayout& layout, float originX, float originY,
                                                  float glyphSize, float offsetAcross,
                                                  const std::function<float(unsigned char)>& advance)
{
    std::vector<std::array<float, 4>> boxes;
    for (const StreetTextRun& run : layout.runs) {
        // The glyph cells run along (dx, dy), from offsetAcross to the left
        // of the road on, as the writing sets them.
        const float nx = -run.dy * glyphSize, ny = run.dx * glyphSize;
        const float ax = run.dx * glyphSize, ay = run.dy * glyphSize;
        float pen = run.along;
        for (unsigned char c : run.text) {
            if (c != ' ') {
                const float px = originX + run.x + run.dx * pen - run.dy * offsetAcross;
                const float py = originY + run.y + run.dy * pen + run.dx * offsetAcross;
                const float xs[4] = {px, px + ax, px + ax + nx, px + nx};
                const float ys[4] = {py, py + ay, py + ay + ny, py + ny};
                boxes.push_back({*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                                 *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)});
            }
            pen += advance(c);
        }
    }
    return boxes;
}

float StreetNameAcross(float roadPixels, float glyphSize)
{
    // A glyph cell holds the letters in its middle three fifths or so.
    if (roadPixels >= 0.6f * glyphSize)
        return -glyphSize / 2;
    return roadPixels / 2;
}
