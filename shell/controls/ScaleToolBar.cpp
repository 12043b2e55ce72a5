#include "shell/controls/ScaleToolBar.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "shell/controls/ControlSupport.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/core/ScaleList.h"

namespace {

// The application's font (Arial, 11 pixels), as the toolbar's lists use it.
wxFont ApplicationFont()
{
    return wxFont(wxFontInfo(wxSize(0, 11)).FaceName("Arial"));
}

// What a GTK read-only combo box adds to its text: paddings and the arrow button.
constexpr int kGtkComboExtra = 64;

} // namespace

CScaleToolBar::CScaleToolBar(wxWindow* parent, wxWindowID id, long style) : wxToolBar(parent, id, wxDefaultPosition, wxDefaultSize, style)
{
}

CFlatComboBox* CScaleToolBar::ReplaceTool(int commandId, int width)
{
    const int pos = GetToolPos(commandId);
    if (pos == wxNOT_FOUND)
        return nullptr;
    DeleteToolByPos(pos);
    // Window ids stop below 32767: the list gets its own, and its selection
    // changes travel with the command id.
    auto* combo = new CFlatComboBox(this, wxID_ANY, wxDefaultPosition, wxSize(width, -1));
    combo->Bind(wxEVT_COMBOBOX, [commandId](wxCommandEvent& e) {
        e.SetId(commandId);
        e.Skip();
    });
    combo->SetFont(ApplicationFont());
    InsertControl(pos, combo);
    return combo;
}

bool CScaleToolBar::CreateCombos(int scaleToolId, int formatToolId)
{
    // 65 pixels hold the widest entry beside a flat arrow; GTK's arrow
    // button takes more, so the list is widened by what GTK adds.
    wxClientDC dc(this);
    dc.SetFont(ApplicationFont());
    int textWidth = 0;
    for (const std::string& entry : tvc::ScaleListEntries())
        textWidth = std::max(textWidth, dc.GetTextExtent(tvc::ToWx(entry)).x);
    m_scale = ReplaceTool(scaleToolId, std::max(65, textWidth + kGtkComboExtra));
    if (!m_scale)
        return false;
    for (const std::string& entry : tvc::ScaleListEntries())
        m_scale->Append(tvc::ToWx(entry));
    m_scale->SetSelection(0);
    m_format = ReplaceTool(formatToolId, 162 - 5);
    Realize();
    return true;
}

void CScaleToolBar::ShowMapWidth(float metres)
{
    if (!m_scale || m_scale->GetCount() == 0)
        return;
    const wxString text = tvc::ToWx(tvc::FormatMapWidth(metres));
    if (m_scale->GetString(0) == text)
        return; // unchanged: no flicker, the selection stays
    m_scale->SetSelection(wxNOT_FOUND);
    m_scale->Delete(0);
    m_scale->Insert(text, 0);
    m_scale->SetSelection(0);
}
