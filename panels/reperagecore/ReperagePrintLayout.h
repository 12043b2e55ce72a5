#pragma once
// The printed list of the checked Repérage results: pagination and the
// drawing of one page in twips (1/1440 inch) from the top left of the
// printable area, on a canvas the printer or a test supplies.
#include <cstdint>
#include <string>

class ReperageResultSet;

enum class ReperagePrintFont { Title, Criteria, Headings, Rows };

// Colours are 0x00BBGGRR.
class IReperagePrintCanvas {
public:
    virtual ~IReperagePrintCanvas() = default;
    virtual void SelectFont(ReperagePrintFont font) = 0;
    virtual void MeasureText(const std::string& text, int& width, int& height) = 0;
    virtual void SetColours(uint32_t text, uint32_t background) = 0;
    virtual void FillRect(int left, int top, int right, int bottom, uint32_t colour) = 0;
    // Text top-left aligned in the rectangle (right and bottom included).
    virtual void DrawText(int left, int top, int right, int bottom, const std::string& text) = 0;
};

struct ReperagePrintState {
    int currentPage = 0;
    int pageCount = 0;
    int firstEntry = 0;
    int rowsPerPage = 0;
};

// Rows a page of the given height holds: (height - 40) / 5, at least 1 so a
// short page still paginates.
int RowsPerPrintedPage(int pageHeightMm);
// Pages for the checked entries: checked / rows + 1 (a page of headings
// follows a last full page), then the first entry of currentPage.
void PaginateReperagePrint(ReperagePrintState& state, const ReperageResultSet* set, int pageHeightMm,
                           int currentPage);
// Index in the set of checked entry number k (from 0); the set's count when
// there are fewer.
int IndexOfCheckedEntry(const ReperageResultSet& set, int k);

std::string ReperagePrintTitle(const ReperageResultSet& set, const std::string& centre, int page, int pageCount);
std::string ReperagePrintModeLine(const ReperageResultSet& set);
std::string ReperagePrintTaskLine(const ReperageResultSet& set);

// Draws state.currentPage; centre is the text of the title's centre.
void PrintReperagePage(IReperagePrintCanvas& canvas, const ReperageResultSet& set, const ReperagePrintState& state,
                       const std::string& centre);
