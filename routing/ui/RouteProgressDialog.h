#pragma once
// "Calculs d'itinéraires": the modeless window shown while a route is
// computed, with the leg, the current step and "Interrompre".
#include <functional>
#include <string>

#include <wx/dialog.h>

class CSkinStatic;
class wxStaticText;

class CRouteProgressDialog : public wxDialog {
public:
    enum : int { kInterruptId = 1164, kLegId = 1156, kStepId = 1159 };
    // onInterrupt: what "Interrompre" does (sets the computation's flag).
    CRouteProgressDialog(wxWindow* parent, std::function<void()> onInterrupt);

    void SetLegText(const std::string& text);
    void SetStepText(const std::string& text);
    void OnInterrupt();

    std::string LegText() const { return m_legText; }
    std::string StepText() const { return m_stepText; }

private:
    void ShowTexts();

    std::function<void()> m_onInterrupt;
    CSkinStatic* m_interrupt = nullptr;
    wxStaticText* m_leg = nullptr;
    wxStaticText* m_step = nullptr;
    std::string m_legText, m_stepText;
};
