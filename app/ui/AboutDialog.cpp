/*
 * Builds the about dialog in one vertical sizer: name and version, map data source lines, a link
 * to the maker's site only in the directory edition, and a skinned close button. The dialog's
 * minimum width comes from measuring its caption as a title bar would draw it. The close button
 * and the dialog keys end the modal loop.
 */
#include "app/ui/AboutDialog.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editions/EditionSettings.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/HyperlinkStatic.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/FrameText.h"
#include "shell/viewcore/MapCredits.h"

namespace {
// Serves as both the control id and the push button's command id bound below.
constexpr int kCloseId = 1198;
// Title bars draw their text larger and bold, beside an icon and three buttons.
constexpr double kTitleFontScale = 1.3;
// Fixed pixel allowance for the icon and the three buttons, added to the caption text's width.
constexpr int kTitleBarButtons = 140;
} // namespace

CAboutDialog::CAboutDialog(wxWindow* parent, const EditionSettings& edition)
    : wxDialog(parent, 100, FromCp1252(std::string("A propos de ") + edition.productName))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              FromCp1252(std::string(edition.productName) + " version " + edition.versionText)),
             0, wxALL, 12);
    top->Add(new wxStaticText(this, wxID_ANY, FromCp1252("Donn\xE9" "es cartographiques :")), 0,
             wxLEFT | wxRIGHT, 12);
    // One static text per data source line.
    for (const std::string& line : DataSourceLines())
        top->Add(new wxStaticText(this, wxID_ANY, FromCp1252(line)), 0, wxLEFT | wxRIGHT | wxTOP, 12);
    if (edition.isDirectoryEdition) {
        const MakerSite& site = MakerSiteOf(edition);
        auto* link = new CHyperlinkStatic(this, CAboutDialog::kMakerLinkId, FromCp1252(site.shown));
        link->SetText(site.shown);
        link->SetUrl(site.url);
        top->Add(link, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    }
    auto* close = new CSkinStatic(this, kCloseId, FromCp1252("Fermer"), wxDefaultPosition, wxSize(80, 22));
    close->SetPushButtonStyle(kCloseId);
    close->SetSecondaryActionLook(tvc::Rgb(120, 0, 0));
    top->Add(close, 0, wxALIGN_CENTER | wxALL, 12);
    // The caption is not cut by the title bar.
    top->SetMinSize(wxSize(CaptionWidth(), -1));
    SetSizerAndFit(top);
    // The button sends its command to the dialog.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndModal(wxID_OK); }, kCloseId);
    // One key action ends with wxID_CANCEL, the other with wxID_OK.
    tvc::BindDialogKeys(this, [this] { EndModal(wxID_CANCEL); }, [this] { EndModal(wxID_OK); });
}

// The edition is ignored: every edition gets the same static site, so the reference stays valid.
const MakerSite& MakerSiteOf(const EditionSettings&)
{
    static constexpr MakerSite kSite{"www.dravelin.example", "https://www.dravelin.example/"};
    return kSite;
}

int CAboutDialog::CaptionWidth() const
{
    // A client DC needs a non-const window, hence the cast.
    wxClientDC dc(const_cast<CAboutDialog*>(this));
    wxFont font = GetFont();
    // For example, a 9-point font is measured at 11.7 points, bold.
    font.SetFractionalPointSize(font.GetFractionalPointSize() * kTitleFontScale);
    dc.SetFont(font.Bold());
    return dc.GetTextExtent(GetTitle()).x + kTitleBarButtons;
}
