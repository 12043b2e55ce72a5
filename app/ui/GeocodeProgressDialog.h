#pragma once
// The modeless progress window of a locating pass (template 155): the seven
// counters by precision level with the mode's column of level icons, the progress bar with its percentage, and
// "Abréger" and "Annuler", whose questions and flags are the model's.
#include <wx/dialog.h>

#include "sources/locating/GeocodeProgressModel.h"

class CMessageSink;
class CSkinStatic;
class wxStaticBitmap;
class wxStaticText;

class CGeocodeProgressDialog : public wxDialog {
public:
    static constexpr int kShortenId = 1130;
    static constexpr int kCancelId = 1135;
    static constexpr int kProgressId = 1195;

    // sink asks the two buttons' questions.
    CGeocodeProgressDialog(wxWindow* parent, CMessageSink& sink);

    void SetMode(LocatingMode mode, bool mailIsOutlook = false);
    // Shows the window and returns once it has been painted
    // (tvc::ShowWaitWindow): the keys meant for the main window come to it.
    void ShowPainted();
    void SetProgress(int index, int total);
    void SetCounts(const int (&counts)[kPrecisionLevelCount]);

    // The buttons, as a click on them runs them.
    void OnShorten();
    void OnCancel();

    const CGeocodeProgressModel& Model() const { return m_model; }
    wxStaticText* Counter(int level) const { return m_counters[level]; }
    CSkinStatic* ProgressBar() const { return m_bar; }

private:
    CMessageSink& m_sink;
    CGeocodeProgressModel m_model;
    wxStaticText* m_counters[kPrecisionLevelCount] = {};
    // Columns of level icons: clients, address book, contact base; only the
    // mode's is shown.
    wxStaticBitmap* m_icons[3][kPrecisionLevelCount] = {};
    CSkinStatic* m_bar = nullptr;
    CSkinStatic* m_shorten = nullptr;
    CSkinStatic* m_cancel = nullptr;
};
