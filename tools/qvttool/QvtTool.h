#pragma once
// qvttool: makes and reads .qvt contact bases with the program's own codec.
//   qvttool csv2qvt <in.csv> <out.qvt> [--tag QOZ|WUB|KIV] [--text T] [--number N]
//   qvttool qvt2csv <in.qvt> <out.csv>
//   qvttool info <in.qvt>
// csv2qvt reads the CSV as the program's import does (every export column
// title among the names it knows); qvt2csv writes those titles.
// Command-line texts and messages are UTF-8 (the messages the program's, in
// French, with their reason); files hold Windows-1252 and are written whole
// or not at all.
#include <ostream>
#include <string>
#include <vector>

#include "sources/contactbase/ContactBaseRecord.h"

// args excludes the program name. Returns the process exit code.
int RunQvtTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The CSV export of records: the 21 column titles, then one line per record,
// ";"-separated, CR LF line ends; each value in the export's form ("_"
// before the numeric-looking columns, the date's blank, the formula guard),
// quoted when it holds ";", a quote or a line break. csv2qvt reads it back
// to the same records (a line break inside a value comes back a blank).
std::string FormatContactCsv(const std::vector<ContactBaseRecord>& records);
