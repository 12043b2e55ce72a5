#pragma once
// What the address search sub-pages share: their colours, and a virtual
// report list that asks for each visible cell's text (Windows-1252).
#include <functional>
#include <string>

#include <wx/listctrl.h>

#include "shell/controls/ControlSupport.h"

namespace addresspage {

const wxColour kBackground(220, 200, 140);
const wxColour kBorder(180, 150, 100);
const wxColour kInterior(240, 230, 180);
const tvc::Rgb kLabelFace(240, 230, 180);
const tvc::Rgb kLabelText(70, 60, 20);
const tvc::Rgb kLabelDisabled(220, 190, 150);
const wxColour kListBackground(255, 255, 240);

class CTextList : public wxListCtrl {
public:
    using CellText = std::function<std::string(int row, int column)>;
    CTextList(wxWindow* parent, int id, const wxPoint& at, const wxSize& size, CellText text)
        : wxListCtrl(parent, id, at, size, wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES),
          m_text(std::move(text))
    {
        SetBackgroundColour(kListBackground);
    }
    // The image of a row's first column from the list's small images; none by default.
    void SetRowImage(std::function<int(int row)> image) { m_image = std::move(image); }

private:
    wxString OnGetItemText(long item, long column) const override
    {
        return item < 0 ? wxString() : tvc::ToWx(m_text(static_cast<int>(item), static_cast<int>(column)));
    }
    int OnGetItemImage(long item) const override
    {
        return m_image && item >= 0 ? m_image(static_cast<int>(item)) : -1;
    }
    CellText m_text;
    std::function<int(int row)> m_image;
};

} // namespace addresspage
