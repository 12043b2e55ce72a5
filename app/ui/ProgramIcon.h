#pragma once
// The program's icon, one per edition: the window's icons at the usual sizes,
// drawn from the SVG picture of the desktop entry.
#include <wx/iconbndl.h>

struct EditionSettings;

// The SVG text of the edition's icon (generated from resources/desktop).
const char* ProgramIconSvg(bool directoryEdition);
wxIconBundle ProgramIcons(const EditionSettings& edition);
