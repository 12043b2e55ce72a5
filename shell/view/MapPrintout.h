#pragma once
// The map view's print job in wx's print framework: every step goes to the
// view, which prints the map or hands the step to the page printing through
// it. The preview window tells the view when the preview ends.
#include <wx/print.h>

#include "shell/view/ViewPrintClient.h"

class CTibravelView;

class CMapPrintout : public wxPrintout {
public:
    explicit CMapPrintout(CTibravelView* view);

    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void OnEndPrinting() override;

    const ViewPrintInfo& Info() const { return m_info; }

private:
    // The printer page as the printout was set up for it.
    void ReadPage();

    CTibravelView* m_view;
    ViewPrintInfo m_info;
};

// The preview window: closing it ends the preview's printing in the view.
class CMapPreviewFrame : public wxPreviewFrame {
public:
    CMapPreviewFrame(wxPrintPreview* preview, CTibravelView* view, wxWindow* parent,
                     const wxString& title);

private:
    void OnClose(wxCloseEvent& e);

    CTibravelView* m_view;
};
