// The main window's side of the Repérage page: the active view handed on
// and the map's right click made the centre (the sources reach it with the
// other pages, in FrameSalesFolder.cpp and FrameContactsPage.cpp).
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "shell/view/TibravelView.h"
#include "sources/geocache/WorkWhilePumping.h"

void CMainFrame::HandViewToReperage(CTibravelView* view)
{
    CReperagePanel* reperage = m_sidePanel ? m_sidePanel->Reperage() : nullptr;
    if (!reperage)
        return;
    reperage->SetView(view);
    // A search over a large source runs off the window's thread, with its
    // window and "Annuler".
    reperage->SetWorkRunner([this](const std::string& caption, const std::function<void(CWorkProgress&)>& work) {
        return RunStoppableWork(LocatingUi(), caption, work);
    });
    if (view)
        view->SetReperageHook([reperage](float x, float y) {
            reperage->Criteria()->SetCentre(nullptr, x, y);
            reperage->Criteria()->SelectCentreClient(nullptr);
            reperage->SelectPage(CReperagePanel::kCriteriaPage);
        });
    if (view)
        view->SetReperageClientHook([reperage](const SalesClientRecord* client) {
            // The page keeps the folder's own record as its centre.
            auto* centre = const_cast<SalesClientRecord*>(client);
            reperage->Criteria()->SetCentre(centre, 0, 0);
            reperage->Criteria()->SelectCentreClient(centre);
            reperage->SelectPage(CReperagePanel::kCriteriaPage);
        });
}
