// The directory edition's export of the loaded contact base as CSV.
#include "editions/directory/BaseCsvExport.h"
#include "platform/settings/AtomicFile.h"
#include "shell/view/DocumentHost.h"
#include "shell/view/TibravelDoc.h"
#include "sources/contactbase/ContactBase.h"

void CTibravelDoc::OnExportBaseToCsv()
{
    IDocumentHost* host = Host();
    std::string path;
    if (!host || !m_base || !m_baseLoaded || !host->ChooseCsvExportFile(path))
        return;
    tvsettings::WriteFailure failure;
    if (!ExportBaseToCsv(*m_base, path, &failure))
        host->ReportExportFailure(path, failure.error);
}
