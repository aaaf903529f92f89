// Shared state of the user interface layer, in two named records with one
// owner each: the display state (owned by start-up, read by every window)
// and the form buffers (owned by the editors). Tests reset both.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ui/screen.h"
#include "ui/tables.h"

namespace qs {

struct UiState {
    bool framesOn = true;     // frames, status line, clock and lock indicators
    bool monoMode = false;    // the monochrome colour set is in use
    // Shared texts of the answer prompt.
    std::string promptText;
    std::string answerText;
    int yesAnswers = 0;       // prompts closed with "Y": what may write a file
};
UiState& Ui();

struct FormBuffers {
    ConfigRecord config;      // ConfigFields: the open configuration
    ConfigRecord snapshot;    // ConfigSnapshot: taken right after reading
    ConfigRecord blank;       // BlankConfig
    // While the configuration editor has a file open: its name, so that the
    // edits can be rescued when the program is ended from outside.
    std::string configName;
    bool configOpen = false;
    std::array<uint8_t, LineFormSize> line{};          // LineFormBuffer
    std::array<uint8_t, QuestionFormSize> question{};  // QuestionFormBuffer
};
FormBuffers& Forms();

// Where files are looked for: the program's own directory and the script
// path of the open configuration (both with a trailing separator or empty).
struct SharedPaths {
    std::string programDir;
    std::string scriptPath;
};
SharedPaths& Paths();

void ResetUiState();

}  // namespace qs
