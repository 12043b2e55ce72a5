/*
 * Builds the progress window's two text lines and its skinned "Interrompre" button. The button,
 * Esc and the close box only ever call the interrupt callback, so the window never closes itself.
 * The texts are kept so that LegText and StepText return what was last set.
 */
#include "routing/ui/RouteProgressDialog.h"

#include <wx/stattext.h>

#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"

CRouteProgressDialog::CRouteProgressDialog(wxWindow* parent, std::function<void()> onInterrupt)
    : wxDialog(parent, wxID_ANY, tvc::ToWx("Calculs d'itin\xE9raires"), wxDefaultPosition, wxSize(320, 140),
               wxCAPTION),
      m_onInterrupt(std::move(onInterrupt))
{
    m_leg = new wxStaticText(this, kLegId, wxEmptyString, wxPoint(12, 10), wxSize(290, 20));
    m_step = new wxStaticText(this, kStepId, wxEmptyString, wxPoint(12, 34), wxSize(290, 20));
    m_interrupt = new CSkinStatic(this, kInterruptId, tvc::ToWx("Interrompre"), wxPoint(110, 66), wxSize(100, 24));
    m_interrupt->SetPushButtonStyle(kInterruptId);
    m_interrupt->SetNormalLook(tvc::Rgb(240, 130, 0), tvc::kBlack);
    m_interrupt->SetHoverLook(tvc::Rgb(255, 150, 0), tvc::Rgb(100, 0, 0));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnInterrupt(); }, kInterruptId);
    // Enter and Esc do not close it: only the end of the computation does.
    // Esc is "Interrompre", as a GTK progress window's Esc is its cancel.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& e) { e.Veto(); });
    // Clearing these ids stops wxDialog from turning Esc or Enter into a close; the key binding
    // below maps Esc to the interrupt and Enter to nothing.
    SetEscapeId(wxID_NONE);
    SetAffirmativeId(wxID_NONE);
    tvc::BindDialogKeys(this, [this] { OnInterrupt(); }, [] {});
}

void CRouteProgressDialog::SetLegText(const std::string& text)
{
    m_legText = text;
    ShowTexts();
}

void CRouteProgressDialog::SetStepText(const std::string& text)
{
    m_stepText = text;
    ShowTexts();
}

void CRouteProgressDialog::ShowTexts()
{
    m_leg->SetLabel(tvc::ToWx(m_legText));
    m_step->SetLabel(tvc::ToWx(m_stepText));
    // Repaints at once, so the new text shows before events are next dispatched.
    m_leg->Update();
    m_step->Update();
}

void CRouteProgressDialog::OnInterrupt()
{
    // An empty callback makes the interrupt do nothing.
    if (m_onInterrupt)
        m_onInterrupt();
}
