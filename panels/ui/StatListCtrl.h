#pragma once
// The statistics pages' virtual lists: report, full-row selection, grid
// lines; the page supplies each cell's text and image (the clients'
// precision icons), and the fixed columns move through the column menu.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>

class wxMenu;

class CStatListCtrl : public wxListCtrl {
public:
    enum { kMoveRight = 32806, kMoveLeft = 32807 };
    using CellText = std::function<std::string(long row, long column)>;
    using CellImage = std::function<int(long row)>;
    // A fixed column to move one place to the right or left.
    using ColumnMove = std::function<void(int position, bool right)>;

    CStatListCtrl(wxWindow* parent, wxWindowID id, long extraStyle);
    void SetCells(CellText text, CellImage image) { m_text = std::move(text), m_image = std::move(image); }
    // The fixed columns in their order (codes outside the table give an
    // empty heading), then the extra columns of width 90.
    struct Column {
        const char* heading;
        int width;
        bool right;
    };
    void SetupColumns(const std::vector<Column>& fixed, const std::vector<int>& order,
                      const std::vector<std::string>& extra);
    // Widens each column to its heading and its widest text among the first
    // rows (never below the width it was set up with), so that GTK's larger
    // font cuts no date, amount or name; the list scrolls across.
    void FitColumns();

    // The column menu of the fixed columns 0 to fixedCount - 1 (a click on a
    // heading, a right click on a heading or a cell); extra columns have none.
    void SetColumnMenu(int fixedCount, ColumnMove move);
    // The menu of a column position (null for an extra column); the left
    // move is greyed on the first column, the right one on the last fixed.
    std::unique_ptr<wxMenu> BuildColumnMenu(int position);
    int MenuColumn() const { return m_menuColumn; }
    // The menu's command for the last menu column.
    void RunColumnMove(bool right);

private:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    void ShowColumnMenu(int position);
    CellText m_text;
    CellImage m_image;
    std::vector<int> m_setWidths; // as set up, per position
    ColumnMove m_move;
    int m_fixedCount = 0;
    int m_menuColumn = -1;
};
