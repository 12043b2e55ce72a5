// The CSV set of a sales folder: "Titre.csv", "Client.csv", "Vente.csv" and
// "Action.csv". Each reader checks its header, collects the labels of its code
// table, counts its records and fills them; a value error is reported with
// its line and column, the rest of that line is still checked, and reading
// stops after it.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "sources/contactbase/ColumnTitles.h"
#include "sources/salesfolder/SalesCsvText.h"
#include "sources/salesfolder/SalesFolder.h"
#include "sources/salesfolder/SalesFolderFiles.h"
#include "sources/salesfolder/SalesFolderReading.h"

namespace {

const char* const kUndefined = "non d\xE9" "fini";
constexpr std::size_t kLabelLength = 127;
// Each client line, even a two-byte one, becomes a record of several hundred
// bytes: a hostile file of line feeds must not ask for gigabytes.
constexpr std::size_t kMaxCsvClients = 1000000;

struct Column {
    const char* name;
    int index = -1;
};

std::vector<std::string_view> ViewsOf(const std::vector<std::string>& texts)
{
    return {texts.begin(), texts.end()};
}

// Reports the first missing required column, then the summary line. True
// when every required column is there.
bool CheckRequired(const std::vector<std::string_view>& header, std::vector<Column>& required, const char* file,
                   CMessageSink* sink)
{
    const Column* missing = nullptr;
    for (Column& c : required) {
        c.index = FindCsvColumn(header, c.name);
        if (c.index < 0 && !missing)
            missing = &c;
    }
    if (!missing)
        return true;
    if (!sink)
        return false;
    // A header of one column that holds commas or tabs: the file was saved
    // with another separator, and no column name is really missing.
    if (const std::string other = header.size() == 1 ? OtherSeparatorName(header[0]) : std::string(); !other.empty()) {
        sink->ShowMessage(std::string("Fichier ") + file + " : la ligne des noms de colonnes n'a pas de point-virgule, "
                          "son s\xE9parateur semble \xEAtre " + other + " ; enregistrez-le depuis le tableur au format "
                          "CSV, avec le point-virgule pour s\xE9parateur.");
        return false;
    }
    sink->ShowMessage(std::string("Fichier ") + file + " : la colonne intitul\xE9" "e \"" + missing->name +
                      "\" est manquante.");
    std::string summary;
    for (const Column& c : required)
        summary += (summary.empty() ? "" : ", ") + std::string(c.name);
    sink->ShowMessage(std::string("Fichier ") + file + " : une des colonnes indispensables est manquante (" + summary +
                      ").");
    return false;
}

// The header row's columns, with the required ones checked and found.
bool ReadHeader(const CsvLines& csv, std::vector<std::string>& header, std::vector<Column>& required,
                const char* file, CMessageSink* sink)
{
    CSetFileRows rows(csv);
    if (rows.Next())
        header.assign(rows.Fields().begin(), rows.Fields().end());
    return CheckRequired(ViewsOf(header), required, file, sink);
}

// The header's titles that name none of the reader's columns, in one
// message: their values are not read.
void SayUnusedColumns(const std::vector<std::string>& header, std::initializer_list<const char*> columns,
                      const char* file, CMessageSink* sink)
{
    std::vector<std::string> unused;
    for (const std::string& title : header) {
        const std::string key = ColumnTitleKey(title);
        bool known = key.empty();
        for (const char* name : columns)
            known = known || key == ColumnTitleKey(name);
        if (!known)
            unused.push_back(title.substr(title.find_first_not_of(" \t")));
    }
    if (!unused.empty() && sink)
        sink->ShowMessage(std::string("Fichier ") + file + " : " + UnusedColumnsText(unused) + ".");
}

// The text of a label: the value cut to a label's room, "non défini" when empty.
std::string LabelOf(std::string_view value)
{
    if (value.empty())
        return kUndefined;
    return std::string(value.substr(0, kLabelLength));
}

// A code table built from the distinct labels of one column: each label gets
// the number of its first appearance as its code.
class LabelTable {
public:
    void Add(std::string_view value)
    {
        const std::string label = LabelOf(value);
        if (!m_codes.emplace(label, static_cast<int32_t>(m_rows.size())).second)
            return;
        SalesCodeEntry row;
        SetSlotText(row.label, label);
        row.code = SalesCode::FromFirstWord(static_cast<int32_t>(m_rows.size()));
        m_rows.push_back(row);
    }
    // The code of the row whose label equals the value; zero when none.
    SalesCode CodeOf(std::string_view value) const
    {
        const auto found = m_codes.find(LabelOf(value));
        return found == m_codes.end() ? SalesCode() : SalesCode::FromFirstWord(found->second);
    }
    std::vector<SalesCodeEntry> Sorted() const
    {
        std::vector<SalesCodeEntry> rows = m_rows;
        SortLabelRows(rows);
        return rows;
    }

private:
    std::vector<SalesCodeEntry> m_rows;
    std::unordered_map<std::string, int32_t> m_codes; // label to its number
};

std::string ValueMessage(const char* file, std::size_t line, int column, const std::string& what)
{
    return std::string("Fichier ") + file + " (ligne " + std::to_string(line) + ", colonne " + ColumnLetters(column) +
           "): " + what;
}

// A code given to several clients would send every sale of that code to
// one of them and none to the others: the first such code in the file is
// named with the lines of all its clients, and how many other codes are
// given twice is told. Empty when every code is a client's own.
std::string RepeatedCodeText(const std::vector<SalesClientRecord>& clients, const std::vector<std::size_t>& lines,
                             int codeColumn)
{
    const RepeatedClientCode repeated = FindRepeatedClientCode(clients);
    if (repeated.count == 0)
        return {};
    std::vector<std::size_t> first;
    for (std::size_t row : repeated.rows)
        first.push_back(lines[row]);
    std::string text = "Fichier Client.csv (lignes " + NumberList(first) + ", colonne " + ColumnLetters(codeColumn) +
                       "): le code client " + repeated.code + " est donn\xE9 \xE0 plusieurs clients" +
                       (repeated.code.size() == 12 ? " (seuls ses 12 premiers caract\xE8res comptent)" : "") +
                       " ; donnez \xE0 chacun un code qui soit le sien.";
    if (repeated.count > 1)
        text += "\n" + std::to_string(repeated.count - 1) +
                (repeated.count == 2 ? " autre code est" : " autres codes sont") + " aussi donn\xE9" +
                (repeated.count == 2 ? "" : "s") + " \xE0 plusieurs clients.";
    return text;
}

// The tables hold a date as 32-bit seconds from 1970, which end on 19
// January 2038: the last whole year is 2037.
const char* const kDateMessage = "la date est dans un format non reconnu (JJ/MM/AAAA).\nSeules, les dates entre 1971 et "
                                 "2037 sont prises en compte.";

// A sum the reader cannot take would count as 0 in every total: it is an
// error like a bad date.
const char* const kAmountMessage = "le montant est dans un format non reconnu (exemple : 1 234,50).";
const char* const kRateMessage = "le taux de change est dans un format non reconnu (exemple : 1,0850).";
// The tables keep sums and rates as 32-bit floats: a larger one would be
// infinite there, and so would every total it is part of.
const char* const kAmountTooLargeMessage = "le montant d\xE9passe ce que les tables de ventes peuvent tenir "
                                           "(3,4E+38 au plus, en valeur absolue).";
const char* const kRateTooLargeMessage = "le taux de change d\xE9passe ce que les tables de ventes peuvent tenir "
                                         "(3,4E+38 au plus).";

// The messages of the line where the reading of "Vente.csv" or "Action.csv"
// stopped: the last one also says how many records of the lines after it
// were not read, so that the user knows the table is incomplete.
struct UnreadWords {
    const char* one;   // "la vente suivante"
    const char* many;  // "ventes"
};
const UnreadWords kUnreadSales = {"la vente suivante", "ventes"};
const UnreadWords kUnreadActions = {"l'action suivante", "actions"};

std::vector<std::string> WithUnreadCount(std::vector<std::string> said, std::size_t unread, const UnreadWords& words)
{
    if (said.empty() || unread == 0)
        return said;
    said.back() += "\nLa lecture s'est arr\xEAt\xE9" "e \xE0 cette ligne : ";
    said.back() += unread == 1 ? std::string(words.one) + " n'a pas \xE9t\xE9 lue."
                               : "les " + std::to_string(unread) + " " + words.many + " suivantes n'ont pas \xE9t\xE9 lues.";
    return said;
}

// The data rows of a set file (after the header) whose key column is not
// empty, with the file's line number of each; every few thousand rows, the
// reading is told how far it has come and the walk ends when it was
// stopped.
template <class Visit, class Reached>
void ForEachKeyedLine(const CsvLines& csv, int keyColumn, Reached reached, Visit visit)
{
    constexpr std::size_t kReportEvery = 4096;
    CSetFileRows rows(csv);
    if (!rows.Next())
        return; // the header
    for (std::size_t i = 1; rows.Next(); ++i) {
        if (i % kReportEvery == 0 && !reached(rows.Offset(), csv.text.size()))
            return;
        const std::vector<std::string_view>& fields = rows.Fields();
        if (CsvField(fields, keyColumn).empty())
            continue;
        if (!visit(rows.Line(), fields))
            return;
    }
}

} // namespace

