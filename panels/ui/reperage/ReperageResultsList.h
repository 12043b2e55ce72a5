#pragma once
// The results list: a virtual report list with check boxes whose rows are
// the set's entries and whose columns follow the source's column order, so
// a set of 100,000 entries costs only the rows on screen.
#include <vector>

#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include "shell/controls/core/TypeAhead.h"

class ReperageResultSet;
class CSalesFolder;

class CReperageResultsList : public wxListCtrl {
public:
    CReperageResultsList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Rebuilds the columns for the set's source in order (null: no columns),
    // sized to their content.
    void Show(ReperageResultSet* set, const CSalesFolder* folder, const std::vector<int>* order);

protected:
    wxString OnGetItemText(long item, long column) const override;
    bool OnGetItemIsChecked(long item) const override;
    // The precision icon: the entry's level in its source's shape.
    int OnGetItemImage(long item) const override;

private:
    // Space ticks or unticks the focused row, as a click on its box.
    void OnKeyDown(wxKeyEvent& e);
    // Letters typed go to the next entry whose name begins with them.
    void OnChar(wxKeyEvent& e);
    void OnRowsDoubleClick(wxMouseEvent& e);
    // Whether a point of the rows' window lies on a row's check box.
    bool OnCheckBox(const wxPoint& inRows) const;
    // Each column as wide as its heading and the texts of the first rows
    // (the nearest entries, the ones seen first): a long set costs no more.
    void FitColumnsToContent();

    ReperageResultSet* m_set = nullptr;
    const CSalesFolder* m_folder = nullptr;
    std::vector<int> m_order;
    wxImageList m_images{16, 16, true, 24};
    CTypeAhead m_typeAhead;
    wxWindow* m_rows = nullptr; // the list's window of rows
};
