/*
 * Keeps one shared UiState, handed out by reference and reset in place.
 */
#include "ui/state.h"

namespace qs {

namespace {
UiState g_ui;
}  // namespace

UiState& Ui() { return g_ui; }

void ResetUiState() { g_ui = UiState{}; }

}  // namespace qs