bool CSalesFolder::ReadTitleCsv(const std::string& path, std::string& title)
{
    title.clear();
    CsvLines csv;
    if (!LoadSetFile("Titre.csv", path, csv))
        return false;
    CSetFileRows rows(csv);
    std::vector<std::string> header;
    if (rows.Next())
        header.assign(rows.Fields().begin(), rows.Fields().end());
    const int column = FindCsvColumn(ViewsOf(header), "TITRE");
    if (column < 0) {
        Say("Fichier Titre.csv : la colonne intitul\xE9" "e \"TITRE\" est manquante.");
        return false;
    }
    SayUnusedColumns(header, {"TITRE"}, "Titre.csv", Messages());
    if (rows.Next())
        title = std::string(CsvField(rows.Fields(), column));
    if (title.empty()) {
        Say("Fichier Titre.csv : le nom de la soci\xE9t\xE9 ou de l'organisation n'est pas renseign\xE9.");
        return false;
    }
    return true;
}

bool CSalesFolder::ReadClientCsv(const std::string& path)
{
    FreeClients();
    m_classifications.clear();
    const char* const file = "Client.csv";
    CsvLines csv;
    if (!LoadSetFile(file, path, csv))
        return false;
    std::vector<std::string> headerTexts;
    std::vector<Column> required = {{"CODECLIENT"}, {"NOMCLIENT"}, {"VILLE"}, {"PAYS"}, {"CODEPOSTE"}};
    if (!ReadHeader(csv, headerTexts, required, file, Messages()))
        return false;
    const std::vector<std::string_view> header = ViewsOf(headerTexts);
    const int code = required[0].index, name = required[1].index, town = required[2].index,
              country = required[3].index, postCode = required[4].index;
    const int type = FindCsvColumn(header, "TYPECLIENT"), address = FindCsvColumn(header, "ADRESSE"),
              phone = FindCsvColumn(header, "TELFIXE"), mobile = FindCsvColumn(header, "TELPORT"),
              email = FindCsvColumn(header, "MESSAGERIE");
    static const char* const kKnown[] = {"CODECLIENT", "NOMCLIENT", "VILLE",   "PAYS",    "CODEPOSTE",
                                         "TYPECLIENT", "ADRESSE",   "TELFIXE", "TELPORT", "MESSAGERIE"};
    // Extra columns: every other non-empty header field, the first 1024.
    std::vector<int> extras;
    for (int i = 0; i < static_cast<int>(header.size()) && extras.size() < static_cast<std::size_t>(kMaxExtraColumns);
         ++i) {
        bool known = header[static_cast<std::size_t>(i)].find_first_not_of(" \t") == std::string_view::npos;
        for (const char* k : kKnown)
            known = known || FindCsvColumn({header[static_cast<std::size_t>(i)]}, k) == 0;
        if (!known)
            extras.push_back(i);
    }

    LabelTable types;
    std::size_t count = 0, width = 0;
    ForEachKeyedLine(csv, code, FirstPass(), [&](std::size_t, const std::vector<std::string_view>& f) {
        if (count == kMaxCsvClients) {
            Say("Le fichier Client.csv compte plus de 1 000 000 clients : seuls les 1 000 000 premiers sont lus.");
            return false;
        }
        if (type >= 0)
            types.Add(CsvField(f, type));
        // Extra values are kept up to the last extra column any line reaches.
        while (width < extras.size() && static_cast<std::size_t>(extras[width]) < f.size())
            ++width;
        ++count;
        return true;
    });
    if (ReadingStopped())
        return false;
    if (type >= 0)
        m_classifications = types.Sorted();
    if (count == 0) { // nothing to locate
        if (m_reading)
            m_reading->MarkClientsRead();
        return true;
    }

    m_extraCount = static_cast<int>(extras.size());
    m_extraWidth = static_cast<int>(width);
    m_extraNames.assign(extras.size() * kExtraNameSize, '\0');
    for (std::size_t e = 0; e < extras.size(); ++e) {
        const std::string_view n = header[static_cast<std::size_t>(extras[e])].substr(0, kExtraNameSize - 1);
        n.copy(&m_extraNames[e * kExtraNameSize], n.size());
    }
    m_extraValues.assign(count * width * kExtraValueSize, '\0');
    std::vector<std::size_t> lines(count); // of each client, for the codes given twice
    m_clients.assign(count, SalesClientRecord());
    std::size_t filled = 0;
    bool failed = false;
    ForEachKeyedLine(csv, code, SecondPass(), [&](std::size_t line, const std::vector<std::string_view>& f) {
        if (filled == count)
            return false;
        lines[filled] = line;
        SalesClientRecord& c = m_clients[filled];
        c.clientCode = SalesCode::FromText(CsvField(f, code).data(), CsvField(f, code).size());
        const struct {
            int column;
            const char* what;
        } checks[] = {{name, "le nom du client n'est pas renseign\xE9."},
                      {town, "la ville n'est pas renseign\xE9" "e."},
                      {country, "le pays n'est pas renseign\xE9."},
                      {postCode, "le code postal n'est pas renseign\xE9."}};
        for (const auto& check : checks)
            if (CsvField(f, check.column).empty()) {
                Say(ValueMessage(file, line, check.column, check.what));
                failed = true;
            }
        SetSlotText(c.name, std::string(CsvField(f, name)));
        SetSlotText(c.town, std::string(CsvField(f, town)));
        SetSlotText(c.country, std::string(CsvField(f, country)));
        SetSlotText(c.postCode, std::string(CsvField(f, postCode)));
        // The address keeps the room the exchange tables give it in the CSV form: 103 characters.
        SetSlotText(c.address, std::string(CsvField(f, address).substr(0, 103)));
        SetSlotText(c.fixedPhone, std::string(CsvField(f, phone)));
        SetSlotText(c.mobilePhone, std::string(CsvField(f, mobile)));
        SetSlotText(c.email, std::string(CsvField(f, email)));
        if (type >= 0)
            c.classificationCode = types.CodeOf(CsvField(f, type));
        if (!extras.empty()) {
            // An empty block still gives every client a row (all values empty).
            static char noValues[1] = {};
            char* row = width ? &m_extraValues[filled * width * kExtraValueSize] : noValues;
            for (std::size_t e = 0; e < width; ++e) {
                const std::string_view v = CsvField(f, extras[e]).substr(0, kExtraValueSize - 1);
                v.copy(row + e * kExtraValueSize, v.size());
            }
            c.statisticRow = row;
        }
        ++filled;
        // All clients read: a code given to several of them is an error of the file.
        if (filled == count && !failed)
            if (const std::string repeated = RepeatedCodeText(m_clients, lines, code); !repeated.empty()) {
                Say(repeated);
                failed = true;
            }
        return !failed;
    });
    if (failed || ReadingStopped())
        return false;
    IndexClients();
    return true;
}

