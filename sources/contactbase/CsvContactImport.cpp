#include "sources/contactbase/CsvContactImport.h"

#include <algorithm>
#include <cerrno>

#include "mapengine/foundation/CsvCells.h"
#include "mapengine/foundation/LargePages.h"
#include "mapengine/foundation/TextHelpers.h"
#include "platform/settings/FileBytes.h"
#include "sources/contactbase/ColumnTitles.h"
#include "sources/contactbase/ContactCsvForms.h"
#include "sources/contactbase/CsvFileText.h"
#include "sources/contactbase/CsvRows.h"

namespace {

struct RequiredColumn {
    int field;
    const char* name; // as the user is told it is missing
};

// In the order the import names them when they are missing.
const RequiredColumn kRequired[] = {
    {kFieldName, "Nom"},
    {kFieldPostCode, "Code Postal"},
    {kFieldAddress, "Adresse"},
    {kFieldTown, "Ville"},
};

// A header name without the blanks around it (a spreadsheet keeps them).
std::string TrimmedName(const std::string& name)
{
    const std::size_t start = name.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    return name.substr(start, name.find_last_not_of(" \t") - start + 1);
}

struct HeaderMap {
    std::vector<int> position;     // per record field: its field position, -1 when not named
    std::vector<bool> exportForm;  // per record field: named by its export header
    std::vector<std::string> unused; // header names no column knows, in their order
};

// The field position of each record field named by the header (names
// compared as ColumnTitleKey folds them); when several header fields name
// one column, the last one wins. A column titled exactly as the contact
// base's CSV export titles it is read back in that export's form ("_"
// before a post code...).
HeaderMap MapHeader(const std::vector<std::string>& header, const std::vector<CsvColumnSpec>& columns)
{
    HeaderMap map{std::vector<int>(kContactFieldCount, -1), std::vector<bool>(kContactFieldCount, false), {}};
    for (std::size_t f = 0; f < header.size(); ++f) {
        const std::string name = TrimmedName(header[f]);
        const std::string key = ColumnTitleKey(name);
        bool known = false;
        for (const CsvColumnSpec& column : columns)
            for (const std::string& synonym : column.names)
                if (!key.empty() && key == ColumnTitleKey(synonym)) {
                    const auto at = static_cast<std::size_t>(column.field);
                    map.position[at] = static_cast<int>(f);
                    map.exportForm[at] = name == ContactFieldAt(column.field).exportHeader;
                    known = true;
                }
        if (!known && !name.empty())
            map.unused.push_back(name);
    }
    return map;
}

// "Colonnes non reconnues, laissées de côté : « Mél » et « Notes »."
std::string UnusedColumnsNote(const std::vector<std::string>& names)
{
    std::string text = UnusedColumnsText(names);
    if (text.empty())
        return text;
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text + ".";
}

void Say(CMessageSink* sink, const std::string& text)
{
    if (sink)
        sink->ShowMessage(text);
}

std::string TooManyLinesMessage(std::size_t maxRecords)
{
    std::string n;
    FormatThousands(static_cast<float>(maxRecords), n);
    return "Le fichier compte plus de " + n + " lignes de donn\xE9" "es : seules les " + n +
           " premi\xE8res sont import\xE9" "es.";
}

std::string OverlongMessage(std::size_t line)
{
    return "La ligne " + std::to_string(line) +
           " du fichier compte 1200 caract\xE8res ou plus : l'importation s'arr\xEAte \xE0 la ligne "
           "pr\xE9" "c\xE9" "dente.";
}

// "3 lignes du fichier mises de côté (lignes 2, 7 et 12)", after what says why.
std::string LinesSetAsideText(const std::string& why, std::size_t count, const std::vector<std::size_t>& lines)
{
    std::string n;
    FormatThousands(static_cast<float>(count), n);
    std::string text = why + " : " + n + (count == 1 ? " ligne du fichier mise" : " lignes du fichier mises") +
                       " de c\xF4t\xE9 (ligne" + (count == 1 ? " " : "s ");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += i + 1 == lines.size() && count == lines.size() ? " et " : ", ";
        text += std::to_string(lines[i]);
    }
    return text + (count > lines.size() ? "...)." : ").");
}

