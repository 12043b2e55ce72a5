/*
 * Writes the checked Repérage results as a semicolon-separated text: a header chosen by the set's
 * source, then one line per checked entry whose fields follow that header's order. A scoped line
 * writer appends each cell with its ";" and ends the line with CR LF when it goes out of scope, so
 * a line holds every field written before the entry's writing function returns.
 * FormatReperageExport builds the whole file in memory, and ExportReperageToFile hands it to the
 * user-file writer in one call.
 */
#include "panels/reperagecore/ReperageExport.h"
#include "mapengine/foundation/CsvCells.h"
#include "mapengine/foundation/FileList.h"
#include "mapengine/stats/NumberText.h"
#include "panels/reperage/ReperageResultSet.h"
#include "platform/messages/MessageSink.h"
#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileMessages.h"
#include "sources/salesfolder/SalesFolder.h"
#include "sources/salesfolder/SalesRecords.h"

const char* const kReperageExportFilter =
    "Fichiers csv (s\xE9parateur point-virgule)(*.csv)|*.csv|Fichiers texte (s\xE9parateur point-virgule)(*.txt)|*.txt";
const char* const kReperageExportTitle =
    "Sortie fichier texte / csv (s\xE9parateur point-virgule) (*.csv, *.txt)";

std::string ReperageExportPath(const std::string& chosen, int filterIndex)
{
    // An entry the filter does not have is taken as its first, the csv one.
    return WithFilterExtension(chosen, kReperageExportFilter, filterIndex == 1 ? 1 : 0);
}

namespace {

// Appends cells to a caller's string. The line ends only in the destructor, so one writer must be
// scoped to exactly one entry.
class ExportLine {
public:
    explicit ExportLine(std::string& out) : m_out(out) {}
    ~ExportLine() { m_out += "\r\n"; }
    ExportLine& Text(const std::string& text)
    {
        m_out += CsvTextCell(text);
        m_out += ';';
        return *this;
    }
    ExportLine& Number(double value, int decimals)
    {
        m_out += FixedText(value, decimals);
        m_out += ';';
        return *this;
    }

private:
    std::string& m_out;
};

// Writes code, name, classification label, sales total without decimals, phone, mobile and email.
// The label is empty when no folder is attached or the code is not found. Requires e.client.
void ClientFields(ExportLine& line, const ReperageResult& e, const CSalesFolder* folder)
{
    const SalesCodeEntry* kind = folder ? folder->FindClassification(e.client->classificationCode) : nullptr;
    line.Text(e.client->clientCode.ToString()).Text(e.GetName()).Text(kind ? kind->label : "");
    line.Number(e.client->salesTotal, 0).Text(e.GetPhone()).Text(e.GetMobile()).Text(e.GetEmail());
}

void EntryLine(std::string& out, const ReperageResult& e, int source, const CSalesFolder* folder)
{
    ExportLine line(out);
    // Converts metres to kilometres: 1234 gives 1.234, written with two decimals.
    line.Number(e.distance * 0.001, 2);
    // A clients entry without a client record falls to the last branch and gets the company
    // fields. Each branch writes its fields in the same order as its source's header, which has
    // the same count of columns.
    if (source == kReperageClients && e.client) {
        ClientFields(line, e, folder);
    } else if (source == kReperageContacts) {
        line.Text(e.GetName()).Text(e.GetContactCompany()).Text(e.GetPhone()).Text(e.GetFax());
        line.Text(e.GetMobile()).Text(e.GetEmail());
    } else {
        line.Text(e.GetName()).Text(e.GetManager()).Text(e.GetPhone()).Text(e.GetFax()).Text(e.GetMobile());
        line.Text(e.GetEmail()).Text(e.GetNafCode()).Text(e.GetAddressComplement());
    }
    line.Text(e.GetAddress());
    if (source == kReperageCompanies)
        line.Text(e.GetPostBox());
    line.Text(e.GetPostCode()).Text(e.GetTown()).Text(e.GetCountry());
    // Writes one cell per extra folder column, matching the extra names in the header. A missing
    // value writes an empty cell so the columns stay aligned.
    if (source == kReperageClients && folder && e.client)
        for (int j = 0; j < folder->GetExtraColumnCount(); ++j) {
            const char* value = folder->GetExtraValue(*e.client, j);
            line.Text(value ? value : "");
        }
}

} // namespace

std::string ReperageExportHeader(int source, const CSalesFolder* folder)
{
    switch (source) {
    case kReperageClients: {
        std::string header = "KM;CODECLIENT;NOMCLIENT;TYPECLIENT;STAT;TELEPHONE;MOBILE;MESSAGERIE;ADRESSE;CP;VILLE;PAYS;";
        for (int j = 0; folder && j < folder->GetExtraColumnCount(); ++j)
            header += CsvTextCell(folder->GetExtraColumnName(j)) + ";";
        return header;
    }
    case kReperageContacts: return "KM;NOM;SOCIETE;TELEPHONE;FAX;MOBILE;MESSAGERIE;ADRESSE;CP;VILLE;PAYS;";
    case kReperageCompanies:
        return "KM;SOCIETE;GERANT;TELEPHONE;FAX;MOBILE;MESSAGERIE;NAF;COMPL.ADRES.;ADRESSE;BP;CP;VILLE;PAYS;";
    // Any other source has no header, so the file then starts with an empty line.
    default: return {};
    }
}

std::string FormatReperageExport(const ReperageResultSet& set, const CSalesFolder* folder)
{
    std::string out = ReperageExportHeader(set.source, folder) + "\r\n";
    for (int i = 0; i < set.GetCount(); ++i)
        if (set.GetAt(i)->checked)
            EntryLine(out, *set.GetAt(i), set.source, folder);
    return out;
}

bool ExportReperageToFile(const ReperageResultSet& set, const CSalesFolder* folder, const std::string& path,
                          CMessageSink* sink)
{
    tvsettings::WriteFailure failure;
    if (tvsettings::WriteUserFile(path, FormatReperageExport(set, folder), &failure))
        return true;
    // With a null sink, the failure is reported only by the return value.
    if (sink)
        sink->ShowMessage(ExportFailedText(path, failure, "Echec ouverture fichier cible."));
    return false;
}
