/*
 * Keeps the single shared instances; resetting assigns defaults in place, so references already
 * handed out stay valid.
 */
#include "ui/state.h"

namespace qs {

namespace {
UiState g_ui;
SharedPaths g_paths;
}  // namespace

UiState& Ui() { return g_ui; }
SharedPaths& Paths() { return g_paths; }

void ResetUiState() {
    g_ui = UiState{};
    g_paths = SharedPaths{};
}

}  // namespace qs
