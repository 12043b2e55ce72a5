#pragma once
// The statistics pages' stored values: column orders, the panel's type and
// sub-page, and which statistic the panel hands to the map.
#include <string>
#include <vector>

// Up to n numbers, each followed by one separator character; a position the
// text does not reach keeps its own index. Numbers are taken as they are.
std::vector<int> ParseColumnOrder(const std::string& text, int n);
// "%ld;" per position; without the last separator when trailing is false.
std::string FormatColumnOrder(const std::vector<int>& order, bool trailingSeparator);

// "0" or "1"; anything else 0.
int ParseStatType(const std::string& text);
// "0" to "2"; anything else 0.
int ParseStatPage(const std::string& text);
// The column moves of a page's column menu: false when the position cannot
// move that way (the first to the left, the last fixed one to the right).
bool MoveColumn(std::vector<int>& order, int position, bool right);

// Which statistic the statistics panel makes the map's.
struct StatActivation {
    int statType = 0;      // 0 clients, 1 sales
    bool clientsShown = false;
    bool salesShown = false;
    int profile = 0;       // the options page's profile
    bool handToView = false;
};
// The sub-page shown (0 clients, 1 sales, 2 options) sets the type, except
// the options page which keeps it; the statistic goes to the view only when
// both a view and a folder are set.
StatActivation ActivateStatistics(int subPage, int currentType, bool haveView, bool haveFolder);

// The addresses of a mailing to the clients around a centre, joined by ";".
struct MailCandidate {
    bool located = false;
    float x = 0;
    float y = 0;
    const char* email = nullptr;
};
std::string JoinNearbyAddresses(const std::vector<MailCandidate>& candidates, float centreX, float centreY,
                                float radiusMetres);
