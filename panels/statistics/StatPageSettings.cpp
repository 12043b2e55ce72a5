/*
 * Converts the statistics pages' stored text settings to values and back, and derives the panel's
 * state from the sub-page shown. A column order starts as the identity, so a short or damaged
 * string still gives n columns. The one-digit codes turn anything unexpected into 0.
 * JoinNearbyAddresses filters mailing candidates by their great-circle distance from a centre.
 */
#include "panels/statistics/StatPageSettings.h"

#include <cstdlib>
#include <utility>

#include "mapengine/foundation/GeoGeometry.h"

std::vector<int> ParseColumnOrder(const std::string& text, int n)
{
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    const char* p = text.c_str();
    for (int i = 0; i < n && *p; ++i) {
        char* end = nullptr;
        // Example: "2;x" with n 3 gives {2, 1, 2}, because the second field stops the loop and
        // positions 1 and 2 keep their own index.
        const long v = std::strtol(p, &end, 10);
        if (end == p)
            break;
        order[static_cast<std::size_t>(i)] = static_cast<int>(v);
        // Exactly one character after the number is skipped, whatever it is; at the end of the
        // text p stays on the terminator and the loop stops.
        p = *end ? end + 1 : end;
    }
    return order;
}

std::string FormatColumnOrder(const std::vector<int>& order, bool trailingSeparator)
{
    std::string s;
    for (std::size_t i = 0; i < order.size(); ++i) {
        s += std::to_string(order[i]);
        if (trailingSeparator || i + 1 < order.size())
            s += ';';
    }
    return s;
}

namespace {

int ParseSmall(const std::string& text, int last)
{
    // Only a single digit from 0 to last counts, so "01" or " 1" gives 0.
    if (text.size() != 1 || text[0] < '0' || text[0] > '0' + last)
        return 0;
    return text[0] - '0';
}

} // namespace

int ParseStatType(const std::string& text)
{
    return ParseSmall(text, 1);
}

int ParseStatPage(const std::string& text)
{
    return ParseSmall(text, 2);
}

bool MoveColumn(std::vector<int>& order, int position, bool right)
{
    const int n = static_cast<int>(order.size());
    const int other = right ? position + 1 : position - 1;
    // Both the column and its neighbour must lie inside the vector, or nothing is swapped.
    if (position < 0 || position >= n || other < 0 || other >= n)
        return false;
    std::swap(order[static_cast<std::size_t>(position)], order[static_cast<std::size_t>(other)]);
    return true;
}

StatActivation ActivateStatistics(int subPage, int currentType, bool haveView, bool haveFolder)
{
    StatActivation a;
    // Sub-page 2, or any other value, keeps currentType, so clientsShown and salesShown follow the
    // type last shown.
    a.statType = subPage == 0 ? 0 : subPage == 1 ? 1 : currentType;
    a.clientsShown = a.statType == 0;
    a.salesShown = a.statType == 1;
    a.profile = a.statType;
    a.handToView = haveView && haveFolder;
    return a;
}

std::string JoinNearbyAddresses(const std::vector<MailCandidate>& candidates, float centreX, float centreY,
                                float radiusMetres)
{
    std::string joined;
    for (const MailCandidate& c : candidates) {
        if (!c.located || !c.email || !*c.email)
            continue;
        // The negated test also skips a candidate whose distance is NaN, and a candidate exactly
        // at the radius is left out.
        if (!(GreatCircleDistance(centreX, centreY, c.x, c.y) < radiusMetres))
            continue;
        if (!joined.empty())
            joined += ';';
        joined += c.email;
    }
    return joined;
}