// Rows that hold no ";" where the header has several columns: a file whose
// rows were written with another separator than its header.
struct RowsWithoutSeparator {
    std::size_t count = 0;
    std::vector<std::size_t> lines; // the first CCsvRowScanner::kNamedSetAsideLines

    void Add(std::size_t line)
    {
        if (lines.size() < CCsvRowScanner::kNamedSetAsideLines)
            lines.push_back(line);
        ++count;
    }
};

// What the reading of the rows left out, in one message: lines set aside,
// the row that stopped the import, the lines beyond the limit.
std::string RowNotes(const std::vector<std::string>& unusedColumns, const CCsvRowScanner& scanner,
                     const RowsWithoutSeparator& unseparated, bool tooMany, std::size_t maxRecords)
{
    std::vector<std::string> notes;
    if (!unusedColumns.empty())
        notes.push_back(UnusedColumnsNote(unusedColumns));
    if (scanner.SetAsideCount())
        notes.push_back(
            LinesSetAsideText("Guillemet non ferm\xE9", scanner.SetAsideCount(), scanner.SetAsideLines()));
    if (unseparated.count)
        notes.push_back(LinesSetAsideText("Aucun point-virgule entre les colonnes",
                                          unseparated.count, unseparated.lines));
    if (scanner.OverlongLine())
        notes.push_back(OverlongMessage(scanner.OverlongLine()));
    if (tooMany)
        notes.push_back(TooManyLinesMessage(maxRecords));
    std::string text;
    for (const std::string& note : notes)
        text += (text.empty() ? "" : "\n") + note;
    return text;
}

// The first row that holds anything but blanks and separators (the
// header's): its lines up to a line feed outside quotes, so that a quoted
// line break of its first field does not cut it.
std::string_view FirstFilledLine(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        for (bool quoted = false; end < text.size() && (quoted || text[end] != '\n'); ++end)
            quoted = quoted != (text[end] == '"');
        const std::string_view line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t;\r") != std::string_view::npos)
            return line;
        start = end + 1;
    }
    return {};
}

