#pragma once
// The two radius dialogs of the mailings to neighbours: "Ecrire au client et
// à ses voisins" (212, a radius) and "Courriel aux contacts proches" (207, a
// radius, the address kinds and whether only shown addresses count). They
// check nothing: the caller reads the fields after OK.
#include <string>

#include <wx/dialog.h>

class CSkinStatic;
class wxChoice;
class wxTextCtrl;

class CMailRadiusDialogBase : public wxDialog {
public:
    enum { kRadius = 1123 };
    const std::string& RadiusText() const { return m_radiusText; }
    // The radius in metres (the text read as kilometres; empty is 0).
    float RadiusMetres() const;

protected:
    CMailRadiusDialogBase(wxWindow* parent, const char* caption, int width, int height, const char* radius);
    // The radius edit, its labels and the two skinned buttons.
    void AddRadiusRow(int groupWidth, int groupHeight, wxPoint ok, wxPoint cancel);
    virtual void ReadFields();

    wxTextCtrl* m_radius = nullptr;
    CSkinStatic* m_ok = nullptr;
    CSkinStatic* m_cancel = nullptr;
    std::string m_radiusText;
};

class CMailNeighboursDialog : public CMailRadiusDialogBase {
public:
    explicit CMailNeighboursDialog(wxWindow* parent);
};

class CMailNearbyContactsDialog : public CMailRadiusDialogBase {
public:
    enum { kAddressKind = 1064, kShownOnly = 1072 };
    explicit CMailNearbyContactsDialog(wxWindow* parent);
    int AddressKind() const { return m_addressKind; } // 0 office, 1 home, 2 both
    int ShownOnly() const { return m_shownOnly; }     // 1: only addresses shown on the map

private:
    void ReadFields() override;
    wxChoice* m_kind = nullptr;
    wxChoice* m_shown = nullptr;
    int m_addressKind = 2;
    int m_shownOnly = 0;
};
