#pragma once
// The window shown while the program waits for its work (a locating pass, a
// Repérage, a printed picture), the rest of the program disabled meanwhile.
class wxTopLevelWindow;
class wxWindow;

namespace tvc {

// Shows window and returns once paintedLast (the part it paints last) has
// been painted, three seconds at most: the work that follows keeps the
// program busy, and a window mapped just before would stay an empty frame.
// Only the window system's own events (mapping, paints) are handled
// meanwhile: no key or click reaches the program before the window.
// From then on, the keys and clicks meant for the program's other windows
// go to it, as to a modal window (the toolkit's modality, without a loop of
// its own): an Esc pressed on the main window while it was busy, still
// waiting to be handled, reaches the window's "Annuler".
void ShowWaitWindow(wxTopLevelWindow& window, wxWindow& paintedLast);

} // namespace tvc
