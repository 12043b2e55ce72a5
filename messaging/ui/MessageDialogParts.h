#pragma once
// What the compose and mailing dialogs share: their skinned buttons, the
// account dialog run when an account or credits are missing, and the
// open-file dialog of the attachments (replaceable, so that tests choose the
// files).
#include <functional>
#include <string>
#include <vector>

#include <wx/window.h>

class CSkinStatic;

struct AttachmentPrompt {
    std::string title;  // Windows-1252
    std::string filter; // "text|patterns|...||", Windows-1252
    bool several = false;
};

// The chosen paths in the file system's encoding; empty when cancelled.
using AttachmentChooser = std::function<std::vector<std::string>(wxWindow* parent, const AttachmentPrompt&)>;
// Null: the open-file dialog.
void SetAttachmentChooser(AttachmentChooser chooser);
std::vector<std::string> ChooseAttachments(wxWindow* parent, const AttachmentPrompt& prompt);

// A push button of the messaging dialogs: "Annuler" in its own look, the
// others in the main one.
CSkinStatic* AddMessageButton(wxWindow* parent, int id, const char* text, const char* tip = nullptr);

// The account and credit check of a dialog's construction; runs the account
// dialog modally when it is needed.
void CheckAccountBeforeDialog(int mode, wxWindow* parent);
