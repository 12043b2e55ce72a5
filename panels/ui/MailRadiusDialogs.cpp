/*
 * Builds two small dialogs that ask for a radius in kilometres before mailing around a point. The
 * base lays out the radius edit, its labels and two skinned OK and Cancel buttons, and keeps the
 * typed radius in m_radiusText. The nearby-contacts dialog adds two drop-down lists. Each edit or
 * choice calls the virtual ReadFields, so the stored values follow the controls while the dialog
 * is open.
 */
#include "panels/ui/MailRadiusDialogs.h"

#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "panels/statistics/StatsAroundPoint.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"

CMailRadiusDialogBase::CMailRadiusDialogBase(wxWindow* parent, const char* caption, int width, int height,
                                             const char* radius)
    : wxDialog(parent, wxID_ANY, tvc::ToWx(caption)), m_radiusText(radius)
{
    // Sizes are in dialog units, so the pixel size follows the dialog's font.
    SetClientSize(ConvertDialogToPixels(wxSize(width, height)));
}

float CMailRadiusDialogBase::RadiusMetres() const
{
    // Reads the stored text rather than the edit, so the value is the one taken at the last
    // ReadFields.
    return RadiusTextMetres(m_radiusText);
}

void CMailRadiusDialogBase::ReadFields()
{
    m_radiusText = tvc::FromWx(m_radius->GetValue());
}

void CMailRadiusDialogBase::AddRadiusRow(int groupWidth, int groupHeight, wxPoint ok, wxPoint cancel)
{
    auto at = [&](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [&](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    new wxStaticBox(this, wxID_ANY, "", at(7, 7), size(groupWidth, groupHeight));
    new wxStaticText(this, wxID_ANY, "dans un rayon de", at(15, 26), size(63, 11));
    new wxStaticText(this, wxID_ANY, "km", at(119, 26), size(16, 11));
    // The digits filter keeps the text to whole kilometres.
    m_radius = new wxTextCtrl(this, kRadius, tvc::ToWx(m_radiusText), at(83, 24), size(26, 13), 0,
                              wxTextValidator(wxFILTER_DIGITS));
    // Reading on each keystroke keeps RadiusText in step with the edit, even after Cancel, which
    // reads nothing.
    m_radius->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadFields(); });

    struct Look {
        tvc::Rgb face, hover, hoverText;
    };
    // Every skinned button is 47 by 12 dialog units; only its place and colours differ.
    auto button = [&](int id, const char* text, wxPoint pos, Look look) {
        auto* b = new CSkinStatic(this, id, tvc::ToWx(text), at(pos.x, pos.y), size(47, 12));
        b->SetPushButtonStyle(static_cast<unsigned>(id));
        b->SetNormalLook(look.face, tvc::kBlack);
        b->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
        b->SetHoverLook(look.hover, look.hoverText);
        return b;
    };
    m_ok = button(wxID_OK, "OK", ok, {{240, 130, 0}, {255, 150, 0}, {100, 0, 0}});
    m_cancel = button(wxID_CANCEL, "Annuler", cancel, {{240, 170, 0}, {255, 170, 0}, {120, 0, 0}});
    // A skinned button sends its id as a command: OK reads the fields, then ends.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ReadFields(); EndModal(wxID_OK); }, wxID_OK);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
    // The skinned buttons are no wx buttons: Esc and Return press them here.
    tvc::BindDialogKeys(this, [this] { m_cancel->Press(); }, [this] {
        // Return presses OK only while it is enabled; Esc always presses Cancel.
        if (m_ok->IsEnabled())
            m_ok->Press();
    });
}

CMailNeighboursDialog::CMailNeighboursDialog(wxWindow* parent)
    : CMailRadiusDialogBase(parent, "Ecrire au client et \xE0 ses voisins", 206, 58, "50")
{
    // The OK and Cancel buttons stack to the right of the 136-unit group, 16 units apart.
    AddRadiusRow(136, 44, {152, 11}, {152, 27});
}

CMailNearbyContactsDialog::CMailNearbyContactsDialog(wxWindow* parent)
    : CMailRadiusDialogBase(parent, "Courriel aux contacts proches", 290, 117, "30")
{
    // The group is taller here, 82 units, to hold the two lists, and the buttons sit side by side
    // below it.
    AddRadiusRow(276, 82, {155, 98}, {88, 98});
    auto at = [&](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [&](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    new wxStaticText(this, wxID_ANY, "sur les adresses ", at(15, 46), size(58, 11));
    m_kind = new wxChoice(this, kAddressKind, at(83, 45), size(184, 13));
    for (const char* item : {"professionnelles uniquement", "de domicile uniquement", "professionnelles et de domicile"})
        m_kind->Append(tvc::ToWx(item));
    m_shown = new wxChoice(this, kShownOnly, at(83, 62), size(184, 13));
    for (const char* item :
         {"qui sont ou ne sont pas affich\xE9""es sur la carte", "qui sont affich\xE9""es sur la carte uniquement"})
        m_shown->Append(tvc::ToWx(item));
    // The item order matches AddressKind's codes, so the defaults 2 and 0 select "both" and "shown
    // or not".
    m_kind->SetSelection(m_addressKind);
    m_shown->SetSelection(m_shownOnly);
    m_kind->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ReadFields(); });
    m_shown->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ReadFields(); });
}

void CMailNearbyContactsDialog::ReadFields()
{
    CMailRadiusDialogBase::ReadFields();
    // The null checks let ReadFields run before the lists exist, since the radius edit's handler
    // is bound in AddRadiusRow, ahead of them.
    m_addressKind = m_kind ? m_kind->GetSelection() : m_addressKind;
    m_shownOnly = m_shown ? m_shown->GetSelection() : m_shownOnly;
}
