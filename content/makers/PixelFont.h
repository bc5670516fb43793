// A 5 x 7 pixel font for sprite labels, so the skin does not depend on the fonts a machine has.
#pragma once

#include <array>
#include <cstdint>

// Rows top to bottom, bit 4 the leftmost column; nullptr for a character the font lacks.
const std::array<uint8_t, 7>* PixelGlyph(char c);
