// Program start: every window of the program besides the game window, created once in their fixed order.
#pragma once

class TDisplayForm;

// Fills the game window's `Windows` and links the windows the game window drives directly (loading window,
// new-game dialog, character generation).
void CreateProgramWindows(TDisplayForm& DisplayForm);
