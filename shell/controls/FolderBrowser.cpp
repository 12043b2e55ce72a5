/*
 * Builds a resizable dialog holding an instruction, a path edit and a folder tree, and decides on
 * OK whether the typed path is taken. A tree selection copies an absolute path into the edit, and
 * each edit copies the text into m_path; both enable OK only for a non-empty path. OnOK checks or
 * creates the folder through CheckOrCreateFolder with the current message box. Only on success
 * does it normalise the path, mark it accepted and end the window. Browse builds, shows modal and
 * destroys the window, so each call starts afresh.
 */
#include "shell/controls/FolderBrowser.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/controls/ControlSupport.h"

int CWxMessageBox::Show(const std::string& text, MessageBoxKind kind)
{
    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    const long style = kind == MessageBoxKind::Question ? (wxYES_NO | wxICON_QUESTION) : (wxOK | wxICON_EXCLAMATION);
    const int r = wxMessageBox(tvc::ToWx(text), caption, style, m_parent);
    // wx's answers are turned into the ID constants that the seam's callers compare against; any
    // other answer counts as IDOK.
    return r == wxYES ? IDYES : r == wxNO ? IDNO : r == wxCANCEL ? IDCANCEL : IDOK;
}

class CFolderBrowser::Events : public wxEvtHandler {
public:
    explicit Events(CFolderBrowser& owner) : m_owner(owner) {}
    void OnTree(wxTreeEvent&) { m_owner.OnSelectionChanged(); }
    void OnEdit(wxCommandEvent&) { m_owner.OnEditChanged(); }
    void OnOK(wxCommandEvent&) { m_owner.OnOK(); }

private:
    CFolderBrowser& m_owner;
};

CFolderBrowser::CFolderBrowser(const std::string& caption, const std::string& instruction,
                               const std::string& startFolder, wxWindow* parent)
    : m_caption(caption), m_instruction(instruction), m_startFolder(startFolder),
      m_owner(parent ? wxGetTopLevelParent(parent) : wxTheApp ? wxTheApp->GetTopWindow() : nullptr),
      m_defaultBox(nullptr), m_box(&m_defaultBox), m_events(std::make_unique<Events>(*this))
{
}

CFolderBrowser::~CFolderBrowser()
{
    // Reached only for a window built by CreateBrowseWindow that never went through Browse, which
    // destroys and clears its own.
    if (m_window)
        m_window->Destroy();
}

wxDialog* CFolderBrowser::CreateBrowseWindow()
{
    if (m_window)
        return m_window;
    // Reset for each new window, so an earlier acceptance never counts for this one.
    m_accepted = false;
    m_window = new wxDialog(m_owner, wxID_ANY, m_caption.empty() ? wxString("Rechercher un dossier") : tvc::ToWx(m_caption),
                            wxDefaultPosition, wxSize(420, 460), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The default message boxes now sit over this dialog; a box given with SetMessageBox is
    // unaffected, since m_box then points elsewhere.
    m_defaultBox = CWxMessageBox(m_window);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The instruction says which files the folder must hold: it is wrapped
    // to the window's width rather than cut.
    auto* instruction = new wxStaticText(m_window, IDC_INSTRUCTION, tvc::ToWx(m_instruction));
    // 16 is the 8-pixel border that the sizer below gives on each side.
    instruction->Wrap(m_window->GetClientSize().x - 16);
    sizer->Add(instruction, 0, wxALL | wxEXPAND, 8);
    // The edit field sits where the system's status text would be, above the tree.
    m_edit = new wxTextCtrl(m_window, IDC_PATH, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    sizer->Add(m_edit, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    const std::string start = m_startFolder.empty() ? tvc::FromWx(wxGetCwd()) : m_startFolder;
    m_tree = new wxGenericDirCtrl(m_window, IDC_TREE, tvc::ToWx(start), wxDefaultPosition, wxDefaultSize,
                                  wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
    sizer->Add(m_tree, 1, wxALL | wxEXPAND, 8);
    sizer->Add(m_window->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    // The stock labels follow the desktop's language; the program speaks French.
    if (wxWindow* cancel = m_window->FindWindow(wxID_CANCEL))
        cancel->SetLabel("Annuler");
    m_window->SetSizer(sizer);

    m_tree->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, &Events::OnTree, m_events.get());
    m_edit->Bind(wxEVT_TEXT, &Events::OnEdit, m_events.get());
    // Events::OnOK does not skip the event, so the dialog's own OK handling never closes the
    // window; OnOK alone decides.
    m_window->Bind(wxEVT_BUTTON, &Events::OnOK, m_events.get(), wxID_OK);
    m_tree->SetPath(tvc::ToWx(start));
    // Called directly so the edit and the OK state match the start folder even if SetPath raises
    // no selection event.
    OnSelectionChanged();
    return m_window;
}

void CFolderBrowser::EnableOK(bool enable)
{
    if (wxWindow* ok = m_window->FindWindow(wxID_OK))
        ok->Enable(enable);
}

void CFolderBrowser::OnSelectionChanged()
{
    // Only an absolute file-system path counts; anything else empties the
    // edit and disables OK until something is typed.
    std::string path = tvc::FromWx(m_tree->GetPath());
    // "/home" is kept, while an empty or relative path is cleared.
    if (path.empty() || path[0] != '/')
        path.clear();
    m_edit->ChangeValue(tvc::ToWx(path));
    m_path = path;
    EnableOK(!path.empty());
}

void CFolderBrowser::OnEditChanged()
{
    m_path = tvc::FromWx(m_edit->GetValue());
    EnableOK(!m_path.empty());
}

bool CFolderBrowser::OnOK()
{
    m_path = tvc::FromWx(m_edit->GetValue());
    // A non-zero result means the folder was refused or not created; the window stays open with
    // the focus back in the edit.
    if (CheckOrCreateFolder(m_path, *m_box) != 0) {
        m_edit->SetFocus();
        return false;
    }
    m_path = NormaliseFolderPath(m_path);
    m_accepted = true;
    // EndModal applies only under ShowModal; a window shown any other way is hidden.
    if (m_window->IsModal())
        m_window->EndModal(wxID_OK);
    else
        m_window->Hide();
    return true;
}

int CFolderBrowser::Browse()
{
    CreateBrowseWindow()->ShowModal();
    // Destroyed and cleared here, so the destructor does not destroy it again and the next Browse
    // builds a new one.
    m_window->Destroy();
    m_window = nullptr;
    return m_accepted ? 1 : -1;
}