// A file of the set read; one that cannot be read, or holds no rows this
// reader can take, is named with the reason, so that a folder opened
// without its sales or actions is never taken for one that has none. A data
// row without the header's separator (a line saved by another program, or
// cut) would lose its values into its first column, and a quote that does
// not close would take the rows after it into one of its fields: the file
// is refused at that line.
bool CSalesFolder::LoadSetFile(const char* name, const std::string& path, CsvLines& csv)
{
    if (!LoadCsvLines(path, csv)) {
        Say(UnreadSetFileText(name, path, csv.error));
        return false;
    }
    if (const std::string problem = SetFileTextProblem(name, csv); !problem.empty()) {
        Say(problem);
        return false;
    }
    if (const std::string problem = SetFileRowProblem(name, csv); !problem.empty()) {
        Say(problem);
        return false;
    }
    return true;
}

// The date and the client code of a sale or an action line; every error of
// the two is added to said.
void CSalesFolder::CheckDateAndClient(const char* file, const char* what, std::size_t line,
                                      const std::vector<std::string_view>& f, int dateColumn, int clientColumn,
                                      int32_t& date, SalesCode& client, std::vector<std::string>& said)
{
    if (!ParseSalesDate(CsvField(f, dateColumn), date, &m_noons))
        said.push_back(ValueMessage(file, line, dateColumn, kDateMessage));
    const std::string_view code = CsvField(f, clientColumn);
    client = SalesCode::FromText(code.data(), code.size());
    if (code.empty()) {
        said.push_back(ValueMessage(file, line, clientColumn, "le code client n'est pas renseign\xE9."));
    } else if (!FindClientByCode(client)) {
        said.push_back(ValueMessage(file, line, clientColumn,
                                    std::string("le code client utilis\xE9 pour cette ") + what +
                                        " n'existe pas dans le fichier Client.csv."));
    }
}

