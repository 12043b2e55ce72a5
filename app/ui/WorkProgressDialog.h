#pragma once
// The window of a command's work run off the window's thread (a Repérage,
// the map's picture printed or copied): its caption, a bar with the
// percentage done, and "Annuler", which Esc and the close box press too.
// "Annuler" stops the work without a question: nothing it made is kept.
#include <string>

#include <wx/dialog.h>

class CSkinStatic;

class CWorkProgressDialog : public wxDialog {
public:
    static constexpr int kCancelId = 1135;

    // caption: Windows-1252 text.
    CWorkProgressDialog(wxWindow* parent, const std::string& caption);

    // Shows the window once painted (tvc::ShowWaitWindow).
    void ShowPainted();
    void SetProgress(int thousandths);
    void OnCancel();
    bool IsCancelled() const { return m_cancelled; }
    CSkinStatic* CancelButton() const { return m_cancel; }

private:
    CSkinStatic* m_bar = nullptr;
    CSkinStatic* m_cancel = nullptr;
    bool m_cancelled = false;
};
