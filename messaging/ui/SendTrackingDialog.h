#pragma once
// Dialog 448 "Suivi des fax et des courriers": the send log in a virtual
// list with check boxes, the deletions, and the history page of an entry on
// a double click, over CSendTrackingModel.
#include <wx/dialog.h>
#include <wx/listbase.h>

#include "messaging/core/SendTrackingModel.h"
#include "shell/controls/core/SkinPixmap.h"

class CSkinStatic;
class CSendLogList;

class CSendTrackingDialog : public wxDialog {
public:
    explicit CSendTrackingDialog(wxWindow* parent);

    const CSendTrackingModel& Model() const { return m_model; }

    enum : int { kList = 1314, kDeleteAll = 1315, kClose = 1316, kDelete = 1317 };

    // A double click on item at x pixels from the list's left edge: on the
    // check box (x below 50) it toggles the mark, elsewhere it opens the page.
    void DoubleClick(long item, int x);

private:
    CSkinStatic* AddButton(int id, const char* text, const char* tip, tvc::Rgb face, tvc::Rgb hoverFace,
                           tvc::Rgb hoverText);
    void OnButton(wxCommandEvent& e);
    void OnActivated(wxListEvent& e);
    // Shows the entries again and updates the buttons.
    void Refill();

    CSendTrackingModel m_model;
    CSendLogList* m_list = nullptr;
    CSkinStatic* m_delete = nullptr;
    CSkinStatic* m_deleteAll = nullptr;
};
