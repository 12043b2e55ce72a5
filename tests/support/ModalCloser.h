#pragma once
// Ends the modal dialogs that code under test runs by itself (the account
// dialog a compose dialog opens, a dialog opened by a menu command), after
// letting the test look at each one.
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace tvtest {

class ModalCloser {
public:
    // inspect, when given, sees each modal dialog once before it is ended
    // with wxID_CANCEL.
    explicit ModalCloser(std::function<void(wxDialog&)> inspect = nullptr) : m_inspect(std::move(inspect))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseModals(); });
        m_timer.Start(30);
    }
    ~ModalCloser() { m_timer.Stop(); }
    ModalCloser(const ModalCloser&) = delete;
    ModalCloser& operator=(const ModalCloser&) = delete;

    // The titles (UTF-8) of the dialogs ended, in order.
    const std::vector<std::string>& Titles() const { return m_titles; }

private:
    void CloseModals()
    {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(w);
            if (!dialog || !dialog->IsModal())
                continue;
            m_titles.push_back(dialog->GetTitle().utf8_string());
            if (m_inspect)
                m_inspect(*dialog);
            dialog->EndModal(wxID_CANCEL);
            return; // the next one at the next tick, once this one has returned
        }
    }

    std::function<void(wxDialog&)> m_inspect;
    wxTimer m_timer;
    std::vector<std::string> m_titles;
};

} // namespace tvtest
