// The pictures of the left button column that belong to the game window itself rather than to a skin: the
// reload, inventory, map, character and attack buttons and the column's background.
#pragma once

#include "platform/Bitmap32.h"

enum class THudPicture { Attack, Reload, Inventory, Map, Character };

// A 32 by 32 pictogram, opaque, bright on black, so that the button's faint (inactive) look shows.
[[nodiscard]] TBitmap32 HudPicture(THudPicture picture);
// The column's background, width by height: a dark panel with a recess behind each 32-pixel button of the
// column, the first button at (4, 4) and one every 36 pixels.
[[nodiscard]] TBitmap32 ButtonColumnPicture(int width, int height, int buttons);
