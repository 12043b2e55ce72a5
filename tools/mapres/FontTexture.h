#pragma once
// The font texture of a map format: 16 x 16 cells of 16 pixels holding the
// Windows-1252 characters (code c in column c mod 16, row c div 16 counted
// from the bitmap's first stored row, i.e. from the bottom), white glyphs
// on black, followed by the 516-byte width trailer: R, then 256 widths.
//
// R = 12 and widths in cell pixels make the engine's two text scalings meet:
// a plain text at size s advances R / s x width and a centred plate text
// s / R x 0.75 x width, so glyphs and advances agree at size 16 for plates
// and are within a few percent at the sizes 12 and 14 of plain texts.
#include <string>

namespace mapres {

constexpr int kFontCell = 16;
constexpr int kFontReference = 12;

// Path of the regular face that fontconfig gives for "Liberation Sans",
// or empty when none is installed.
std::string FindLiberationSans();

// The whole file (bitmap + trailer); empty with a message when the font
// cannot be read.
std::string BuildFontTexture(const std::string& fontPath, std::string* error = nullptr);

} // namespace mapres
