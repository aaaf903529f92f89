// Shared state of the user interface layer: the display state, owned by
// start-up and read by every window. What is
// being edited belongs to the editors' sessions, never to this layer.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/tables.h"
#include "ui/screen.h"

namespace qs {

struct UiState {
    bool framesOn = true;              // frames, status line, clock and lock indicators
    bool monoMode = false;             // the monochrome colour set is in use
    int yesAnswers = 0;                // prompts closed with "Y": what may write a file
    int figureRow = 0, figureCol = 0;  // where KeyBar last wrote the free-memory figure (5 cells)
    bool noticeShown = false;          // a refusal's reason stands on row 4 until the next key
    std::string noticeText;
};
UiState& Ui();

void ResetUiState();

}  // namespace qs
