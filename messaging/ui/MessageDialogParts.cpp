#include "messaging/ui/MessageDialogParts.h"

#include <wx/filedlg.h>

#include "messaging/core/ComposeModel.h"
#include "messaging/ui/SubscriptionDialog.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"

namespace {

AttachmentChooser& Chooser()
{
    static AttachmentChooser chooser;
    return chooser;
}

std::vector<std::string> RunFileDialog(wxWindow* parent, const AttachmentPrompt& prompt)
{
    std::string filter = prompt.filter;
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    if (prompt.several)
        style |= wxFD_MULTIPLE;
    wxFileDialog dialog(parent, tvc::ToWx(prompt.title), wxEmptyString, wxEmptyString, tvc::ToWx(filter), style);
    std::vector<std::string> chosen;
    if (dialog.ShowModal() != wxID_OK)
        return chosen;
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& path : paths)
        chosen.emplace_back(path.fn_str());
    return chosen;
}

} // namespace

void SetAttachmentChooser(AttachmentChooser chooser)
{
    Chooser() = std::move(chooser);
}

std::vector<std::string> ChooseAttachments(wxWindow* parent, const AttachmentPrompt& prompt)
{
    return Chooser() ? Chooser()(parent, prompt) : RunFileDialog(parent, prompt);
}

CSkinStatic* AddMessageButton(wxWindow* parent, int id, const char* text, const char* tip)
{
    auto* button = new CSkinStatic(parent, id, tvc::ToWx(text), wxDefaultPosition, wxSize(90, 22));
    button->SetPushButtonStyle(id);
    if (id == wxID_CANCEL || id == 2)
        button->SetSecondaryActionLook();
    else
        button->SetMainActionLook();
    if (tip)
        button->SetToolTip(tvc::ToWx(tip));
    return button;
}

void CheckAccountBeforeDialog(int mode, wxWindow* parent)
{
    if (!AccountDialogNeeded(mode))
        return;
    CSubscriptionDialog account(parent);
    account.ShowModal();
}
