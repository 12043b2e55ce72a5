/*
 * Builds the start-up greeting: a picture beside a white sunken panel of texts, above a row with a
 * check box and two skinned buttons, then binds them so the dialog ends modally. Load and Enter
 * end it with wxID_OK, Close and Esc with wxID_CANCEL. The check box state is copied into
 * m_dontShowAgain whenever it changes and again on Load, so the caller can read it after ShowModal
 * returns.
 */
#include "app/ui/WelcomeDialog.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "editions/EditionSettings.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/FrameText.h"
#include "app/ui/ProgramPictures.h"

namespace {

// The four texts of the white panel, top to bottom, with their ids.
struct WelcomeText {
    int id;
    const char* text;
};
// The panel shows these rows in array order, not id order: 1083 sits above 1082.
constexpr WelcomeText kTexts[] = {
    {1080, "Bienvenue,"},
    {1081, "Un fichier de d\xE9monstration vous permet d'\xE9valuer le logiciel."},
    {1083, "Souhaitez-vous charger le fichier des Glenvik fourni en exemple ?"},
    {1082, ""},
};

} // namespace

CWelcomeDialog::CWelcomeDialog(wxWindow* parent, const EditionSettings& edition)
    : wxDialog(parent, 230, FromCp1252(edition.productName))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmap picture = tvc::ResourceBitmap(pictures::kDrawingPicture);
    // Without a loadable picture the row holds only the panel, which still fills the width because
    // of its proportion of 1.
    if (picture.IsOk())
        row->Add(new wxStaticBitmap(this, wxID_ANY, picture), 0, wxALL, 10);

    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    panel->SetBackgroundColour(*wxWHITE);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    for (const WelcomeText& t : kTexts)
        texts->Add(new wxStaticText(panel, t.id, FromCp1252(t.text)), 0, wxALL, 6);
    panel->SetSizer(texts);
    row->Add(panel, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 10);
    top->Add(row, 1, wxEXPAND);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_dontShow = new wxCheckBox(this, kDontShowId, FromCp1252("Ne plus afficher cette fen\xEAtre"));
    bottom->Add(m_dontShow, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    bottom->AddStretchSpacer();
    m_loadExample = new CSkinStatic(this, kLoadExampleId, FromCp1252("Charger l'exemple"), wxDefaultPosition,
                                    wxSize(130, 22));
    // The skinned statics are handled as wxEVT_MENU events carrying these ids, as the Bind calls
    // below expect, so each style id must match its control id.
    m_loadExample->SetPushButtonStyle(kLoadExampleId);
    m_loadExample->SetMainActionLook();
    m_close = new CSkinStatic(this, kCloseId, "Fermer", wxDefaultPosition, wxSize(90, 22));
    m_close->SetPushButtonStyle(kCloseId);
    m_close->SetSecondaryActionLook();
    bottom->Add(m_loadExample, 0, wxRIGHT, 10);
    bottom->Add(m_close, 0, wxRIGHT, 10);
    top->Add(bottom, 0, wxEXPAND | wxBOTTOM, 10);
    // Sizes the dialog to the sizers' minimum, which is why the buttons get fixed sizes and the
    // panel none.
    SetSizerAndFit(top);

    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_dontShowAgain = m_dontShow->GetValue(); }, kDontShowId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnLoadExample(); }, kLoadExampleId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, kCloseId);
    // The first callback serves Esc and the second Enter, so Enter behaves like Load.
    tvc::BindDialogKeys(this, [this] { EndModal(wxID_CANCEL); }, [this] { OnLoadExample(); });
    CentreOnParent();
}

void CWelcomeDialog::OnLoadExample()
{
    // The check box is read again here so the stored value is current even if no checkbox event
    // was handled.
    m_dontShowAgain = m_dontShow->GetValue();
    EndModal(wxID_OK);
}
