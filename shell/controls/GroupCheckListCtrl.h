#pragma once
// The map options page's check list of layer groups, sub-groups and layers,
// painted entirely by itself (see GroupCheckRows for the rules).
#include <string>
#include <vector>

#include <wx/scrolwin.h>

#include "shell/controls/core/GroupCheckRows.h"

class CGroupCheckListCtrl : public wxScrolledCanvas {
public:
    CGroupCheckListCtrl() = default;
    CGroupCheckListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Rows in Windows-1252; the leading blanks give the level.
    long InsertItem(long index, const std::string& text);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    std::string GetItemText(long row) const;
    virtual void SetCheck(long row, bool checked);
    bool IsItemChecked(long row) const;
    int RowHeight() const { return m_rowHeight; }

    void Paint(wxDC& dc);
    // The row the keys act on (-1 before any), drawn with the focus.
    long CurrentRow() const { return m_current; }

private:
    void OnPaint(wxPaintEvent& e);
    void OnLeftDown(wxMouseEvent& e);
    // Up, Down, the page keys, Home and End move the current row; Space
    // ticks it, as a click on its box.
    void OnKeyDown(wxKeyEvent& e);
    void MoveTo(long row);
    // Ticks or unticks a row and tells the owner, as a click on its box does.
    void Toggle(long row);
    void UpdateVirtualSize();

    std::vector<CheckRow> m_rows;
    int m_rowHeight = 17;
    long m_current = -1;
};
