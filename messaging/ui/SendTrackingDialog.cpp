/*
 * Dialog 448 lists a send log through a virtual, checkable report list that reads every cell, icon
 * and check state from CSendTrackingModel. The dialog forwards its buttons and double-clicks to
 * the model. After any change that alters rows, Refill resynchronizes the row count and the delete
 * buttons. The model is loaded once, at the end of construction.
 */
#include "messaging/ui/SendTrackingDialog.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"

namespace {

// These are resource ids passed to tvc::ResourceBitmap.
constexpr unsigned kSidePicture = 329;
constexpr unsigned kFaxIcon = 452;
constexpr unsigned kLetterIcon = 451;
// A double-click less than this many pixels from the list's left edge counts as a click on the
// row's checkbox.
constexpr int kCheckBoxWidth = 50;

// The row icons: the registered pictures, else a small drawing of a fax
// machine or an envelope, each with its orange arrow.
wxBitmap RowIcon(unsigned id)
{
    // A registered bitmap takes precedence over the drawing.
    if (const wxBitmap registered = tvc::ResourceBitmap(id); registered.IsOk())
        return registered;
    // The fallback is a 16x16, 24-bit bitmap cleared to white; the kFaxIcon id gets the fax
    // drawing and any other id gets the envelope.
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    if (id == kFaxIcon) {
        dc.SetBrush(wxBrush(wxColour(190, 190, 190)));
        dc.DrawRectangle(1, 6, 12, 9);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(3, 2, 8, 5);
    } else {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(1, 4, 12, 9);
        dc.DrawLine(1, 4, 7, 9);
        dc.DrawLine(7, 9, 13, 4);
    }
    dc.SetPen(wxPen(wxColour(240, 130, 0), 2));
    dc.DrawLine(10, 13, 15, 8);
    // Deselecting the bitmap releases it from the DC before it is returned.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

// The list asks the model for every cell it shows.
class CSendLogList : public wxListCtrl {
public:
    // With wxLC_VIRTUAL the list stores no rows. SetItemCount sets how many there are, and the
    // OnGet overrides supply their content.
    CSendLogList(wxWindow* parent, const CSendTrackingModel& model)
        : wxListCtrl(parent, CSendTrackingDialog::kList, wxDefaultPosition, wxSize(780, 260),
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES),
          m_model(model)
    {
        // The checkboxes' states come only from OnGetItemIsChecked, that is, from the model.
        EnableCheckBoxes(true);
        SetBackgroundColour(*wxWHITE);
        const struct {
            const char* title;
            int width;
        } columns[] = {{"Type", 120}, {"Date", 150}, {"R\xE9" "f\xE9rence", 90}, {"Document", 150}, {"Chemin", 300}};
        int i = 0;
        for (const auto& c : columns)
            InsertColumn(i++, tvc::ToWx(c.title), wxLIST_FORMAT_LEFT, c.width);
        // Index 0 is the fax icon and index 1 the letter icon; the model's ImageIndex has to use
        // this order.
        m_images.Create(16, 16, true, 2);
        m_images.Add(RowIcon(kFaxIcon));
        m_images.Add(RowIcon(kLetterIcon));
        SetImageList(&m_images, wxIMAGE_LIST_SMALL);
    }

    wxString OnGetItemText(long item, long column) const override
    {
        // The list's long item and column indexes are narrowed to the model's int.
        return tvc::ToWx(m_model.CellText(static_cast<int>(item), static_cast<int>(column)));
    }
    int OnGetItemImage(long item) const override { return m_model.ImageIndex(static_cast<int>(item)); }
    bool OnGetItemIsChecked(long item) const override { return m_model.IsChecked(static_cast<int>(item)); }

private:
    const CSendTrackingModel& m_model;
    wxImageList m_images;
};

CSendTrackingDialog::CSendTrackingDialog(wxWindow* parent)
    : wxDialog(parent, 448, tvc::ToWx("Suivi des fax et des courriers"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // m_model is a member that is constructed before this body runs, so the list can keep a
    // reference to it.
    m_list = new CSendLogList(this, m_model);
    m_list->SetToolTip(tvc::ToWx("Double clic pour obtenir les infos compl\xE8tes."));
    m_delete = AddButton(kDelete, "Supprimer", "Supprimer les \xE9l\xE9ments coch\xE9s", tvc::Rgb(240, 130, 30),
                         tvc::Rgb(255, 150, 0), tvc::Rgb(100, 0, 0));
    m_deleteAll = AddButton(kDeleteAll, "Tout supprimer", "Supprimer tout l'historique", tvc::Rgb(240, 130, 0),
                            tvc::Rgb(255, 150, 0), tvc::Rgb(100, 0, 0));
    CSkinStatic* close =
        AddButton(kClose, "Fermer", nullptr, tvc::Rgb(240, 170, 0), tvc::Rgb(255, 170, 0), tvc::Rgb(120, 0, 0));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_delete, 0, wxRIGHT, 8);
    buttons->Add(m_deleteAll, 0, wxRIGHT, 8);
    buttons->AddStretchSpacer();
    buttons->Add(close);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(m_list, 1, wxEXPAND | wxALL, 8);
    body->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // The side picture is added only when its resource exists.
    if (const wxBitmap picture = tvc::ResourceBitmap(kSidePicture); picture.IsOk())
        top->Add(new wxStaticBitmap(this, wxID_ANY, picture), 0, wxEXPAND);
    top->Add(body, 1, wxEXPAND);
    SetSizerAndFit(top);

    Bind(wxEVT_MENU, &CSendTrackingDialog::OnButton, this);
    // Activation comes from a double-click or the Enter key.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CSendTrackingDialog::OnActivated, this);
    // Esc ends as Cancel without a save: marks set since the last save are dropped.
    tvc::BindDialogKeys(this, [this] { EndModal(wxID_CANCEL); }, nullptr);

    // Loading the model before Refill gives the list its first row count.
    m_model.Load();
    Refill();
}

CSkinStatic* CSendTrackingDialog::AddButton(int id, const char* text, const char* tip, tvc::Rgb face,
                                            tvc::Rgb hoverFace, tvc::Rgb hoverText)
{
    auto* button = new CSkinStatic(this, id, tvc::ToWx(text), wxDefaultPosition, wxSize(110, 22));
    button->SetPushButtonStyle(id);
    button->SetNormalLook(face, tvc::Rgb(0, 0, 0));
    button->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
    button->SetHoverLook(hoverFace, hoverText);
    if (tip)
        button->SetToolTip(tvc::ToWx(tip));
    return button;
}

void CSendTrackingDialog::Refill()
{
    // The list redraws from the model after its count is set; both delete buttons follow the same
    // DeleteEnabled state.
    m_list->SetItemCount(m_model.Count());
    m_list->Refresh();
    m_delete->Enable(m_model.DeleteEnabled());
    m_deleteAll->Enable(m_model.DeleteEnabled());
}

void CSendTrackingDialog::OnButton(wxCommandEvent& e)
{
    switch (e.GetId()) {
    case kDelete:
        m_model.OnDelete();
        Refill();
        break;
    case kDeleteAll:
        // The list is refilled only when OnDeleteAll returns true.
        if (m_model.OnDeleteAll())
            Refill();
        break;
    case kClose:
        // OnClose runs only on Fermer; Esc ends the dialog without it.
        m_model.OnClose();
        EndModal(wxID_CANCEL);
        break;
    default:
        e.Skip();
    }
}

void CSendTrackingDialog::OnActivated(wxListEvent& e)
{
    // The list event carries no x position, so the current mouse position is converted to list
    // coordinates. After an Enter key, that position is simply wherever the mouse is.
    const wxPoint at = m_list->ScreenToClient(wxGetMousePosition());
    DoubleClick(e.GetIndex(), at.x);
}

void CSendTrackingDialog::DoubleClick(long item, int x)
{
    // Indexes outside the model's rows are ignored.
    if (item < 0 || item >= m_model.Count())
        return;
    if (x < kCheckBoxWidth) {
        m_model.ToggleChecked(static_cast<int>(item));
        // Only the toggled row is redrawn, and it reads its new check state back from the model.
        m_list->RefreshItem(item);
    } else {
        m_model.OpenHistory(static_cast<int>(item));
    }
}
