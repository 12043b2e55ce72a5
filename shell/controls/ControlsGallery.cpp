/*
 * Builds the gallery from rectangles in dialog units, giving each CSkinStatic a style and then its
 * looks, and fills the tree, check list and combo box with sample rows. Every command id and
 * notification number the controls send is appended to commands or notices. Clicks on the check
 * title flip showAll, and clicks on a tab select that tab alone. OnInitDialog runs the base set-up
 * and then anchors the controls, so they follow the dialog's size.
 */
#include "shell/controls/ControlsGallery.h"

#include "shell/controls/ControlSupport.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/GroupCheckListCtrl.h"
#include "shell/controls/HyperlinkStatic.h"
#include "shell/controls/SkinStatic.h"
#include "shell/controls/core/ScaleList.h"

using tvc::Rgb;

namespace {

CSkinStatic* Skin(wxWindow* parent, int id, const char* cp1252, const wxRect& r)
{
    // The text is taken as Windows-1252 bytes; the rectangle is split into position and size.
    return new CSkinStatic(parent, id, tvc::ToWx(cp1252), r.GetPosition(), r.GetSize());
}

} // namespace

CControlsGallery::CControlsGallery(wxWindow* parent)
    : CSizableDialog(parent, wxID_ANY, tvc::ToWx("Contr\xF4les"), wxSize(260, 200))
{
    // Set before the group frame below reads the background colour.
    SetBackgroundColour(wxColour(236, 233, 216));

    CSkinStatic* title = Skin(this, IDC_TITLE, "Galerie des contr\xF4les", Du(0, 0, 260, 12));
    title->SetFilledStyle();
    title->SetNormalLook(Rgb(120, 0, 0), tvc::kWhite);
    title->SetBold(true);

    m_tab1 = Skin(this, IDC_TAB1, "Page 1", Du(4, 16, 50, 12));
    m_tab2 = Skin(this, IDC_TAB2, "Page 2", Du(56, 16, 50, 12));
    for (CSkinStatic* t : {m_tab1, m_tab2}) {
        // Each tab is styled under its own id, which its click notice carries back.
        t->SetTabButtonStyle(t->GetId());
        t->SetNormalLook(Rgb(255, 200, 100), tvc::kBlack);
        t->SetHoverLook(Rgb(255, 220, 120), Rgb(100, 0, 0));
    }
    // Page 1 starts selected; the click handler below then keeps one tab selected at a time.
    m_tab1->SetSelected(true);

    CSkinStatic* group = Skin(this, IDC_GROUP, "Options", Du(4, 32, 120, 60));
    group->SetGroupFrameStyle();
    group->SetNormalLook(GetBackgroundColour().IsOk() ? tvc::FromWxColour(GetBackgroundColour()) : Rgb(236, 233, 216),
                         Rgb(0, 0, 120));
    m_check = Skin(this, IDC_CHECK, "Afficher tout", Du(10, 46, 100, 10));
    // The check title shows showAll, which the click handler below flips before redrawing the
    // title.
    m_check->SetCheckTitleStyle(IDC_CHECK, &showAll);
    m_check->SetNormalLook(Rgb(0, 0, 0), Rgb(0, 0, 120));
    CSkinStatic* separator = Skin(this, IDC_SEPARATOR, "", Du(10, 62, 100, 6));
    separator->SetSeparatorStyle();
    separator->SetNormalLook(Rgb(0, 0, 0), Rgb(0, 0, 120));
    CSkinStatic* rounded = Skin(this, IDC_ROUNDED, "Cadre", Du(130, 32, 126, 60));
    rounded->SetRoundedFrameStyle();
    rounded->SetNormalLook(Rgb(0, 0, 0), Rgb(0, 90, 0));

    m_progress = Skin(this, IDC_PROGRESS, "Localisation", Du(4, 96, 252, 10));
    m_progress->SetShadedStyle();
    m_progress->SetNormalLook(Rgb(90, 90, 200), tvc::kWhite);
    m_progress->SetHoverLook(Rgb(240, 130, 0), tvc::kWhite);
    m_progress->SetProgress(1, 3);

    wxRect r = Du(4, 110, 120, 12);
    // Du gives the rectangle in pixels through DialogUnits.
    m_edit = new CNotifyEdit(this, IDC_EDIT, wxString(), r.GetPosition(), r.GetSize());
    r = Du(130, 110, 20, 12);
    m_swatch = new CColorSwatch(this, IDC_SWATCH, r.GetPosition(), r.GetSize());
    r = Du(156, 110, 100, 10);
    m_link = new CHyperlinkStatic(this, IDC_LINK, "Site web", r.GetPosition(), r.GetSize());
    m_link->SetUrl("https://www.example.org/");

    r = Du(4, 126, 120, 50);
    m_tree = new CClickTreeCtrl(this, IDC_TREE, r.GetPosition(), r.GetSize());
    const wxTreeItemId root = m_tree->AddRoot("Contacts");
    m_tree->AppendItem(root, "Clients");
    m_tree->AppendItem(root, "Prospects");
    m_tree->Expand(root);

    r = Du(130, 126, 126, 50);
    m_list = new CGroupCheckListCtrl(this, IDC_CHECKLIST, r.GetPosition(), r.GetSize());
    const char* rows[] = {"Routes", " Autoroutes", "  A6", "  A7", " Nationales", "  N7", "Villes", "  Paris"};
    for (const char* row : rows)
        m_list->InsertItem(m_list->GetItemCount(), row);
    for (int i = 0; i < m_list->GetItemCount(); ++i)
        m_list->SetCheck(i, i != 4);

    r = Du(4, 182, 70, 12);
    auto* combo = new CFlatComboBox(this, IDC_COMBO, r.GetPosition(), r.GetSize());
    for (const std::string& e : tvc::ScaleListEntries())
        combo->Append(tvc::ToWx(e));
    // The first scale entry starts selected.
    combo->SetSelection(0);

    CSkinStatic* icon = Skin(this, IDC_ICONBUTTON, "Carte", Du(90, 182, 50, 14));
    icon->SetPushButtonStyle(ID_GALLERY_ICON);
    icon->SetIconButtonLook();
    m_ok = Skin(this, IDC_OK, "OK", Du(150, 182, 50, 14));
    m_ok->SetPushButtonStyle(ID_GALLERY_OK);
    m_ok->SetMainActionLook();
    CSkinStatic* close = Skin(this, IDC_CLOSE, "Fermer", Du(206, 182, 50, 14));
    close->SetPushButtonStyle(ID_GALLERY_CLOSE);
    close->SetSecondaryActionLook();

    // The push buttons' commands arrive as wxEVT_MENU and are recorded by id.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commands.push_back(e.GetId()); });
    // Notifications are recorded by the message number in GetInt, not by control id.
    Bind(tvEVT_EDIT_ENTER, [this](wxCommandEvent& e) { notices.push_back(e.GetInt()); });
    Bind(tvEVT_TREE_CLICK, [this](wxCommandEvent& e) { notices.push_back(e.GetInt()); });
    Bind(tvEVT_STN_CLICKED, [this](wxCommandEvent& e) {
        notices.push_back(e.GetInt());
        if (e.GetId() == IDC_CHECK) {
            // The gallery owns the bool, so it flips it and redraws the title itself.
            showAll = !showAll;
            m_check->Redraw();
        } else if (e.GetId() == IDC_TAB1 || e.GetId() == IDC_TAB2) {
            // Comparing with the clicked id selects one tab and clears the other in a single pass.
            m_tab1->SetSelected(e.GetId() == IDC_TAB1);
            m_tab2->SetSelected(e.GetId() == IDC_TAB2);
        }
    });
    // A left press on the swatch opens the colour chooser; the press is not skipped.
    m_swatch->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { m_swatch->PickColor(); });
}

