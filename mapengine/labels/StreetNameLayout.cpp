#include "mapengine/labels/StreetNameLayout.h"

#include "mapengine/foundation/GeoGeometry.h"

#include <cmath>
#include <cstring>

bool LayoutStreetName(const float* x, const float* y, int n, const float pixelsPerUnit[2], float chainPixels,
                      const char* text, float textWidth, const std::function<float(unsigned char)>& advance,
                      StreetNameLayout& out)
{
    out.runs.clear();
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
    } else {
        start = 0.5f - textWidth / total * 0.5f;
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
    return !out.runs.empty();
}