// The separator a header without ";" seems to use: the most frequent of the
// usual others; 0 when it holds none of them.
char GuessSeparator(std::string_view line)
{
    char best = 0;
    std::size_t bestCount = 0;
    for (char candidate : {'\t', ',', '|'}) {
        const auto count = static_cast<std::size_t>(std::count(line.begin(), line.end(), candidate));
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

} // namespace

BaseFileProblem CsvTextFormProblem(const CsvFileText& file)
{
    BaseFileProblem problem;
    if (file.charset == CsvCharset::kUnknown) {
        problem.kind = BaseFileProblem::kUnknownCharset;
    } else if (file.declaredSeparator && file.declaredSeparator != ';') {
        problem.kind = BaseFileProblem::kNotSemicolon;
        problem.separator = file.declaredSeparator;
    } else if (file.text.find_first_not_of(" \t\n;") == std::string::npos) {
        problem.kind = BaseFileProblem::kBlank;
    }
    return problem;
}

BaseFileProblem FirstLineSeparatorProblem(std::string_view text)
{
    BaseFileProblem problem;
    const std::string_view line = FirstFilledLine(text);
    if (line.find(';') == std::string_view::npos) {
        problem.kind = BaseFileProblem::kNotSemicolon;
        problem.separator = GuessSeparator(line);
    }
    return problem;
}

const std::vector<CsvColumnSpec>& ContactCsvColumns()
{
    // The names other address and customer tools give, then every field's
    // export header, so that an exported base comes back whole.
    static const std::vector<CsvColumnSpec> columns = [] {
        std::vector<CsvColumnSpec> all = {
            {kFieldName,
             {"Nom de l'entreprise", "Nom", "NOMCLIENT", "Soci\xE9t\xE9", "Raison sociale", "Raison", "clNom",
              "Entreprise", "D\xE9nomination", "Nom de la soci\xE9t\xE9"}},
            {kFieldLegalForm, {"clCivilite", "Civilit\xE9"}},
            {kFieldAddress,
             {"Voie", "Adresse 1", "Adresse", "clAdr1", "Rue", "Adresse ligne 1", "Adresse postale"}},
            {kFieldAddressComplement, {"clAdr2", "Adresse 2", "Adresse ligne 2", "Compl\xE9ment", "Compl. adres."}},
            {kFieldManager, {"G\xE9rant"}},
            {kFieldPostBox, {"B.P.", "Bo\xEEte postale"}},
            {kFieldPostCode, {"Code postal", "CP", "clCP", "Code poste"}},
            {kFieldTown, {"Ville", "clVille", "Commune", "Localit\xE9"}},
            {kFieldCountry, {"Pays", "clPays"}},
            {kFieldMobile,
             {"Mobile", "clMob", "Portable", "SMS", "T\xE9l portable", "T\xE9l\xE9phone portable", "T\xE9l mobile",
              "T\xE9l\xE9phone mobile", "GSM", "TELPORT"}},
            {kFieldEmail,
             {"Mail", "clMail", "E-mail", "Messagerie", "M\xE9l", "Courriel", "Adresse e-mail", "Adresse mail",
              "Adresse \xE9lectronique"}},
            {kFieldPhone,
             {"T\xE9l", "T\xE9l\xE9phone", "clTel", "T\xE9l fixe", "T\xE9l\xE9phone fixe", "TELFIXE"}},
        };
        for (int f = 0; f < kContactFieldCount; ++f) {
            const std::string header = ContactFieldAt(f).exportHeader;
            bool named = false;
            for (const CsvColumnSpec& c : all)
                for (const std::string& name : c.names)
                    named = named || (c.field == f && SameColumnTitle(name, header));
            if (!named)
                all.push_back({f, {header}});
        }
        return all;
    }();
    return columns;
}

namespace {

// The import; a file that gives no base says why in problem, not through the
// sink, so that the caller names the file in one message.
// reading (may be null) counts the rows read and stops the reading: false,
// no record, no problem.
bool ImportRows(std::string_view bytes, std::vector<ContactBaseRecord>& records, std::string& notes,
                const std::vector<CsvColumnSpec>& columns, std::size_t maxRecords, BaseFileProblem& problem,
                CBaseFileReading* reading = nullptr)
{
    notes.clear();
    records.clear();
    problem = {};
    if (bytes.empty()) {
        problem.kind = BaseFileProblem::kEmpty;
        return false;
    }
    if (!LooksLikeText(bytes)) {
        problem.kind = BaseFileProblem::kNotText;
        return false;
    }
    const CsvFileText file = PrepareCsvText(bytes);
    const std::string& text = file.text;
    if ((problem = CsvTextFormProblem(file)))
        return false;
    CCsvRowScanner scanner(text, file.firstLine);
    std::vector<std::string> fields;
    const bool haveHeader = scanner.Next(fields);
    if (scanner.OverlongLine() && !haveHeader) {
        problem.kind = BaseFileProblem::kLongHeader;
        return false;
    }
    if (haveHeader && (problem = FirstLineSeparatorProblem(text)))
        return false;
    const HeaderMap header = MapHeader(fields, columns);
    const std::vector<int>& position = header.position;
    // Checked before any row is read: a file that is no base of contacts
    // (random bytes, another table) is refused at once, in one message.
    for (const RequiredColumn& required : kRequired)
        if (position[static_cast<std::size_t>(required.field)] < 0)
            problem.missingColumns.emplace_back(required.name);
    if (!problem.missingColumns.empty()) {
        problem.kind = BaseFileProblem::kMissingColumns;
        // The columns the header holds instead may be the missing ones under
        // a name the import does not know.
        problem.notes = UnusedColumnsNote(header.unused);
        return false;
    }
    std::vector<ContactBaseRecord> read;
    // A row per filled line at most: the records are made in place, never
    // moved, and a file of blank lines asks for nothing.
    const std::size_t filled = CountFilledLines(text);
    read.reserve(std::min(maxRecords, filled));
    if (reading)
        reading->SetTotal(filled > 0 ? filled - 1 : 0); // the rows after the header
    // Huge pages where the system gives them: a page fault for every four
    // records otherwise takes most of an import's time.
    largepages::Advise(read.data(), read.capacity() * sizeof(ContactBaseRecord));
    bool tooMany = false;
    RowsWithoutSeparator unseparated;
    while (haveHeader && scanner.Next(fields)) {
        if (reading) {
            reading->Advance(1);
            if (reading->IsStopped())
                return false;
        }
        if (fields.size() == 1) {
            unseparated.Add(scanner.RowLine());
            continue;
        }
        if (read.size() == maxRecords) {
            tooMany = true;
            break;
        }
        ContactBaseRecord& record = read.emplace_back();
        for (int f = 0; f < kContactFieldCount; ++f) {
            const int at = position[static_cast<std::size_t>(f)];
            if (at < 0 || static_cast<std::size_t>(at) >= fields.size())
                continue;
            const std::string& value = fields[static_cast<std::size_t>(at)];
            if (header.exportForm[static_cast<std::size_t>(f)]) {
                const std::string text = ReadExportCsvField(f, value);
                SetContactField(record, f, text.data(), text.size());
            } else {
                const std::string_view plain = WithoutFormulaGuard(value);
                SetContactField(record, f, plain.data(), plain.size());
            }
        }
    }
    notes = RowNotes(header.unused, scanner, unseparated, tooMany, maxRecords);
    records = std::move(read);
    return true;
}

// The problem's text as a message of its own: "Il manque la colonne 'Ville'".
void SayCsvProblem(CMessageSink* sink, const BaseFileProblem& problem)
{
    if (const std::string text = CsvProblemSentence(problem); !text.empty())
        Say(sink, text);
}

} // namespace

bool ImportContactCsv(std::string_view bytes, std::vector<ContactBaseRecord>& records, CMessageSink* sink,
                      const std::vector<CsvColumnSpec>& columns, std::size_t maxRecords)
{
    BaseFileProblem problem;
    std::string notes;
    const bool ok = ImportRows(bytes, records, notes, columns, maxRecords, problem);
    if (!notes.empty())
        Say(sink, notes);
    SayCsvProblem(sink, problem);
    if (!problem.notes.empty())
        Say(sink, problem.notes);
    return ok;
}

bool ReadContactCsvFile(const std::string& path, std::vector<ContactBaseRecord>& records, CMessageSink* sink,
                        BaseFileProblem& problem, const std::vector<CsvColumnSpec>& columns,
                        CBaseFileReading* reading)
{
    records.clear();
    std::string bytes;
    switch (ReadCsvFileBytes(path, bytes)) {
    case CsvFileRead::kUnreadable: problem = BaseFileProblem(OpenProblemOf(errno)); return false;
    case CsvFileRead::kNotText: problem = BaseFileProblem(BaseFileProblem::kNotText); return false;
    case CsvFileRead::kRead: break;
    }
    return ReadContactCsvBytes(bytes, records, sink, problem, columns, reading);
}

bool ReadContactCsvBytes(std::string_view bytes, std::vector<ContactBaseRecord>& records, CMessageSink* sink,
                         BaseFileProblem& problem, const std::vector<CsvColumnSpec>& columns,
                         CBaseFileReading* reading)
{
    std::string notes;
    const bool ok = ImportRows(bytes, records, notes, columns, kCsvMaxRecords, problem, reading);
    if (reading && reading->IsStopped()) {
        records.clear();
        return false;
    }
    // A file that gives no company is told in one message that names it.
    if (records.empty()) {
        if (!notes.empty())
            problem.notes = std::move(notes);
    } else if (!notes.empty())
        Say(sink, notes);
    return ok;
}

bool ImportContactCsvFile(const std::string& path, std::vector<ContactBaseRecord>& records, CMessageSink* sink,
                          const std::vector<CsvColumnSpec>& columns)
{
    BaseFileProblem problem;
    const bool ok = ReadContactCsvFile(path, records, sink, problem, columns);
    if (!problem.notes.empty())
        Say(sink, problem.notes);
    SayCsvProblem(sink, problem);
    return ok;
}
