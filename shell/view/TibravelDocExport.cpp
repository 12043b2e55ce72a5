// The directory edition's export of the loaded contact base as CSV.
#include "editions/directory/BaseCsvExport.h"
#include "shell/view/DocumentHost.h"
#include "shell/view/TibravelDoc.h"
#include "sources/contactbase/ContactBase.h"

void CTibravelDoc::OnExportBaseToCsv()
{
    IDocumentHost* host = Host();
    std::string path;
    if (!host || !m_base || !m_baseLoaded || !host->ChooseCsvExportFile(path))
        return;
    if (!ExportBaseToCsv(*m_base, path))
        host->ReportExportFailure(path);
}
