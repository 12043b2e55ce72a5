/*
 * Shows the drawing settings: three check boxes and a resolution choice framed in a static box,
 * above a pixel probe of three labels. Every change goes through ApplyControl into m_model, which
 * decides whether the main frame's view renderer must be rebuilt. Dismissing the dialog only hides
 * it, so the object and its controls stay alive, and ShowPixelInfo fills the probe from the
 * current GL context.
 */
#include "shell/frame/DrawSettingsDialog.h"

#include <GL/gl.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/app/AppUiServices.h"
#include "shell/frame/FrameText.h"
#include "shell/frame/MainFrame.h"

namespace {
constexpr int kTrianglesId = 1109;
constexpr int kDoubleBufferId = 1110;
constexpr int kVideoLimitId = 1111;
constexpr int kResolutionId = 1112;
} // namespace

CDrawSettingsDialog::CDrawSettingsDialog(wxWindow* parent, CAppUiServices& services, const std::string& productKey)
    : wxDialog(parent, 178, FromCp1252("Param\xE9trage du dessin"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_model(services, productKey)
{
    // The controls are children of the static box, as wxStaticBoxSizer wants them.
    auto* frame = new wxStaticBoxSizer(wxVERTICAL, this);
    wxWindow* box = frame->GetStaticBox();
    m_doubleBuffer = new wxCheckBox(box, kDoubleBufferId, FromCp1252("Gestion mat\xE9rielle du double-buffer"));
    m_videoLimit = new wxCheckBox(box, kVideoLimitId, FromCp1252("M\xE9moire vid\xE9o maximum"));
    m_triangles = new wxCheckBox(box, kTrianglesId, FromCp1252("Dessin par primitives de base uniquement"));
    auto* resolutionRow = new wxBoxSizer(wxHORIZONTAL);
    m_resolution = new wxChoice(box, kResolutionId);
    // The entries must follow the model's indices, since InitControls selects resolutionIndex as
    // it stands.
    for (const char* entry : kResolutionEntries)
        m_resolution->Append(entry);
    resolutionRow->Add(m_resolution, 0, wxRIGHT, 6);
    resolutionRow->Add(new wxStaticText(box, wxID_ANY, "pixels"), 0, wxALIGN_CENTER_VERTICAL);
    frame->Add(m_doubleBuffer, 0, wxALL, 4);
    frame->Add(m_videoLimit, 0, wxALL, 4);
    // Indented under the video memory check box, whose changes re-enable or disable the list in
    // ApplyControl.
    frame->Add(resolutionRow, 0, wxLEFT | wxBOTTOM, 24);
    frame->Add(m_triangles, 0, wxALL, 4);

    // The probe's texts show only while the diagnostics flag is set.
    auto* probe = new wxFlexGridSizer(2, 4, 8);
    m_colour = new wxStaticText(this, 1105, "");
    m_depth = new wxStaticText(this, 1106, "");
    m_stencil = new wxStaticText(this, 1107, "");
    probe->Add(new wxStaticText(this, wxID_ANY, "RGBA"));
    probe->Add(m_colour);
    probe->Add(new wxStaticText(this, wxID_ANY, "Z - S"));
    auto* zs = new wxBoxSizer(wxHORIZONTAL);
    zs->Add(m_depth, 0, wxRIGHT, 8);
    zs->Add(m_stencil);
    probe->Add(zs);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(frame, 0, wxEXPAND | wxALL, 8);
    top->Add(probe, 0, wxALL, 8);
    // Hidden before SetSizerAndFit, so the fitted size leaves the probe out.
    top->Show(probe, services.debugGL);
    SetSizerAndFit(top);

    // Both events carry the control's id; any other id falls to ApplyControl's default case and is
    // ignored.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { ApplyControl(e.GetId()); });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { ApplyControl(e.GetId()); });
    // Enter does nothing; Esc and the close box only hide the dialog.
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CANCEL);
    // Handling the close event without Skip keeps the window from being destroyed.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    // Runs last, once every control exists.
    InitControls();
}

void CDrawSettingsDialog::InitControls()
{
    // The model reads the application's current settings; the controls then only mirror it.
    m_model.InitFromApp();
    m_triangles->SetValue(m_model.trianglesOnly);
    m_doubleBuffer->SetValue(m_model.autoDoubleBuffer);
    m_videoLimit->SetValue(m_model.videoMemoryLimit);
    m_resolution->SetSelection(m_model.resolutionIndex);
    m_resolution->Enable(m_model.ListEnabled());
}

void CDrawSettingsDialog::Reinit()
{
    // Does nothing when the top window is not the main frame.
    if (auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()))
        frame->ReinitViewRenderer();
}

void CDrawSettingsDialog::ApplyControl(int id)
{
    // No selection (wxNOT_FOUND, -1) counts as the first entry.
    const int index = m_resolution->GetSelection() < 0 ? 0 : m_resolution->GetSelection();
    bool reinit = false;
    switch (id) {
    case kTrianglesId:
        reinit = m_model.OnTrianglesOnly(m_triangles->GetValue());
        break;
    case kDoubleBufferId:
        reinit = m_model.OnDoubleBuffer(m_doubleBuffer->GetValue());
        break;
    case kVideoLimitId:
        reinit = m_model.OnVideoMemoryLimit(m_videoLimit->GetValue(), index);
        // The limit decides whether the list can be used.
        m_resolution->Enable(m_model.ListEnabled());
        break;
    case kResolutionId:
        reinit = m_model.OnResolution(index, m_videoLimit->GetValue());
        break;
    default:
        return;
    }
    if (reinit)
        Reinit();
}

void CDrawSettingsDialog::ShowPixelInfo(int x, int y, const wxRect& client)
{
    if (client.Contains(x, y)) {
        // The view's GL context is current while it handles the mouse.
        unsigned char rgba[4] = {0, 0, 0, 0};
        float depth = 0;
        unsigned stencil = 0;
        const int px = x - client.x;
        // GL rows count from the bottom: with client (10, 20, 200, 100), GetBottom is 119, so y =
        // 20 reads row 99; the column is taken relative to client.x.
        const int row = client.GetBottom() - y;
        // Reads the colour bytes, then the depth as a float and the stencil index, each for the
        // single pixel.
        glReadPixels(px, row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glReadPixels(px, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        glReadPixels(px, row, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_INT, &stencil);
        const PixelProbeTexts t = FormatPixelProbe(rgba, depth, stencil);
        m_colour->SetLabel(t.colour);
        m_depth->SetLabel(t.depth);
        m_stencil->SetLabel(t.stencil);
    } else {
        // Outside the view the probe goes blank.
        m_colour->SetLabel("");
        m_depth->SetLabel("");
        m_stencil->SetLabel("");
    }
}
