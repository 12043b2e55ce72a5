#pragma once
// A text field of the semicolon-separated exports: a formula start ("=", "+",
// "-", "@", a tab or a carriage return) is made plain text, and a field
// holding a separator, a quote or a line break is quoted (RFC 4180).
#include <string>

std::string CsvField(const std::string& text);
