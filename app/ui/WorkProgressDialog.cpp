/*
 * Builds a caption-only dialog with a shaded skinned progress bar and an "Annuler" button. The
 * owner calls SetProgress with thousandths and polls IsCancelled. The button, Esc and the close
 * box all lead to OnCancel, which only sets the flag and greys the button; closing the window is
 * left to the owner.
 */
#include "app/ui/WorkProgressDialog.h"

#include <cstdio>

#include <wx/sizer.h>

#include "app/ui/FrameText.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "shell/controls/WaitWindow.h"

namespace {
constexpr int kProgressId = 1195;
} // namespace

CWorkProgressDialog::CWorkProgressDialog(wxWindow* parent, const std::string& caption)
    : wxDialog(parent, wxID_ANY, FromCp1252(caption), wxDefaultPosition, wxDefaultSize, wxCAPTION)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_bar = new CSkinStatic(this, kProgressId, wxString(), wxDefaultPosition, wxSize(260, 18));
    m_bar->SetShadedStyle();
    m_bar->SetNormalLook(tvc::Rgb(128, 128, 128), tvc::Rgb(0, 0, 0));
    m_bar->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(0, 0, 0));
    top->Add(m_bar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    m_cancel = new CSkinStatic(this, kCancelId, "Annuler", wxDefaultPosition, wxSize(90, 22));
    m_cancel->SetPushButtonStyle(kCancelId);
    m_cancel->SetSecondaryActionLook();
    top->Add(m_cancel, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizerAndFit(top);
    // Starts the bar at "0%" before the first report arrives.
    SetProgress(0);

    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCancel(); }, kCancelId);
    tvc::BindDialogKeys(this, [this] { OnCancel(); }, nullptr);
    tvc::BindCloseAsCancel(this, [this] { OnCancel(); });
    CentreOnParent();
}

void CWorkProgressDialog::ShowPainted()
{
    // The bar paints last among the window's parts.
    tvc::ShowWaitWindow(*this, *m_bar);
}

void CWorkProgressDialog::SetProgress(int thousandths)
{
    char text[16];
    // The text uses integer division while the bar keeps full resolution: 537 shows "53%" and
    // fills 537 of 1000.
    std::snprintf(text, sizeof text, "%d%%", thousandths / 10);
    m_bar->SetText(text);
    m_bar->SetProgress(thousandths, 1000);
}

void CWorkProgressDialog::OnCancel()
{
    m_cancelled = true;
    // No shown member clears the flag, so a second press only repeats this.
    m_cancel->Enable(false);
}
