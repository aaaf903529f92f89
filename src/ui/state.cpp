#include "ui/state.h"

namespace qs {

namespace {
UiState g_ui;
FormBuffers g_forms;
}  // namespace

UiState& Ui() { return g_ui; }
FormBuffers& Forms() { return g_forms; }

void ResetUiState() {
    g_ui = UiState{};
    g_forms = FormBuffers{};
}

}  // namespace qs
