#pragma once
// What the locating progress dialog shows and decides, without a window: the
// caption and visible parts of each mode, the progress and counter texts,
// and the "Abréger" and "Annuler" questions with the flags they set. The
// dialog (wx) draws from it and forwards its two buttons to it.
#include <string>

#include "platform/messages/MessageSink.h"
#include "sources/geocache/LocatingUi.h"

class CGeocodeProgressModel {
public:
    // Statics of the seven counters, levels 0 to 6.
    static constexpr int kCounterIds[kPrecisionLevelCount] = {1125, 1128, 1132, 1134, 1138, 1136, 1137};
    static const char* const kLevelLabels[kPrecisionLevelCount];

    // mailIsOutlook: the mail gateway drives Outlook (address-book caption).
    void SetMode(LocatingMode mode, bool mailIsOutlook = false);
    LocatingMode GetMode() const { return m_mode; }
    const std::string& GetCaption() const { return m_caption; }
    // The address book's pass always runs to its end: no buttons.
    bool ButtonsShown() const { return m_mode != LocatingMode::AddressBook; }
    // The icon column of the mode is the one shown.
    bool IconColumnShown(LocatingMode column) const { return column == m_mode; }

    // "%.0f%%" of index × 100 / (total + 0.001); the bar at index of total.
    void SetProgress(int index, int total);
    const std::string& GetProgressText() const { return m_progressText; }
    int GetBarPosition() const { return m_barPosition; }
    int GetBarRange() const { return m_barRange; }

    void SetCounts(const int (&counts)[kPrecisionLevelCount]);
    const std::string& GetCounterText(int level) const { return m_counterTexts[level]; }

    // The buttons: each asks its question through sink; Yes sets the flag.
    void OnShorten(CMessageSink& sink);
    void OnCancel(CMessageSink& sink);
    bool IsFullMode() const { return m_fullMode; }
    bool IsCancelled() const { return m_cancelled; }
    bool ShortenEnabled() const { return m_fullMode; }

private:
    LocatingMode m_mode = LocatingMode::Clients;
    std::string m_caption = "Localisation des clients";
    std::string m_progressText;
    int m_barPosition = 0;
    int m_barRange = 0;
    std::string m_counterTexts[kPrecisionLevelCount] = {"0", "0", "0", "0", "0", "0", "0"};
    bool m_fullMode = true;
    bool m_cancelled = false;
};
