#pragma once
// Pictures of the side panel pages' icon buttons, drawn in code at any size
// (16 x 16 on the buttons, 32 x 32 where a larger one is wanted), found by
// their resource ids. Pixels of tvc::kPictureKey are transparent.
#include <vector>

#include "shell/controls/core/PictureSketch.h"

namespace actionpictures {

inline constexpr unsigned kCircleColour = 396;   // the colour of the search circle
inline constexpr unsigned kPrint = 399;          // print the checked results
inline constexpr unsigned kExport = 405;         // export them to a file
inline constexpr unsigned kClearResults = 402;   // clear the results
inline constexpr unsigned kNewContact = 434;     // make an address-book contact of it
inline constexpr unsigned kEditContact = 421;    // edit the contact in the address book
inline constexpr unsigned kReloadContacts = 418; // read the address book again
inline constexpr unsigned kMailClient = 408;     // write to this client
inline constexpr unsigned kMailNeighbours = 411; // write to the clients around it

// Every id above.
const std::vector<unsigned>& ActionPictureIds();

// The picture of an id, size x size; an unknown id gives an empty pixmap.
tvc::Pixmap DrawActionPicture(unsigned id, int size);

} // namespace actionpictures
