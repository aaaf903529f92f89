// The title screen and the main menu loop.
#pragma once

namespace qs {
void DrawTitleScreen();
void StatusIndicators(bool on);
// Runs the main menu until Esc.
void MainLoop();
}
