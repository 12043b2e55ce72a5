#pragma once
// The map view's printing and picture state, and the message boxes its
// print, copy and export commands show.
#include <optional>
#include <string>

#include <wx/cmndata.h>

#include "platform/messages/MessageSink.h"
#include "sources/geocache/WorkWhilePumping.h"
#include "shell/view/PagePicture.h"
#include "shell/view/PdfPageFile.h"
#include "shell/view/ViewPrintClient.h"
#include "shell/viewcore/MapPicture.h"
#include "shell/viewcore/PrintLayout.h"

// Message boxes under the application's title; questions with Yes and No.
class CWxViewMessages : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& caption, const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
};

struct ViewPrintState {
    ViewPrintState();
    ~ViewPrintState();

    // A page printing through the view while it is set (its printing flag).
    IViewPrintClient* roadBook = nullptr;
    IViewPrintClient* resultList = nullptr;
    // The statistic of a statistics format and whether a sales folder is
    // open: the sheet printed after the map.
    IPrintedStatistic* statistic = nullptr;
    bool salesFolderOpen = false;

    CMapPicture picture;       // from a print or preview command to its end
    CPagePicture pagePicture;  // page 1 as painted, until the job's end
    SheetPagination sheet;     // linesPerPage 0: not computed yet
    SheetPage page;            // the page being printed, as a sheet page
    bool previewOpen = false;
    bool printBegun = false;
    // "Annuler" pressed while the page's picture was made: the job stops.
    bool printStopped = false;
    // The map's page written to the file printer's PDF file by the view
    // (the toolkit's job then cancelled), and how that went.
    std::optional<PdfPageFile> pdfFile;
    PdfPageWritten pdfWritten;
    // The toolkit's file printer writes the PDF files itself (the reference
    // of the tests and benchmarks).
    bool toolkitPdfFiles = false;

    StoppableWorkRunner workRunner; // none: the host's

    // The printer and page choices, kept from one print to the next and
    // set by the print setup.
    wxPrintDialogData printData;
    CWxViewMessages wxMessages;
    CMessageSink* messages = &wxMessages;
};
