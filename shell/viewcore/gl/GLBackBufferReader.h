#pragma once
// Reads the map picture from the back buffer of the current OpenGL context,
// where the engine's last full render lies (the front buffer may be covered).
#include "shell/viewcore/MapPicture.h"

BackBufferReader GLBackBufferReader();