bool CSalesFolder::ReadSaleCsv(const std::string& path)
{
    m_noons = {};
    m_salesReps.clear();
    m_sales.clear();
    m_saleClientRows.clear();
    const char* const file = "Vente.csv";
    CsvLines csv;
    std::vector<std::string> headerTexts;
    std::vector<Column> required = {{"DATE"}, {"MONTANT"}, {"CODECLIENT"}};
    if (!LoadSetFile(file, path, csv) || !ReadHeader(csv, headerTexts, required, file, Messages()))
        return false;
    const std::vector<std::string_view> header = ViewsOf(headerTexts);
    SayUnusedColumns(headerTexts, {"DATE", "MONTANT", "CODECLIENT", "CODECOMMERCIAL", "DEVISE", "CHANGE"}, file,
                     Messages());
    const int date = required[0].index, amount = required[1].index, client = required[2].index;
    const int rep = FindCsvColumn(header, "CODECOMMERCIAL"), currency = FindCsvColumn(header, "DEVISE"),
              rate = FindCsvColumn(header, "CHANGE");
    LabelTable reps;
    std::size_t count = 0;
    ForEachKeyedLine(csv, date, FirstPass(), [&](std::size_t, const std::vector<std::string_view>& f) {
        if (rep >= 0)
            reps.Add(CsvField(f, rep));
        ++count;
        return true;
    });
    if (ReadingStopped())
        return false;
    if (rep >= 0)
        m_salesReps = reps.Sorted();
    m_sales.reserve(count);
    bool failed = false;
    std::size_t visited = 0;
    ForEachKeyedLine(csv, date, SecondPass(), [&](std::size_t line, const std::vector<std::string_view>& f) {
        ++visited;
        SaleRecord s;
        std::vector<std::string> said;
        CheckDateAndClient(file, "vente", line, f, date, client, s.date, s.clientCode, said);
        double value = 0, r = 0;
        if (!ParseAmount(CsvField(f, amount), value))
            said.push_back(ValueMessage(file, line, amount, kAmountMessage));
        else if (!FitsSalesTables(value))
            said.push_back(ValueMessage(file, line, amount, kAmountTooLargeMessage));
        s.amount = value;
        if (rate >= 0 && !ParseAmount(CsvField(f, rate), r))
            said.push_back(ValueMessage(file, line, rate, kRateMessage));
        else if (!FitsSalesTables(r))
            said.push_back(ValueMessage(file, line, rate, kRateTooLargeMessage));
        failed = !said.empty();
        for (const std::string& text : WithUnreadCount(std::move(said), count - visited, kUnreadSales))
            Say(text);
        s.exchangeRate = r > 0 ? r : 1.0;
        if (currency >= 0)
            SetSlotText(s.currency, std::string(CsvField(f, currency)));
        else
            SetSlotText(s.currency, "EUR", 3);
        if (rep >= 0)
            s.salesRepCode = reps.CodeOf(CsvField(f, rep));
        // A line in error is not kept: the table holds the sound lines before it.
        if (!failed)
            m_sales.push_back(s);
        return !failed;
    });
    if (ReadingStopped())
        return false;
    SortByDate(m_sales);
    return !failed;
}

