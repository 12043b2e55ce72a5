#pragma once
// Page 4 of the side panel, "Options cartes": the map format list and the
// grouped check list of what the format shows. Every click applies at once
// and is kept as the format's display profile in the engine settings.
#include <wx/timer.h>

#include "shell/controls/AnchoredPanel.h"

struct EditionSettings;
class CGroupCheckListCtrl;
class CMapFormat;
class CMapSettings;
class CSkinStatic;
class CTibravelView;
class IMapFormatSource;
class wxChoice;
class wxListEvent;

class CMapOptionsPage : public CAnchoredPanel {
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

    CGroupCheckListCtrl* LayerList() const { return m_layers; }
    wxChoice* FormatList() const { return m_formats; }
    CSkinStatic* DefaultButton() const { return m_default; }

    // The page's rounded panel, painted on any device context.
    void PaintPanel(wxDC& dc);

private:
    void CreateControls();
    void Rebind(int formatId);
    void ApplyLayerBits();
    void FillLayerList();
    void SelectInView();
    void OnFormatChoice(wxCommandEvent& e);
    void OnLayerChecked(wxListEvent& e);
    void OnLayerClicked(wxListEvent& e);
    void OnKey(wxKeyEvent& e);
    void OnPaint(wxPaintEvent& e);
    void OnSize(wxSizeEvent& e) override;

    const EditionSettings& m_edition;
    CMapSettings& m_settings;
    CSkinStatic* m_title = nullptr;
    CSkinStatic* m_profileLabel = nullptr;
    wxChoice* m_formats = nullptr;
    CGroupCheckListCtrl* m_layers = nullptr;
    CSkinStatic* m_default = nullptr;
    IMapFormatSource* m_engine = nullptr;
    CMapFormat* m_format = nullptr;
    CTibravelView* m_view = nullptr;
    int m_selected = -1;
    wxTimer m_cancelTimer;
};
