#pragma once
// "Paramétrage du dessin": the OpenGL drawing settings, each applied at once
// (the view's renderer is re-initialised) and stored; hidden, not closed, by
// Esc and its close box. Its pixel probe shows what the view has drawn.
#include "shell/controls/SizableDialog.h"
#include "app/framecore/DrawSettingsModel.h"

class CAppUiServices;
class wxCheckBox;
class wxChoice;
class wxStaticText;

class CDrawSettingsDialog : public CSizableDialog {
public:
    CDrawSettingsDialog(wxWindow* parent, CAppUiServices& services, const std::string& productKey);

    // The view's client height and a point in it: the pixel under the point.
    void ShowPixelInfo(int x, int y, const wxRect& viewClient);

    wxCheckBox* Triangles() const { return m_triangles; }
    wxCheckBox* DoubleBuffer() const { return m_doubleBuffer; }
    wxCheckBox* VideoLimit() const { return m_videoLimit; }
    wxChoice* Resolution() const { return m_resolution; }
    // Runs the handler of a control as its event would.
    void ApplyControl(int id);

private:
    void CreateControls(bool showProbe);
    void InitControls();
    void Reinit();

    CDrawSettingsModel m_model;
    wxChoice* m_resolution = nullptr;
    wxCheckBox* m_doubleBuffer = nullptr;
    wxCheckBox* m_videoLimit = nullptr;
    wxCheckBox* m_triangles = nullptr;
    wxStaticText* m_colour = nullptr;
    wxStaticText* m_depth = nullptr;
    wxStaticText* m_stencil = nullptr;
};
