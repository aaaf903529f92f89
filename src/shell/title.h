// The title screen and the main menu loop.
#pragma once
#include "shell/edit_session.h"

namespace qs {
void DrawTitleScreen();
void StatusIndicators(bool on);
// Runs the main menu until Esc.
void MainLoop(EditSession& session);
}  // namespace qs
