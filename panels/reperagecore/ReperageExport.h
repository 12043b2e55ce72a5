#pragma once
// The export of the checked Repérage results: a header line by source, then
// one line per checked entry in the set's order, each field followed by
// ";", Windows-1252 with CR LF line ends. Text fields are cells of
// CsvTextCell: formula starts guarded, quoted when they hold ";", a quote or
// a line break.
#include <string>

class ReperageResultSet;
class CSalesFolder;
class CMessageSink;

std::string ReperageExportHeader(int source, const CSalesFolder* folder);
// The file's bytes.
std::string FormatReperageExport(const ReperageResultSet& set, const CSalesFolder* folder);
// Writes the file whole in path's place, or leaves the old file as it was and
// returns false: "Echec ouverture fichier cible." to sink when the file cannot
// be created there, the write-failure message naming it and the reason when
// the writing fails (a full disk) or the folder may not be written.
bool ExportReperageToFile(const ReperageResultSet& set, const CSalesFolder* folder, const std::string& path,
                          CMessageSink* sink);

// The path written for the name chosen in the save dialog under its filter
// (0 csv, 1 txt): a name without extension gets the filter's.
std::string ReperageExportPath(const std::string& chosen, int filterIndex);

extern const char* const kReperageExportFilter;
extern const char* const kReperageExportTitle;
