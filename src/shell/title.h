// The title screen and the main menu loop.
#pragma once
#include "config/config_editor.h"

namespace qs {
void DrawTitleScreen();
void StatusIndicators(bool on);
// Runs the main menu until Esc.
void MainLoop(ConfigSession& session);
}
