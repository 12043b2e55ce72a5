/*
 * Builds the About dialog: a line with the product's name and version, and a skinned push button
 * whose command, sent as a menu event with its own id, ends the modal loop with wxID_OK.
 */
#include "shell/frame/AboutDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editions/EditionSettings.h"
#include "shell/controls/SkinStatic.h"
#include "shell/frame/FrameText.h"

namespace {
constexpr int kCloseId = 1198;
}

CAboutDialog::CAboutDialog(wxWindow* parent, const EditionSettings& edition)
    : wxDialog(parent, 100, FromCp1252(std::string("A propos de ") + edition.productName))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              FromCp1252(std::string(edition.productName) + " version " + edition.versionText)),
             0, wxALL, 12);
    auto* close = new CSkinStatic(this, kCloseId, FromCp1252("Fermer"), wxDefaultPosition, wxSize(80, 22));
    // The command id equals the window id, and that is the id the handler below is bound to.
    close->SetPushButtonStyle(kCloseId);
    close->SetSecondaryActionLook(tvc::Rgb(120, 0, 0));
    top->Add(close, 0, wxALIGN_CENTER | wxBOTTOM, 12);
    SetSizerAndFit(top);
    // The button sends its command to the dialog.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndModal(wxID_OK); }, kCloseId);
    SetEscapeId(wxID_CANCEL);
}
