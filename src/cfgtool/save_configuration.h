#pragma once
// The save step after Q: the configuration file from its template, CBCFG.SAV, the batch file
// and the launcher that start the game, and the notice about them.
#include "cfgtool/editor_settings.h"

namespace cfgtool {

// Writes the files in that order and shows the notice. Returns when all went well; ends the
// program when the configuration file cannot be written (exit code 1, nothing else written) or
// a start-up file cannot (exit code 0: the configuration is saved). An empty receive or
// transmit buffer is set to 256 or 1024 first.
void SaveConfiguration(EditorSettings& settings);

}  // namespace cfgtool
