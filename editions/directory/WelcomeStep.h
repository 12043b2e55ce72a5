#pragma once
// The settings side of the directory edition's welcome at start-up: whether
// the welcome dialog is shown (IniFlag of the user's Mirelune key, "1" when
// missing; its leading number, so any text not starting with a non-zero
// number hides it), and where the demonstration base lies.
#include <string>

struct EditionSettings;
class CRegistrySettings;

class CWelcomeStep {
public:
    // settings: the store to use; the key is the edition's user key.
    CWelcomeStep(CRegistrySettings& settings, const EditionSettings& edition);

    bool ShouldShow();
    // "Ne plus afficher cette fenêtre": IniFlag "0".
    void DontShowAgain();

    // The program folder followed by "/Exemples/Demo QVT/demo.qvt".
    static std::string DemoBasePath(const std::string& programFolder);

private:
    CRegistrySettings& m_settings;
};
