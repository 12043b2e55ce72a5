#include "shell/frame/AboutDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editions/EditionSettings.h"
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
    auto* close = new wxButton(this, kCloseId, FromCp1252("Fermer"));
    close->SetBackgroundColour(wxColour(240, 170, 0));
    top->Add(close, 0, wxALIGN_CENTER | wxBOTTOM, 12);
    SetSizerAndFit(top);
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    SetEscapeId(kCloseId);
}
