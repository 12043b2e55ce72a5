#include "app/ui/FrameGeocoding.h"

#include <wx/evtloop.h>
#include <wx/utils.h>

#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "shell/pages/StreetSearchPage.h"
#include "shell/app/AppUiServices.h"
#include "shell/appcore/MessagePump.h"
#include "app/ui/GeocodeProgressDialog.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TownChoiceDialog.h"
#include "app/ui/WorkProgressDialog.h"
#include "shell/controls/SplashWindow.h"
#include "shell/view/TibravelView.h"

int CFrameGeocodeUi::ChooseTown(CMapCountry* country, const std::vector<int32_t>& candidates)
{
    if (m_chooser)
        return m_chooser(country, candidates);
    CTownChoiceDialog dialog(&m_frame, m_geocoder);
    dialog.SetCandidates(candidates, country);
    return dialog.ShowModal() == wxID_OK ? dialog.Selection() : -1;
}

void CFrameGeocodeUi::ShowMessage(const std::string& text)
{
    m_frame.ShowMessage(text);
}

void CFrameGeocodeUi::SetTargetMarker(float x, float y, int kind)
{
    if (CTibravelView* view = m_frame.ActiveView())
        view->SetTargetMarker(x, y, kind);
}

void CFrameGeocodeUi::CenterOn(float x, float y)
{
    if (CTibravelView* view = m_frame.ActiveView())
        view->CenterOn(x, y);
}

void CFrameGeocodeUi::FillAddressPage(const std::string& country, const std::string& town,
                                      const std::string& postCode, int houseNumber, const std::string& street)
{
    if (CSidePanel* panel = m_frame.SidePanel())
        if (CAddressSearchPanel* search = panel->AddressSearch())
            search->StreetPage()->SetAddress(country, town, postCode, houseNumber, street);
}

void CFrameGeocodeUi::PumpKeys(int ms)
{
    // The key presses that are waiting, and no more: the street search calls
    // this before every cell it reads, and idling out the whole slice each
    // time made a search on a finely cut map take seconds. Esc is still seen
    // at the next cell.
    (void)ms;
    CAppUiServices::PumpMessages(0, winmsg::WM_KEYFIRST, winmsg::WM_KEYLAST);
}

CFrameLocatingUi::CFrameLocatingUi(CMainFrame& frame, CAppServices& services, CMessageSink& messages,
                                   IGeocodeUi& geocodeUi)
    : m_frame(frame), m_services(services), m_messages(messages), m_geocodeUi(geocodeUi)
{
}

CFrameLocatingUi::~CFrameLocatingUi()
{
    if (m_dialog)
        m_dialog->Destroy();
    if (m_work)
        m_work->Destroy();
}

void CFrameLocatingUi::BeginPass(LocatingMode mode)
{
    if (m_dialog)
        m_dialog->Destroy();
    // A pass started from the command line runs before the program's event
    // loop: without one, no click or key would reach the dialog.
    if (!wxEventLoopBase::GetActive())
        m_loop = std::make_unique<wxEventLoopGuarantor>();
    // The splash stays on top of every window: it would hide the dialog.
    CSplashWindow::Close();
    m_dialog = new CGeocodeProgressDialog(&m_frame, m_messages);
    m_dialog->SetMode(mode);
    static constexpr int kZero[kPrecisionLevelCount] = {};
    m_dialog->SetCounts(kZero);
    m_dialog->ShowPainted();
    m_services.busy = true;
    m_frame.Enable(false);
}

void CFrameLocatingUi::EndPass()
{
    if (m_dialog) {
        // Gone at once, not at the next idle time: the pages and the map
        // take the located records while it would still show 100 %.
        m_dialog->Hide();
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
    // Within a command's wait (a load's read, pass and hand-over) the frame
    // stays disabled until the wait ends.
    if (m_waits == 0) {
        m_services.busy = false;
        m_frame.Enable(true);
    }
    m_frame.Show();
    m_frame.Raise();
    m_loop.reset();
}

void CFrameLocatingUi::BeginWait()
{
    // Waits nest (the side panel's work within a load's): the outermost
    // one sets the state and puts it back.
    if (m_waits++ > 0)
        return;
    // As for a pass: a load started from the command line waits before the
    // program's event loop runs.
    if (!wxEventLoopBase::GetActive())
        m_waitLoop = std::make_unique<wxEventLoopGuarantor>();
    m_busyBeforeWait = m_services.busy;
    m_services.busy = true;
    m_frame.Enable(false);
    // A modeless window (the statistics around a point) reads what the
    // waited work may be writing on its thread: it waits too.
    m_otherWindows = std::make_unique<wxWindowDisabler>(&m_frame);
}

void CFrameLocatingUi::EndWait()
{
    if (m_waits == 0 || --m_waits > 0)
        return;
    m_services.busy = m_busyBeforeWait;
    m_otherWindows.reset();
    m_frame.Enable(true);
    m_waitLoop.reset();
}

void CFrameLocatingUi::SetProgress(int index, int total)
{
    if (!m_dialog)
        return;
    m_dialog->SetProgress(index, total);
}

void CFrameLocatingUi::SetCounts(const int (&counts)[kPrecisionLevelCount])
{
    if (!m_dialog)
        return;
    m_dialog->SetCounts(counts);
    if (m_watcher)
        m_watcher(*m_dialog);
}

// The reading fills the bar once before the pass fills it with its entries.
void CFrameLocatingUi::SetReadingProgress(int done, int total)
{
    if (!m_dialog)
        return;
    m_dialog->SetProgress(done, total);
    if (m_watcher)
        m_watcher(*m_dialog);
}

void CFrameLocatingUi::BeginWork(const std::string& caption)
{
    if (m_work)
        m_work->Destroy();
    m_work = new CWorkProgressDialog(&m_frame, caption);
    m_workShown = false;
}

void CFrameLocatingUi::EndWork()
{
    if (!m_work)
        return;
    // Gone at once, not at the next idle time.
    m_work->Hide();
    m_work->Destroy();
    m_work = nullptr;
    m_workShown = false;
}

void CFrameLocatingUi::SetWorkProgress(int thousandths)
{
    if (!m_work)
        return;
    m_work->SetProgress(thousandths);
    if (!m_workShown) {
        CSplashWindow::Close();
        m_workShown = true;
        m_work->ShowPainted();
    }
    if (m_workWatcher)
        m_workWatcher(*m_work);
}

bool CFrameLocatingUi::IsWorkCancelled() const
{
    return m_work && m_work->IsCancelled();
}

void CFrameLocatingUi::PumpMessages(int milliseconds)
{
    if (m_work && !m_workShown) {
        CAppUiServices::PumpMessages(0, winmsg::WM_PAINT, winmsg::WM_PAINT);
        return;
    }
    CAppUiServices::PumpMessages(static_cast<uint32_t>(milliseconds > 0 ? milliseconds : 0));
}

bool CFrameLocatingUi::IsCancelled() const
{
    return m_dialog && m_dialog->Model().IsCancelled();
}

bool CFrameLocatingUi::IsFullMode() const
{
    return !m_dialog || m_dialog->Model().IsFullMode();
}
