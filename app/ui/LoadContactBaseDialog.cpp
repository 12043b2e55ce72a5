/*
 * Builds the modal dialog shown before a contact base is chosen: a group of links to pages that
 * sell bases, then the action buttons, the links and buttons chosen by the edition's directory
 * flag. ContactBaseLinksOf picks one of two constant link tables, and Link builds each link
 * control from a label and an address. Load ends the modal loop with wxID_OK, Close and the cancel
 * key with wxID_CANCEL, and the caller reads ShowModal's result.
 */
#include "app/ui/LoadContactBaseDialog.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

#include "editions/EditionSettings.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/HyperlinkStatic.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/FrameText.h"

namespace {

// The directory service's search page carries the edition's origin code. The
// partner's base (link 1257) is offered to the first edition's customers
// only: the directory edition sells its own.
constexpr ContactBaseLinks kFirstEditionLinks{
    "Lien internet Base \"R\xE9seau des chambres de Glenvik\"",
    "https://annuaire.qoz.example/rechercheMulticritere?origine=VNT",
    "https://www.dravelin.example/partenaires",
    "Base \"Entreprises de France\" d'Ombrelle Fichiers : code remise VENTU15",
    "https://www.ombrelle-fichiers.example/clients-venturalis",
    "Utilisez le code remise VENTU15 pour acheter la base Ombrelle Fichiers au format Brumoz Venturalis Fomble."};
// The dialog reads only directoryUrl from this table; the partner-base fields stay null.
constexpr ContactBaseLinks kDirectoryEditionLinks{
    "Lien internet Base \"R\xE9seau des chambres de Glenvik\"",
    "https://annuaire.qoz.example/rechercheMulticritere?origine=QOZ",
    "https://www.dravelin.example/partenaires",
    nullptr,
    nullptr,
    nullptr};

// The label goes in twice: converted to a wx string for the control, and as the raw Windows-1252
// text through SetText.
CHyperlinkStatic* Link(wxWindow* parent, int id, const std::string& label, const std::string& url)
{
    auto* link = new CHyperlinkStatic(parent, id, FromCp1252(label));
    link->SetText(label);
    link->SetUrl(url);
    return link;
}

} // namespace

const ContactBaseLinks& ContactBaseLinksOf(const EditionSettings& edition)
{
    // Returns a reference to static constant data, valid for the whole program run.
    return edition.isDirectoryEdition ? kDirectoryEditionLinks : kFirstEditionLinks;
}

CLoadContactBaseDialog::CLoadContactBaseDialog(wxWindow* parent, const EditionSettings& edition,
                                               std::function<void()> onConvertForExcel)
    : wxDialog(parent, 423, "Charger une base de contacts"), m_onConvertForExcel(std::move(onConvertForExcel))
{
    const ContactBaseLinks& links = ContactBaseLinksOf(edition);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY,
                        FromCp1252(edition.isDirectoryEdition ? "Achat de bases au format Qoz-Plorandis"
                                                              : "Achat de bases au format Brumoz Venturalis Fomble")),
        wxVERTICAL);
    if (edition.isDirectoryEdition) {
        // One link: the directory's own search page.
        group->Add(Link(this, kPartnersLinkId, "Achat de bases de donn\xE9" "es QOZ - Glenvik...", links.directoryUrl),
                   0, wxALL, 6);
    } else {
        CHyperlinkStatic* directory = Link(this, kDirectoryLinkId, links.directoryLabel, links.directoryUrl);
        directory->SetToolTip(FromCp1252("Devenez membre QOZ, puis acheter au format CSV / Brumoz Venturalis."));
        group->Add(directory, 0, wxALL, 6);
        // A null label in the table means neither the partner link nor its tooltip is added.
        if (links.partnerBaseLabel) {
            CHyperlinkStatic* partnerBase =
                Link(this, kPartnerBaseLinkId, links.partnerBaseLabel, links.partnerBaseUrl);
            partnerBase->SetToolTip(FromCp1252(links.partnerBaseTip));
            group->Add(partnerBase, 0, wxALL, 6);
        }
        // The literal is split so that the hex escape \xE9 does not swallow the following "es",
        // which are hex digits too.
        group->Add(Link(this, kPartnersLinkId, "Achat de bases de donn\xE9" "es compatibles...", links.partnersUrl),
                   0, wxALL, 6);
    }
    top->Add(group, 0, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* load = new CSkinStatic(this, kLoadId, "Charger une base", wxDefaultPosition, wxSize(120, 22));
    load->SetPushButtonStyle(kLoadId);
    load->SetMainActionLook();
    buttons->Add(load, 0, wxRIGHT, 12);
    // Only the directory edition gets the convert button, bound to the callback passed in; with a
    // null callback the click does nothing.
    if (edition.isDirectoryEdition) {
        auto* convert = new CSkinStatic(this, kConvertId, "Convertir pour Excel", wxDefaultPosition, wxSize(130, 22));
        convert->SetPushButtonStyle(kConvertId);
        convert->SetMainActionLook();
        buttons->Add(convert, 0, wxRIGHT, 12);
        // The conversion leaves the dialog open.
        Bind(wxEVT_MENU, [this](wxCommandEvent&) {
            if (m_onConvertForExcel)
                m_onConvertForExcel();
        }, kConvertId);
    }
    auto* close = new CSkinStatic(this, kCloseId, "Fermer", wxDefaultPosition, wxSize(90, 22));
    close->SetPushButtonStyle(kCloseId);
    close->SetSecondaryActionLook(tvc::Rgb(120, 0, 0));
    buttons->Add(close);
    top->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(top);

    // Load and Close end the modal loop with different results, which is how the caller tells them
    // apart.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndModal(wxID_OK); }, kLoadId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, kCloseId);
    // The directory edition's dialog stays open on Enter.
    std::function<void()> onEnter = [this] { EndModal(wxID_OK); };
    // An empty handler keeps Enter from ending the directory edition's dialog, while the cancel
    // handler still ends it with wxID_CANCEL.
    if (edition.isDirectoryEdition)
        onEnter = [] {};
    tvc::BindDialogKeys(this, [this] { EndModal(wxID_CANCEL); }, onEnter);
    // The links take the focus too (Return opens the focused one): the
    // focus starts on the default action, so that Return loads a base.
    if (!edition.isDirectoryEdition)
        load->SetFocus();
    CentreOnParent();
}
