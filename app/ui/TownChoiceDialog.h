#pragma once
// The town choice (template 179): the candidate towns of an ambiguous post
// code or name, one row each with its agglomeration, commune, département,
// région and country; OK once a row is selected.
#include <cstdint>
#include <vector>

#include "shell/controls/SizableDialog.h"

class CGeocoder;
class CMapCountry;
class CSkinStatic;
class wxListCtrl;
class wxListEvent;

class CTownChoiceDialog : public CSizableDialog {
public:
    static constexpr int kListId = 1012;

    CTownChoiceDialog(wxWindow* parent, CGeocoder& geocoder);

    void SetCandidates(const std::vector<int32_t>& candidates, CMapCountry* country);
    bool OnInitDialog() override;
    // The chosen row, -1 while none is selected.
    int Selection() const { return m_selection; }
    wxListCtrl* List() const { return m_list; }
    // As the list reports a selection (row -1: none).
    void SelectRow(int row);

private:
    void OnSelected(wxListEvent& e);

    CGeocoder& m_geocoder;
    std::vector<int32_t> m_candidates;
    CMapCountry* m_country = nullptr;
    int m_selection = -1;
    wxListCtrl* m_list = nullptr;
    CSkinStatic* m_ok = nullptr;
};
