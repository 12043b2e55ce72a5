#pragma once
// Page 4 of the side panel, "Options cartes": the map format list and the
// grouped check list of what the format shows. Every click applies at once
// and is kept as the format's display profile in the engine settings.
#include <wx/panel.h>
#include <wx/timer.h>

struct EditionSettings;
class CMapFormat;
class CMapSettings;
class CTibravelView;
class IMapFormatSource;
class wxButton;
class wxCheckListBox;
class wxChoice;
class wxStaticText;

class CMapOptionsPage : public wxPanel {
public:
    CMapOptionsPage(wxWindow* parent, const EditionSettings& edition, CMapSettings& engineSettings);

    void BindView(IMapFormatSource* engine, int formatId, CTibravelView* view);
    void SelectFormat(int formatId);
    void SyncToolbarFormat();
    bool IsBound() const { return m_engine != nullptr; }
    int SelectedFormat() const { return m_selected; }

    // Clicking row i of the layer list: its mark reverses and applies.
    void ToggleRow(int row);
    void OnOK();
    void OnCancel();
    void OnDefaultProfile();

    wxCheckListBox* LayerList() const { return m_layers; }
    wxChoice* FormatList() const { return m_formats; }

private:
    void Rebind(int formatId);
    void ApplyLayerBits();
    void FillLayerList();
    void SelectInView();
    void OnFormatChoice(wxCommandEvent& e);
    void OnLayerToggled(wxCommandEvent& e);
    void OnKey(wxKeyEvent& e);

    const EditionSettings& m_edition;
    CMapSettings& m_settings;
    wxStaticText* m_title = nullptr;
    wxStaticText* m_profileLabel = nullptr;
    wxChoice* m_formats = nullptr;
    wxCheckListBox* m_layers = nullptr;
    wxButton* m_default = nullptr;
    IMapFormatSource* m_engine = nullptr;
    CMapFormat* m_format = nullptr;
    CTibravelView* m_view = nullptr;
    int m_selected = -1;
    wxTimer m_cancelTimer;
};
