// The directory edition's CSV export: the save dialog of the document's
// command, and "Convertir pour Excel" of the load dialog, which converts a
// .qvt file through a contact base of its own.
#include <wx/filedlg.h>

#include "editions/EditionSettings.h"
#include "editions/directory/BaseCsvExport.h"
#include "mapengine/foundation/FileList.h"
#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileMessages.h"
#include "app/ui/FrameGeocoding.h"
#include "app/ui/FrameText.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/controls/ControlSupport.h"
#include "shell/framecore/DocumentTitle.h"
#include "shell/viewcore/MapImageExport.h"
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
    static const char* const kFilter = "Base Excel/csv s\xE9parateur point-virgule (*.csv)|*.csv||";
    std::string chosen;
    if (!(m_csvExportChooser ? m_csvExportChooser(chosen)
                             : AskPath(this, "Fichiers csv Excel", kFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, chosen)))
        return false;
    // A name typed without extension takes ".csv"; the dialog asked about
    // the name as typed, so a file of the completed name is asked about here.
    path = WithFilterExtension(chosen, kFilter, 0);
    const std::string shown = tvc::FromWx(wxString(path.c_str(), *wxConvFileName));
    return MayWriteCompletedName(chosen, path, shown, TheApp().MessageSink());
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
