/*
 * Keeps one ShellState; a reset assigns over it, so references stay valid.
 */
#include "shell/shell_state.h"

namespace qs {

namespace {
ShellState g_shell;
}

ShellState& Shell() { return g_shell; }
void ResetShellState() { g_shell = ShellState{}; }

}  // namespace qs
