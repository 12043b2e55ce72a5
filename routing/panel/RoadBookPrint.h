#pragma once
// The printed road book, "Feuille de route": pagination and the drawing of
// one page in twips (1/1440 inch) from the top left of the printable area,
// on a canvas the printer or a test supplies.
#include <cstdint>
#include <string>

#include "routing/panel/RoadBook.h"

// NarrowRows: three quarters of the rows' size, for a road name too wide
// for its column in the rows' own.
enum class RoadBookFont { Title, Ends, Options, Rows, NarrowRows };

// Colours are 0x00BBGGRR.
class IRoadBookCanvas {
public:
    virtual ~IRoadBookCanvas() = default;
    virtual void SelectFont(RoadBookFont font) = 0;
    virtual void MeasureText(const std::string& text, int& width, int& height) = 0;
    virtual void SetColours(uint32_t text, uint32_t background) = 0;
    virtual void FillRect(int left, int top, int right, int bottom, uint32_t colour) = 0;
    // Text top-left aligned in the rectangle (right and bottom included).
    virtual void DrawText(int left, int top, int right, int bottom, const std::string& text) = 0;
    // The icon of a line's code stretched into the square.
    virtual void DrawIcon(int code, int left, int top, int size) = 0;
};

struct RoadBookPrintState {
    int currentPage = 0;
    int pageCount = 0;
    int firstRow = 0;
    int rowsPerPage = 0; // 0 until paginated
};

// (height - 40) / 5 rows a page, at least one on a short page; pages =
// rows / rows per page + 1, so an exact multiple ends with a page of
// headings only. Without lines, one page.
void PaginateRoadBook(RoadBookPrintState& state, int rowCount, int pageHeightMm, int currentPage);

std::string RoadBookPrintTitle(const RoadBookPrintState& state);

// Draws state.currentPage.
void PrintRoadBookPage(IRoadBookCanvas& canvas, const RoadBookLegs& legs, const RoadBookPrintState& state);
