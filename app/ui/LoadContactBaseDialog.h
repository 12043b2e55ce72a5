#pragma once
// The dialog before the contact-base file dialog (template 423): "Charger
// une base" or "Fermer", and links to pages where compatible bases are sold.
// The directory edition's also has "Convertir pour Excel" (1201), which
// runs onConvertForExcel and leaves the dialog open.
#include <functional>

#include <wx/dialog.h>

struct EditionSettings;
class CHyperlinkStatic;

class CLoadContactBaseDialog : public wxDialog {
public:
    static constexpr int kLoadId = 1200;
    static constexpr int kConvertId = 1201;
    static constexpr int kCloseId = 1198;
    static constexpr int kDirectoryLinkId = 1255;
    static constexpr int kPartnerBaseLinkId = 1257;
    static constexpr int kPartnersLinkId = 1261;

    CLoadContactBaseDialog(wxWindow* parent, const EditionSettings& edition,
                           std::function<void()> onConvertForExcel = nullptr);

private:
    std::function<void()> m_onConvertForExcel;
};

// The addresses of the links (edition settings of ours).
struct ContactBaseLinks {
    const char* directoryLabel;
    const char* directoryUrl;
    const char* partnersUrl;
    // A partner's base sold with a discount code: label, address, tooltip;
    // null in an edition without such a partner (no link then).
    const char* partnerBaseLabel;
    const char* partnerBaseUrl;
    const char* partnerBaseTip;
};
const ContactBaseLinks& ContactBaseLinksOf(const EditionSettings& edition);
