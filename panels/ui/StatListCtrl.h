#pragma once
// The statistics pages' virtual lists: report, full-row selection, grid
// lines; the page supplies each cell's text and image.
#include <functional>
#include <string>
#include <vector>

#include <wx/listctrl.h>

class CStatListCtrl : public wxListCtrl {
public:
    using CellText = std::function<std::string(long row, long column)>;
    using CellImage = std::function<int(long row)>;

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

private:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    CellText m_text;
    CellImage m_image;
};
