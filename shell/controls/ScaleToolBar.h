#pragma once
// The main toolbar: its buttons plus two drop-down lists in place of two of
// them, the map scale list (entry 0 shows the visible map's width) and the
// map format list.
#include <wx/toolbar.h>

class CFlatComboBox;

class CScaleToolBar : public wxToolBar {
public:
    static constexpr int ID_SCALE_LIST = 32783;
    static constexpr int ID_FORMAT_LIST = 32791;

    CScaleToolBar(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxTB_HORIZONTAL | wxTB_FLAT);

    // Puts the two lists in place of the buttons of their commands; called
    // once after the buttons are added. Returns false when the scale list
    // could not be made. An owner that carries commands under other wx ids
    // names the two buttons' ids; the lists' events then carry those ids.
    bool CreateCombos(int scaleToolId = ID_SCALE_LIST, int formatToolId = ID_FORMAT_LIST);
    // Shows the width (metres) in entry 0 of the scale list.
    void ShowMapWidth(float metres);

    CFlatComboBox* ScaleList() const { return m_scale; }
    CFlatComboBox* FormatList() const { return m_format; }

private:
    CFlatComboBox* ReplaceTool(int commandId, int width);

    CFlatComboBox* m_scale = nullptr;
    CFlatComboBox* m_format = nullptr;
};