bool CControlsGallery::OnInitDialog()
{
    // The base set-up comes first; the anchors that follow use the controls' places as the
    // constructor left them.
    CSizableDialog::OnInitDialog();
    AddAnchor(IDC_TITLE, ANCHOR_STRETCH, ANCHOR_FIXED);
    AddAnchor(IDC_ROUNDED, ANCHOR_PROPORTIONAL, ANCHOR_FIXED);
    AddAnchor(IDC_PROGRESS, ANCHOR_STRETCH, ANCHOR_FIXED);
    AddAnchor(IDC_LINK, ANCHOR_MOVE, ANCHOR_FIXED);
    AddAnchor(IDC_TREE, ANCHOR_FIXED, ANCHOR_STRETCH);
    // The check list stretches both ways and is the only control given the fourth argument.
    AddAnchor(IDC_CHECKLIST, ANCHOR_STRETCH, ANCHOR_STRETCH, true);
    AddAnchor(IDC_COMBO, ANCHOR_FIXED, ANCHOR_MOVE);
    AddAnchor(IDC_ICONBUTTON, ANCHOR_MOVE, ANCHOR_MOVE);
    AddAnchor(IDC_OK, ANCHOR_MOVE, ANCHOR_MOVE);
    AddAnchor(IDC_CLOSE, ANCHOR_MOVE, ANCHOR_MOVE);
    return true;
}
