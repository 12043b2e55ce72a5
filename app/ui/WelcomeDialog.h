#pragma once
// The directory edition's greeting at start-up (template 230): offers to
// open the demonstration base, with "Ne plus afficher cette fenêtre".
// "Charger l'exemple" and Enter end it with OK; "Fermer" and Esc with Cancel.
#include <wx/dialog.h>

struct EditionSettings;
class CSkinStatic;
class wxCheckBox;

class CWelcomeDialog : public wxDialog {
public:
    static constexpr int kLoadExampleId = 4;
    static constexpr int kCloseId = 2;
    static constexpr int kDontShowId = 1320;

    CWelcomeDialog(wxWindow* parent, const EditionSettings& edition);

    // Follows the check box at once.
    bool DontShowAgain() const { return m_dontShowAgain; }

private:
    void OnLoadExample();

    CSkinStatic* m_loadExample = nullptr;
    CSkinStatic* m_close = nullptr;
    wxCheckBox* m_dontShow = nullptr;
    bool m_dontShowAgain = false;
};
