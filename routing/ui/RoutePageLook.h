#pragma once
// The green looks of the route panel and its sub-pages.
#include <wx/colour.h>

#include "shell/controls/ControlSupport.h"

namespace routepage {

const wxColour kCorner(180, 230, 150);
const wxColour kFrame(50, 160, 0);
const wxColour kFace(215, 245, 190);
const tvc::Rgb kFaceRgb(215, 245, 190);
const tvc::Rgb kText(30, 100, 0);
const tvc::Rgb kDisabledText(170, 215, 150);

} // namespace routepage
