#pragma once
// Reaching the controls of a dialog under test by their template ids, and
// acting on them as the user's clicks would reach the dialog.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/window.h>

namespace tvtest {

template <class T>
T* Control(wxWindow* dialog, int id)
{
    T* control = dynamic_cast<T*>(dialog->FindWindow(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// A skinned push button's command.
inline void Press(wxWindow* dialog, int id)
{
    wxCommandEvent e(wxEVT_MENU, id);
    dialog->ProcessWindowEvent(e);
}

// The notification a control sends when the user changes it (a check box,
// a choice), after its value was set.
inline void Notify(wxWindow* control, wxEventType type, int value)
{
    wxCommandEvent e(type, control->GetId());
    e.SetInt(value);
    e.SetEventObject(control);
    control->ProcessWindowEvent(e);
}

// Runs the dialog modally, presses its button id inside its loop, and tells
// whether the dialog was still open afterwards (then closes it).
inline bool StaysOpenAfterPress(wxDialog& dialog, int id)
{
    bool open = false;
    dialog.CallAfter([&dialog, &open, id] {
        Press(&dialog, id);
        open = dialog.IsModal();
        if (open)
            dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    return open;
}

} // namespace tvtest
