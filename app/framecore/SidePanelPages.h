#pragma once
// The side panel's six pages, their buttons, and which page is shown.
#include <string>

enum class PageFormat { None, Normal, Statistics };

struct SidePanelPageInfo {
    int buttonId;
    const char* tooltip; // Windows-1252
    PageFormat formatAfterClick;
};

inline constexpr int kSidePanelPageCount = 6;
inline constexpr int kAddressSearchPage = 0;
inline constexpr int kStatisticsPage = 1;
inline constexpr int kReperagePanelPage = 2;
inline constexpr int kRoutePage = 3;
inline constexpr int kMapOptionsPage = 4;
inline constexpr int kContactsPanelPage = 5;
extern const SidePanelPageInfo kSidePanelPages[kSidePanelPageCount];

// The page of a button id, or -1.
int PageOfButton(int buttonId);

// AppPage as stored: a decimal text read as the C library does; outside 0 to
// 5 it becomes 0. Missing, it defaults to "5".
int ParseAppPage(const std::string& text);
std::string FormatAppPage(int page);

// Which page is shown. The directory edition refuses the route page.
class CSidePanelState {
public:
    explicit CSidePanelState(bool directoryEdition) : m_directoryEdition(directoryEdition) {}

    struct Change {
        bool applied = false; // the button looks are to be set
        int show = -1;        // the page to show, or -1
        int hide = -1;        // the page to hide, or -1
    };
    // The first page after start-up, without a page shown before.
    Change Start(int page);
    Change SelectPage(int page);
    int Current() const { return m_current; }
    bool ButtonSelected(int page) const { return page == m_current; }

private:
    bool m_directoryEdition;
    int m_current = -1;
};
