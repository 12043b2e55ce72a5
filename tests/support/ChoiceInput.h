#pragma once
// A choice list's pick as the user makes it: the selection and its event.
#include <wx/choice.h>

namespace tvtest {

inline void Choose(wxChoice* list, int index)
{
    list->SetSelection(index);
    wxCommandEvent e(wxEVT_CHOICE, list->GetId());
    e.SetInt(index);
    e.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(e);
}

} // namespace tvtest
