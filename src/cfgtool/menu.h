#pragma once
// The menu screen: its values and the option loop that edits them.
#include "cfgtool/editor_settings.h"

namespace cfgtool {

// Shows the menu screen with the settings' values.
void ShowMenu(EditorSettings& settings);

// Asks for option letters and edits their settings until Q is chosen.
void RunOptionLoop(EditorSettings& settings);

}  // namespace cfgtool
