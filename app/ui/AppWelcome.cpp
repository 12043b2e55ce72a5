// The directory edition's welcome at start-up, after the address book and
// before the "<base>" argument (which, when given, replaces the demonstration
// base).
#include "editions/EditionSettings.h"
#include "editions/directory/WelcomeStep.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "app/ui/WelcomeDialog.h"
#include "shell/view/TibravelDoc.h"

void CTibravelApp::RunWelcomeStep()
{
    CRegistrySettings settings;
    CWelcomeStep step(settings, m_edition);
    if (!step.ShouldShow())
        return;
    CWelcomeDialog dialog(m_frame, m_edition);
    const int result = m_welcomeRunner ? m_welcomeRunner(dialog) : dialog.ShowModal();
    if (result == wxID_OK && m_frame)
        if (CTibravelDoc* doc = m_frame->Document())
            doc->OpenContactBase(CWelcomeStep::DemoBasePath(m_services.programFolder));
    if (dialog.DontShowAgain())
        step.DontShowAgain();
}
