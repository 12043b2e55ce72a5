#pragma once
// The Repérage pages' values under the user's Settings key, read and
// written. A stored value that is not of the expected form falls back to
// its default, so the pages never see an impossible date, a column order
// that is not a permutation or an id out of range.
#include <cstdint>
#include <string>
#include <vector>

// A column order of n positions: numbers, each followed by one separator
// character; positions past the end of the text keep their own index. A
// result that is not a permutation of 0..n-1 gives the identity.
std::vector<int> ParsePermutationOrder(const std::string& text, int n);
// "%ld;%ld;...", joined by ";".
std::string FormatColumnOrder(const std::vector<int>& order);

// RapKM: empty reads "1.500"; a text without a point is a whole number and
// is written with one decimal ("3" gives "3.0", "abc" gives "0.0").
std::string ParseRadiusSetting(const std::string& text);

// OlType: 0, 1 or 2; anything else 0.
int ParseAddressKind(const std::string& text);
// ZoomAuto: any non-zero integer.
bool ParseFlag(const std::string& text);
// RepPage: 0 or 1; anything else 0.
int ParsePanelPage(const std::string& text);

struct CalendarDate {
    int day = 1;
    int month = 1;
    int year = 2000;
    bool operator==(const CalendarDate&) const = default;
};
// A day the period pickers accept: a real calendar day from 2 January 1970
// to 2 January 2037.
bool IsPickerDate(const CalendarDate& d);
int CompareDates(const CalendarDate& a, const CalendarDate& b);

struct TaskPeriod {
    CalendarDate start;
    CalendarDate end;
};
// TachePeriode: "dd/mm/yyyy dd/mm/yyyy". Empty, malformed, impossible dates
// or a start after the end give 1 January 2000 to today.
TaskPeriod ParseTaskPeriod(const std::string& text, const CalendarDate& today);
std::string FormatTaskPeriod(const TaskPeriod& period);

// ColCercle: "%08X" of 0x00BBGGRR; read from its second character. A value
// that is not eight hexadecimal digits gives the default.
constexpr uint32_t kDefaultCircleColour = 0x00808040;
uint32_t ParseCircleColour(const std::string& text);
std::string FormatCircleColour(uint32_t colour);

// Value names and defaults.
namespace reperage_settings {
inline constexpr const char* kClientOrder = "OrdreCli";
inline constexpr const char* kClientOrderDefault = "0;1;2;3;4;5;6;7;";
inline constexpr const char* kCategory = "RapType";
inline constexpr const char* kAddressKind = "OlType";
inline constexpr const char* kLastClient = "RepClient";
inline constexpr const char* kTaskPeriod = "TachePeriode";
inline constexpr const char* kTaskType = "TypeAction";
inline constexpr const char* kRadius = "RapKM";
inline constexpr const char* kZoomAuto = "ZoomAuto";
inline constexpr const char* kZoomAutoDefault = "1";
inline constexpr const char* kPanelPage = "RepPage";
inline constexpr const char* kPanelPageDefault = "0";
inline constexpr const char* kResultClientOrder = "OrdreRapBrumoz";
inline constexpr const char* kResultClientOrderDefault = "0;1;2;3;4;5;6;7;8";
inline constexpr const char* kResultContactOrder = "OrdreRapOutlook";
inline constexpr const char* kResultContactOrderDefault = "0;1;2;3;4;5;6;7;8;9;";
inline constexpr const char* kResultBaseOrder = "OrdreRapContact";
inline constexpr const char* kResultBaseOrderDefault = "0;1;2;3;4;5;6;7;8;9;10;11;12;13";
inline constexpr const char* kCircleColour = "ColCercle";
inline constexpr const char* kCircleColourDefault = "00808040";
} // namespace reperage_settings
