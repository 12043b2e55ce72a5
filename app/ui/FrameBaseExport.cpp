// The directory edition's CSV export: the save dialog of the document's
// command, and "Convertir pour Excel" of the load dialog, which converts a
// .qvt file through a contact base of its own.
#include <wx/filedlg.h>

#include "editions/EditionSettings.h"
#include "editions/directory/BaseCsvExport.h"
#include "platform/settings/AtomicFile.h"
#include "shell/controls/core/FileMessages.h"
#include "app/ui/FrameGeocoding.h"
#include "app/ui/FrameText.h"
#include "app/ui/MainFrame.h"
#include "shell/framecore/DocumentTitle.h"
#include "sources/contactbase/ContactBase.h"

namespace {

bool AskPath(wxWindow* parent, const char* title, const char* filter, long style, std::string& path)
{
    wxFileDialog files(parent, title, wxString(), wxString(), FromCp1252(WxFileFilter(filter)), style);
    if (files.ShowModal() != wxID_OK)
        return false;
    // The path in the file system's encoding, as the files are opened.
    path = std::string(files.GetPath().fn_str());
    return !path.empty();
}

} // namespace

bool CMainFrame::ChooseCsvExportFile(std::string& path)
{
    if (m_csvExportChooser)
        return m_csvExportChooser(path);
    return AskPath(this, "Fichiers csv Excel", "Base Excel/csv separeur point-virgule (*.csv)|*.csv||",
                   wxFD_SAVE | wxFD_OVERWRITE_PROMPT, path);
}

void CMainFrame::ReportExportFailure(const std::string& path, int error)
{
    ShowMessage(FileWriteFailedText(path, error));
}

void CMainFrame::ConvertBaseForExcel()
{
    std::string source;
    const bool chosen = m_convertSourceChooser
                            ? m_convertSourceChooser(source)
                            : AskPath(this, "Fichiers base de contacts", ContactBaseFileFilter(true), wxFD_OPEN, source);
    if (!chosen)
        return;
    // A base of its own, with its own copy of the geocoding cache, saved
    // when it goes if the locating pass changed it.
    CContactBase base(CacheFolder(), m_edition.isDirectoryEdition);
    BaseFileProblem problem;
    if (!base.Load(source.c_str(), AddressLocator(), LocatingUi(), &problem)) {
        if (problem)
            ReportContactBaseProblem(source, problem);
        return;
    }
    std::string target;
    tvsettings::WriteFailure failure;
    if (ChooseCsvExportFile(target) && !ExportBaseToCsv(base, target, &failure))
        ReportExportFailure(target, failure.error);
}
