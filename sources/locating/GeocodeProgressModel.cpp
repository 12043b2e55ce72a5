/*
 * Holds what the locating progress dialog shows as plain texts and flags. SetMode picks the
 * caption, with mailIsOutlook mattering only for the address book, and SetProgress and SetCounts
 * turn numbers into the percentage, bar and counter values. The two button handlers each ask a
 * yes/no question through the given sink: a Yes to shortening leaves full mode for good, and a Yes
 * to cancelling marks the run cancelled.
 */
#include "sources/locating/GeocodeProgressModel.h"

#include <cstdio>

// One label per precision level, 0 to 6, in the order of the counters.
const char* const CGeocodeProgressModel::kLevelLabels[kPrecisionLevelCount] = {
    "Non localis\xE9s",
    "Localis\xE9s sur le pays",
    "Localis\xE9s sur la r\xE9gion",
    "Localis\xE9s sur le d\xE9partement",
    "Localis\xE9s sur la ville",
    "Localis\xE9s sur la rue",
    "Localis\xE9s sur le n\xB0" "de rue",
};

namespace {

const char* const kShortenContacts =
    "Les contacts non encore trait\xE9s :\n\n- seront localis\xE9s \xE0 la pr\xE9" "cision de la ville seulement.\n\n"
    "Le traitement lent de localisation sera poursuivi au prochain chargement de cette base.\n\n"
    "Etes-vous s\xFBr de vouloir abr\xE9ger la localisation pr\xE9" "cise ?";
const char* const kShortenClients =
    "Les clients non encore trait\xE9s :\n\n- seront localis\xE9s \xE0 la pr\xE9" "cision de la ville seulement,\n"
    "- et ne seront pas affich\xE9s sur la carte.\n\n"
    "Le traitement lent de localisation sera poursuivie \xE0 la prochaine r\xE9ouverture du logiciel et du "
    "dossier.\n\nEtes-vous s\xFBr de vouloir abr\xE9ger la localisation pr\xE9" "cise ?";
const char* const kCancelContacts = "Etes-vous s\xFBr de vouloir annuler le chargement de la base de contacts ?";
const char* const kCancelClients = "Etes-vous s\xFBr de vouloir annuler l'ouverture du dossier ?";

} // namespace

void CGeocodeProgressModel::SetMode(LocatingMode mode, bool mailIsOutlook)
{
    m_mode = mode;
    switch (mode) {
    case LocatingMode::Clients:
        m_caption = "Localisation des clients";
        break;
    case LocatingMode::ContactBase:
        m_caption = "Localisation des contacts...";
        break;
    case LocatingMode::AddressBook:
        m_caption = mailIsOutlook ? "Localisation des contacts Outlook..."
                                  : "Localisation des contacts du carnet d'adresses...";
        break;
    }
}

void CGeocodeProgressModel::SetProgress(int index, int total)
{
    char text[64];
    // The 0.001 keeps a zero total from dividing by zero: index 0 of total 0 shows 0%, and index
    // 50 of 200 gives 24.9999, which prints as 25%.
    std::snprintf(text, sizeof text, "%.0f%%", index * 100.0 / (total + 0.001));
    m_progressText = text;
    m_barPosition = index;
    m_barRange = total;
}

void CGeocodeProgressModel::SetCounts(const int (&counts)[kPrecisionLevelCount])
{
    for (int i = 0; i < kPrecisionLevelCount; ++i)
        m_counterTexts[i] = std::to_string(counts[i]);
}

void CGeocodeProgressModel::OnShorten(CMessageSink& sink)
{
    if (!m_fullMode)
        return; // the button is disabled once confirmed
    // Every mode but the contact base gets the clients' wording.
    if (sink.AskYesNo(m_mode == LocatingMode::ContactBase ? kShortenContacts : kShortenClients))
        m_fullMode = false;
}

void CGeocodeProgressModel::OnCancel(CMessageSink& sink)
{
    // Cancel can be asked at any time; a No leaves the flag as it was, and nothing here clears it.
    if (sink.AskYesNo(m_mode == LocatingMode::ContactBase ? kCancelContacts : kCancelClients))
        m_cancelled = true;
}
