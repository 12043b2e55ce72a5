/*
 * Reads an address file's bytes as the contact import does and writes records back in the same
 * form. ReadAddressText checks the bytes, prepares the UTF-8 text and notes its character set,
 * "sep=;" line and first line end in CsvFormat. CCsvRecordReader then scans that text record by
 * record, adding each record's first line and unclosed-quote flag, and FormatCsvRecord builds one
 * output line.
 */
#include "tools/geocode/CsvText.h"

#include "mapengine/foundation/CsvCells.h"
#include "platform/settings/FolderPaths.h"
#include "sources/contactbase/CsvContactImport.h"
#include "tools/geoimport/TextEncoding.h"

namespace geocodetool {

namespace {

// An address field is 255 characters at most and a row holds a few of
// them: far more than any row of an address file.
constexpr std::size_t kRowLimit = 1 << 20;

bool NeedsQuotes(const std::string& f)
{
    // An empty field is written bare, giving ";;".
    if (f.empty())
        return false;
    // For example "Paris; 15e" or " Meudon" is quoted, "Meudon" is not.
    return f.find_first_of(";\"\r\n") != std::string::npos || f.front() == ' ' || f.back() == ' ';
}

// How the first line of the text (outside quotes) ends.
std::string FirstLineEnd(std::string_view utf8)
{
    bool quoted = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // An escaped "" toggles twice and leaves the state unchanged.
        if (utf8[i] == '"')
            quoted = !quoted;
        else if ((utf8[i] == '\n' || utf8[i] == '\r') && !quoted)
            return utf8[i] == '\n' ? "\n" : i + 1 < utf8.size() && utf8[i + 1] == '\n' ? "\r\n" : "\r";
    }
    // No line end outside quotes, as in a one-line file, gives LF.
    return "\n";
}

} // namespace

bool ReadAddressText(std::string_view bytes, CsvFileText& text, CsvFormat& format, BaseFileProblem& problem)
{
    problem = {};
    // Empty and non-text input are refused before any text is prepared.
    if (bytes.empty())
        problem.kind = BaseFileProblem::kEmpty;
    else if (!LooksLikeText(bytes))
        problem.kind = BaseFileProblem::kNotText;
    if (problem)
        return false;
    text = PrepareCsvTextUtf8(bytes);
    format.charset = text.charset;
    format.sepLine = text.declaredSeparator != 0;
    // Only the first 64 KiB are decoded; a first line longer than that yields LF.
    format.lineEnd = FirstLineEnd(CsvTextToUtf8(bytes.substr(0, 64 * 1024), text.charset));
    problem = CsvTextFormProblem(text);
    // Checked only when the form is accepted, so problem holds the first reason found.
    if (!problem)
        problem = FirstLineSeparatorProblem(text.text);
    return !problem;
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (char c : cp1252) {
        uint32_t cp = geoimport::Cp1252ToCodePoint(static_cast<unsigned char>(c));
        // A byte mapped to code point 0 is written as U+FFFD.
        AppendUtf8(out, cp != 0 ? cp : 0xFFFD);
    }
    return out;
}

CCsvRecordReader::CCsvRecordReader(const CsvFileText& text)
    : m_scanner(text.text, text.firstLine, CsvScanOptions{kRowLimit, true})
{
}

bool CCsvRecordReader::Next(CsvRecord& record)
{
    if (!m_scanner.Next(record.fields))
        return false;
    record.line = m_scanner.RowLine();
    record.unclosedQuote = m_scanner.UnclosedQuote();
    return true;
}

std::string FormatCsvRecord(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ';';
        // The guard comes before quoting, so a guarded field is quoted with its leading "'" if it
        // needs quotes.
        const std::string f = GuardFormula(fields[i]);
        line += NeedsQuotes(f) ? QuoteCsvText(f) : f;
    }
    return line;
}

} // namespace geocodetool