bool CSalesFolder::ReadActionCsv(const std::string& path)
{
    m_noons = {};
    Touch();
    m_actionCodes.clear();
    m_actions.clear();
    const char* const file = "Action.csv";
    CsvLines csv;
    std::vector<std::string> headerTexts;
    std::vector<Column> required = {{"DATE"}, {"CODECLIENT"}, {"CODEACTION"}};
    if (!LoadSetFile(file, path, csv) || !ReadHeader(csv, headerTexts, required, file, Messages()))
        return false;
    SayUnusedColumns(headerTexts, {"DATE", "CODECLIENT", "CODEACTION"}, file, Messages());
    const int date = required[0].index, client = required[1].index, action = required[2].index;
    LabelTable kinds;
    std::size_t count = 0;
    ForEachKeyedLine(csv, date, FirstPass(), [&](std::size_t, const std::vector<std::string_view>& f) {
        kinds.Add(CsvField(f, action));
        ++count;
        return true;
    });
    if (ReadingStopped())
        return false;
    m_actionCodes = kinds.Sorted();
    m_actions.reserve(count);
    bool failed = false;
    std::size_t visited = 0;
    ForEachKeyedLine(csv, date, SecondPass(), [&](std::size_t line, const std::vector<std::string_view>& f) {
        ++visited;
        ActionRecord a;
        std::vector<std::string> said;
        CheckDateAndClient(file, "action", line, f, date, client, a.date, a.clientCode, said);
        failed = !said.empty();
        for (const std::string& text : WithUnreadCount(std::move(said), count - visited, kUnreadActions))
            Say(text);
        a.actionCode = kinds.CodeOf(CsvField(f, action));
        if (!failed)
            m_actions.push_back(a);
        return !failed;
    });
    if (ReadingStopped())
        return false;
    SortByDate(m_actions);
    return !failed;
}

bool CSalesFolder::ReadCsvSet(const std::string& path)
{
    const std::string folder = FolderOfPath(path);
    std::string title;
    ReadingStep(0, 4);
    if (!ReadTitleCsv(FindEntryNoCase(folder, "Titre.csv"), title))
        return false;
    m_title = title;
    ReadingStep(1, 4);
    if (!ReadClientCsv(FindEntryNoCase(folder, "Client.csv")))
        return false;
    // Both are read whatever the first gives: each tells its own failures.
    ReadingStep(2, 4);
    const bool sales = ReadSaleCsv(FindEntryNoCase(folder, "Vente.csv"));
    ReadingStep(3, 4);
    const bool actions = ReadActionCsv(FindEntryNoCase(folder, "Action.csv"));
    m_incomplete = !sales || !actions;
    return true;
}
