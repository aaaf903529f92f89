#include "ui/state.h"

namespace qs {

namespace {
UiState g_ui;
FormBuffers g_forms;
SharedPaths g_paths;
}  // namespace

UiState& Ui() { return g_ui; }
FormBuffers& Forms() { return g_forms; }
SharedPaths& Paths() { return g_paths; }

void ResetUiState() {
    g_ui = UiState{};
    g_forms = FormBuffers{};
    g_paths = SharedPaths{};
}

}  // namespace qs
