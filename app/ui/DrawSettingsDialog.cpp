/*
 * Builds the drawing-settings dialog from fixed dialog-unit positions, fills its controls from
 * CDrawSettingsModel, and sends every checkbox and choice event through ApplyControl. ApplyControl
 * hands the new value to the model and re-initialises the main frame's view renderer only when the
 * model's handler returns true. The model also decides whether the resolution list is enabled,
 * both after loading and after the video-memory box changes. ShowPixelInfo reads one pixel's
 * colour, depth and stencil from the current GL buffers into three labels, which are shown only
 * when the services' debugGL flag is set.
 */
#include "app/ui/DrawSettingsDialog.h"

#include "mapengine/render/GLPixelRatio.h"

#include <GL/gl.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/app/AppUiServices.h"
#include "shell/controls/ControlSupport.h"
#include "app/ui/FrameText.h"
#include "app/ui/MainFrame.h"

namespace {
// ApplyControl switches on these four ids, so a new setting needs its own id and its own case
// there.
constexpr int kTrianglesId = 1109;
constexpr int kDoubleBufferId = 1110;
constexpr int kVideoLimitId = 1111;
constexpr int kResolutionId = 1112;
// Resource id for tvc::ResourceBitmap; when no valid bitmap comes back, the picture is skipped and
// the other controls keep their places.
constexpr unsigned kPictureId = 330;
} // namespace

// Its template's size; the dialog is not resized, so its size is frozen.
CDrawSettingsDialog::CDrawSettingsDialog(wxWindow* parent, CAppUiServices& services, const std::string& productKey)
    : CSizableDialog(parent, 178, FromCp1252("Param\xE9trage du dessin"), wxSize(262, services.debugGL ? 112 : 90)),
      m_model(services, productKey)
{
    m_gripWanted = false;
    m_widthResizable = false;
    m_heightResizable = false;
    CreateControls(services.debugGL);
    OnInitDialog();

    // Both event types carry the control's id, so one dispatcher serves all four controls.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { ApplyControl(e.GetId()); });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { ApplyControl(e.GetId()); });
    // Enter does nothing; Esc and the close box only hide the dialog.
    tvc::BindDialogKeys(this, [this] { Hide(); }, nullptr);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    // Runs last. In wxWidgets, setting values from code raises no wxEVT_CHECKBOX or wxEVT_CHOICE,
    // so loading the stored state never calls the model's handlers.
    InitControls();
}

// The controls at their places of the dialog template, in dialog units.
void CDrawSettingsDialog::CreateControls(bool showProbe)
{
    // at converts dialog units to pixels; place sets position and size together and returns the
    // window, so it can be used inline in the probe array.
    auto at = [this](int x, int y, int w, int h) { return DialogUnits(x, y, w, h); };
    auto place = [](wxWindow* w, const wxRect& r) {
        w->SetSize(r);
        return w;
    };
    const wxBitmap picture = tvc::ResourceBitmap(kPictureId);
    if (picture.IsOk())
        new wxStaticBitmap(this, wxID_ANY, picture, at(7, 7, 61, 85).GetPosition());
    place(new wxStaticBox(this, wxID_ANY, wxString()), at(75, 4, 180, 78));
    m_doubleBuffer = new wxCheckBox(this, kDoubleBufferId, FromCp1252("Gestion mat\xE9rielle du double-buffer"));
    place(m_doubleBuffer, at(82, 16, 168, 12));
    m_videoLimit = new wxCheckBox(this, kVideoLimitId, FromCp1252("M\xE9moire vid\xE9o maximum"));
    place(m_videoLimit, at(82, 30, 168, 12));
    m_resolution = new wxChoice(this, kResolutionId);
    // The list's order is the model's index space: InitControls selects by resolutionIndex and
    // ApplyControl passes the selection back, so the entries must stay in the model's order.
    for (const char* entry : kResolutionEntries)
        m_resolution->Append(entry);
    place(m_resolution, at(94, 43, 68, 14));
    place(new wxStaticText(this, wxID_ANY, "pixels"), at(166, 46, 30, 10));
    m_triangles = new wxCheckBox(this, kTrianglesId, FromCp1252("Dessin par primitives de base uniquement"));
    place(m_triangles, at(82, 63, 168, 12));

    // The probe's labels and texts show only while the diagnostics flag is set.
    m_colour = new wxStaticText(this, 1105, "");
    m_depth = new wxStaticText(this, 1106, "");
    m_stencil = new wxStaticText(this, 1107, "");
    // The probe rows sit below the settings box, at y 88 and 100 with a height of 9 (ending at
    // 109). That is why the dialog's height is 112 instead of 90 when debugGL is set.
    wxWindow* probe[] = {place(new wxStaticText(this, wxID_ANY, "RGBA"), at(75, 88, 24, 9)),
                         place(m_colour, at(100, 88, 80, 9)),
                         place(new wxStaticText(this, wxID_ANY, "Z - S"), at(75, 100, 24, 9)),
                         place(m_depth, at(100, 100, 50, 9)), place(m_stencil, at(154, 100, 30, 9))};
    for (wxWindow* w : probe)
        w->Show(showProbe);
}

void CDrawSettingsDialog::InitControls()
{
    // The model is filled from the application before any control reads it.
    m_model.InitFromApp();
    m_triangles->SetValue(m_model.trianglesOnly);
    m_doubleBuffer->SetValue(m_model.autoDoubleBuffer);
    m_videoLimit->SetValue(m_model.videoMemoryLimit);
    m_resolution->SetSelection(m_model.resolutionIndex);
    m_resolution->Enable(m_model.ListEnabled());
}

void CDrawSettingsDialog::Reinit()
{
    // The frame is found through the application's top window. If that window is not a CMainFrame,
    // nothing is re-initialised, although the model has already taken the change.
    if (auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()))
        frame->ReinitViewRenderer();
}

void CDrawSettingsDialog::ApplyControl(int id)
{
    // GetSelection gives -1 when nothing is selected; that case is read as index 0.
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
        // This handler also needs the current resolution index. Since the change can switch the
        // list on or off, the list's enabled state is read again from the model.
        reinit = m_model.OnVideoMemoryLimit(m_videoLimit->GetValue(), index);
        m_resolution->Enable(m_model.ListEnabled());
        break;
    case kResolutionId:
        reinit = m_model.OnResolution(index, m_videoLimit->GetValue());
        break;
    // An unknown id returns at once and leaves the renderer alone.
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
        // The mouse gives logical pixels; the buffer holds the device ones.
        const int r = glpixels::Ratio();
        // GL rows count from the bottom. Example: with client y 0 and height 300, GetBottom is
        // 299; a mouse at y 10 with a ratio of 2 reads row (299 - 10) * 2 = 578.
        const int px = (x - client.x) * r;
        const int row = (client.GetBottom() - y) * r;
        // The same pixel is read three times, in three formats; if a read writes nothing, the
        // zero-initialised values are the ones formatted.
        glReadPixels(px, row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glReadPixels(px, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        glReadPixels(px, row, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_INT, &stencil);
        const PixelProbeTexts t = FormatPixelProbe(rgba, depth, stencil);
        m_colour->SetLabel(t.colour);
        m_depth->SetLabel(t.depth);
        m_stencil->SetLabel(t.stencil);
    } else {
        // When the point is outside the view's client area, the three labels are cleared.
        m_colour->SetLabel("");
        m_depth->SetLabel("");
        m_stencil->SetLabel("");
    }
}
