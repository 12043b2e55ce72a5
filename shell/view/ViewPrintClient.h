#pragma once
// What the map view's printing hands to the pages that print through it (the
// road book, the search result list) and what it reads of the statistic
// printed after the map.
#include <string>

class wxDC;

// One print job as the print steps see it: the page range, the page being
// printed, and the printer page (pixels, millimetres, pixels per inch).
struct ViewPrintInfo {
    int minPage = 1;
    int maxPage = 1;
    int currentPage = 1;
    bool preview = false;
    int pageWidthPixels = 0;  // printable width
    int pageHeightPixels = 0; // printable height
    int pageHeightMm = 0;     // printable height in millimetres
    int ppiX = 72;            // printer pixels per inch
    int ppiY = 72;
};

// A page that prints through the view while its printing flag is set in the
// view; the view hands it every step instead of printing the map.
class IViewPrintClient {
public:
    virtual ~IViewPrintClient() = default;
    // From the print and preview commands, in place of the map's capture.
    virtual void ResetPagination() = 0;
    virtual void Paginate(wxDC& dc, ViewPrintInfo& info) = 0;
    virtual void PrepareDC(wxDC& dc, ViewPrintInfo& info) = 0;
    virtual void BeginPrinting(wxDC& dc, ViewPrintInfo& info) = 0;
    virtual void PrintPage(wxDC& dc, ViewPrintInfo& info) = 0;
    // The last two clear the client's printing flag in the view.
    virtual void EndPrinting(ViewPrintInfo& info) = 0;
    virtual void EndPrintPreview() = 0;
};

// The statistic shown by a statistics format, as its printed sheet needs it:
// its texts, and its sheet lines of one level ("name:value:share", "#" first
// for the emphasis), built before printing and freed after.
class IPrintedStatistic {
public:
    virtual ~IPrintedStatistic() = default;
    virtual std::string Name() const = 0;
    virtual std::string SecondTitle() const = 0; // empty when none
    virtual std::string Unit() const = 0;
    virtual int CountDisplayLines(int level) const = 0;
    virtual void BuildDisplayLines(int level) = 0;
    // A line of the built level; empty past the last.
    virtual std::string DisplayLine(int index) const = 0;
    virtual void FreeDisplayLines() = 0;
};
