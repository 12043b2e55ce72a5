/*
 * Builds the locating pass's progress window from a grid of level rows, a progress bar and two
 * buttons, and keeps every shown value in the CGeocodeProgressModel: each setter updates the model
 * first, then copies its texts and positions into the controls. SetMode decides the caption, which
 * icon column shows and whether the buttons show. The buttons, Esc and the close box all lead to
 * OnShorten or OnCancel, which leave the questions to the model through the message sink.
 */
#include "app/ui/GeocodeProgressDialog.h"

#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/controls/ControlSupport.h"
#include "shell/controls/LevelIcons.h"
#include "shell/controls/SkinStatic.h"
#include "shell/controls/WaitWindow.h"
#include "app/ui/FrameText.h"

namespace {
constexpr int kFrameId = 1174;
const tvc::Rgb kGrey(128, 128, 128);
const tvc::Rgb kBlack(0, 0, 0);

// The level icons of the three columns (clients, address book, contact
// base), as the template numbers them.
constexpr int kIconIds[3][kPrecisionLevelCount] = {{1258, 1260, 1263, 1265, 1267, 1146, 1143},
                                                    {1269, 1271, 1273, 1275, 1277, 1148, 1150},
                                                    {1281, 1283, 1279, 1287, 1285, 1152, 1154}};
// Pairs each icon column with the mode that shows it, in the order of kIconIds and LevelIcon.
constexpr LocatingMode kColumnModes[3] = {LocatingMode::Clients, LocatingMode::AddressBook,
                                          LocatingMode::ContactBase};
// A level's icon in the column's shape: diamonds for clients, circles for
// address-book contacts, squares for the contact base.
wxBitmap LevelIcon(int column, int level)
{
    // Column 2, or any higher index, gets squares.
    return tvc::PrecisionLevelIcon(column == 0   ? tvc::LevelIconShape::Diamond
                                   : column == 1 ? tvc::LevelIconShape::Circle
                                                 : tvc::LevelIconShape::Square,
                                   level);
}

} // namespace

CGeocodeProgressDialog::CGeocodeProgressDialog(wxWindow* parent, CMessageSink& sink)
    : wxDialog(parent, 155, FromCp1252(CGeocodeProgressModel().GetCaption()), wxDefaultPosition, wxDefaultSize,
               wxCAPTION),
      m_sink(sink)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(new wxStaticBox(this, kFrameId, wxString()), wxVERTICAL);
    // Five columns per row (three icons, the level's label, its counter), 4 pixels between rows
    // and 12 between columns.
    auto* rows = new wxFlexGridSizer(5, 4, 12);
    // One row per precision level: icons, then label, then counter, so the grid fills row by row
    // in that order.
    for (int level = 0; level < kPrecisionLevelCount; ++level) {
        for (int column = 0; column < 3; ++column) {
            m_icons[column][level] = new wxStaticBitmap(this, kIconIds[column][level],
                                                             LevelIcon(column, level));
            rows->Add(m_icons[column][level], 0, wxALIGN_CENTER_VERTICAL);
        }
        rows->Add(new wxStaticText(this, wxID_ANY, FromCp1252(CGeocodeProgressModel::kLevelLabels[level])));
        // Fixed width, right aligned and without autoresize, so counts growing from 0 do not
        // reflow the grid.
        m_counters[level] = new wxStaticText(this, CGeocodeProgressModel::kCounterIds[level], "0",
                                             wxDefaultPosition, wxSize(60, -1), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        rows->Add(m_counters[level], 0, wxALIGN_RIGHT);
    }
    box->Add(rows, 0, wxALL, 6);
    top->Add(box, 0, wxEXPAND | wxALL, 8);

    m_bar = new CSkinStatic(this, kProgressId, wxString(), wxDefaultPosition, wxSize(260, 18));
    m_bar->SetShadedStyle();
    m_bar->SetNormalLook(kGrey, kBlack);
    m_bar->SetDisabledLook(kGrey, kBlack);
    top->Add(m_bar, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_shorten = new CSkinStatic(this, kShortenId, FromCp1252("Abr\xE9ger"), wxDefaultPosition, wxSize(90, 22));
    m_shorten->SetPushButtonStyle(kShortenId);
    m_shorten->SetMainActionLook();
    m_cancel = new CSkinStatic(this, kCancelId, "Annuler", wxDefaultPosition, wxSize(90, 22));
    m_cancel->SetPushButtonStyle(kCancelId);
    m_cancel->SetSecondaryActionLook();
    buttons->Add(m_shorten, 0, wxRIGHT, 12);
    buttons->Add(m_cancel);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(top);
    // Sets the title, buttons and icon columns for the clients' pass until the caller chooses the
    // mode.
    SetMode(LocatingMode::Clients);

    // The buttons' clicks arrive as menu events under their own ids.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnShorten(); }, kShortenId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCancel(); }, kCancelId);
    // Esc and the window's close box ask "Annuler"'s question: the window
    // itself goes only with its pass.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            OnCancel();
        else
            e.Skip();
    });
    tvc::BindCloseAsCancel(this, [this] { OnCancel(); });
    CentreOnParent();
}

void CGeocodeProgressDialog::SetMode(LocatingMode mode, bool mailIsOutlook)
{
    m_model.SetMode(mode, mailIsOutlook);
    SetTitle(FromCp1252(m_model.GetCaption()));
    m_shorten->Show(m_model.ButtonsShown());
    m_cancel->Show(m_model.ButtonsShown());
    for (int column = 0; column < 3; ++column)
        for (wxStaticBitmap* icon : m_icons[column])
            icon->Show(m_model.IconColumnShown(kColumnModes[column]));
    Layout();
    Fit();
}

void CGeocodeProgressDialog::ShowPainted()
{
    // The bar paints last among the window's parts that change.
    tvc::ShowWaitWindow(*this, *m_bar);
}

void CGeocodeProgressDialog::SetProgress(int index, int total)
{
    m_model.SetProgress(index, total);
    m_bar->SetText(m_model.GetProgressText());
    m_bar->SetProgress(m_model.GetBarPosition(), m_model.GetBarRange());
}

void CGeocodeProgressDialog::SetCounts(const int (&counts)[kPrecisionLevelCount])
{
    m_model.SetCounts(counts);
    for (int level = 0; level < kPrecisionLevelCount; ++level)
        m_counters[level]->SetLabel(FromCp1252(m_model.GetCounterText(level)));
}

void CGeocodeProgressDialog::OnShorten()
{
    // A press while the model has Shorten disabled does nothing; after the model's question the
    // button is greyed if the model now disables it.
    if (!m_model.ShortenEnabled())
        return;
    m_model.OnShorten(m_sink);
    m_shorten->Enable(m_model.ShortenEnabled());
}

void CGeocodeProgressDialog::OnCancel()
{
    // Not offered in the address book's pass, which always runs to its end.
    if (!m_model.ButtonsShown() || m_model.IsCancelled())
        return;
    // Runs at most once per pass: once the model is cancelled, further Esc, close-box or button
    // presses return early.
    m_model.OnCancel(m_sink);
}
