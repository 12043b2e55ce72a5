#pragma once
// A minimal PNG encoder: 8-bit RGB, no interlace, every row unfiltered.
#include <cstdint>
#include <string>
#include <vector>

// rgb holds the rows top first, three bytes a pixel; empty on failure.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgb);
