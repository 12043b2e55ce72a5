#pragma once
// The results list: a virtual report list with check boxes whose rows are
// the set's entries and whose columns follow the source's column order, so
// a set of 100,000 entries costs only the rows on screen.
#include <vector>

#include <wx/listctrl.h>

class ReperageResultSet;
class CSalesFolder;

class CReperageResultsList : public wxListCtrl {
public:
    CReperageResultsList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Rebuilds the columns for the set's source in order (null: no columns).
    void Show(ReperageResultSet* set, const CSalesFolder* folder, const std::vector<int>* order);

protected:
    wxString OnGetItemText(long item, long column) const override;
    bool OnGetItemIsChecked(long item) const override;
    int OnGetItemImage(long) const override { return -1; }

private:
    ReperageResultSet* m_set = nullptr;
    const CSalesFolder* m_folder = nullptr;
    std::vector<int> m_order;
};
