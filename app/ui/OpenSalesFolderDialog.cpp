/*
 * Builds the window around a COpenSalesFolderModel. The model is initialised first, its folder
 * names fill the drop-down, and its selected index decides whether the list and OK can be used.
 * Each choice in the drop-down is passed to the model. OK, Enter and the browse button end the
 * dialog with wxID_OK only when the model accepts the selection or the browsed folder, while
 * Cancel and Esc always end it with wxID_CANCEL.
 */
#include "app/ui/OpenSalesFolderDialog.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "mapengine/foundation/RegistrySettings.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/FolderBrowser.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/FrameText.h"
#include "app/ui/TibravelApp.h"

namespace {

CSkinStatic* PushButton(wxWindow* parent, int id, const char* text, bool mainAction)
{
    // Every button has the same fixed size, and its click arrives as a menu command carrying its
    // id, which is bound below.
    auto* button = new CSkinStatic(parent, id, FromCp1252(text), wxDefaultPosition, wxSize(90, 22));
    button->SetPushButtonStyle(id);
    if (mainAction)
        button->SetMainActionLook();
    else
        button->SetSecondaryActionLook(tvc::Rgb(100, 0, 0));
    return button;
}

} // namespace

COpenSalesFolderDialog::COpenSalesFolderDialog(wxWindow* parent, const std::string& productKey,
                                               const std::string& programFolder)
    : wxDialog(parent, 151, "Ouvrir un dossier Brumoz de gestion commerciale"),
      m_model(CRegistrySettings::DefaultStore(), productKey, programFolder)
{
    // Init must run before the folder names and the selected index are read.
    m_model.Init();
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxHORIZONTAL);
    m_list = new wxChoice(this, kFolderListId, wxDefaultPosition, wxSize(220, -1));
    for (const std::string& name : m_model.GetFolderNames())
        m_list->Append(wxString(name.c_str(), *wxConvFileName));
    group->Add(m_list, 1, wxALL | wxALIGN_CENTER_VERTICAL, 6);
    group->Add(PushButton(this, kBrowseId, "Parcourir...", false), 0, wxALL | wxALIGN_CENTER_VERTICAL, 6);
    top->Add(group, 0, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_cancel = PushButton(this, kCancelId, "Annuler", false);
    m_ok = PushButton(this, kOkId, "OK", true);
    buttons->Add(m_cancel, 0, wxRIGHT, 12);
    buttons->Add(m_ok);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    // The model lists the names sorted; the list keeps its order.
    if (m_model.GetSelectedIndex() >= 0) {
        m_list->SetSelection(m_model.GetSelectedIndex());
    } else {
        // With no selected folder, focus goes to the cancel button, the one control that still
        // acts.
        m_list->Enable(false);
        m_ok->Enable(false);
        m_cancel->SetFocus();
    }
    m_list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_model.Select(m_list->GetSelection()); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        // When the model refuses, the dialog stays open.
        if (AcceptSelection())
            EndModal(wxID_OK);
    }, kOkId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, kCancelId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnBrowse(); }, kBrowseId);
    tvc::BindDialogKeys(this, [this] { EndModal(wxID_CANCEL); }, [this] {
        // Enter acts only while OK is enabled, so it does nothing when no folder was selected at
        // start.
        if (m_ok->IsEnabled() && AcceptSelection())
            EndModal(wxID_OK);
    });
    CentreOnParent();
}

bool COpenSalesFolderDialog::AcceptSelection()
{
    return m_model.OnOK();
}

bool COpenSalesFolderDialog::AcceptBrowsed(const std::string& folder)
{
    if (m_model.OnBrowseAccepted(folder))
        return true;
    // The folder is converted to Cp1252 before the model builds its refusal text.
    TheApp().ShowMessage(m_model.GetRefusalMessage(tvc::Utf8ToCp1252(folder)));
    return false;
}

void COpenSalesFolderDialog::OnBrowse()
{
    CFolderBrowser browser(m_model.GetBrowseCaption(), m_model.GetBrowseInstruction(),
                           m_model.GetBrowseStartFolder(), this);
    // Only a browse result of 1 goes on to AcceptBrowsed; any other result leaves the dialog open.
    if (browser.Browse() == 1 && AcceptBrowsed(browser.GetFolder()))
        EndModal(wxID_OK);
}
