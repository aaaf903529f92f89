// Where a label or a skip action leads: what F2 on a bracketed value, the
// uses list and --check all ask of a script's lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/script_file.h"

namespace qs {

enum class LabelJumpKind {
    NotALabel,  // the value does not end in "]"
    Stop,       // [STOP]: only explained
    End,        // [END]: only explained
    Found,      // `line` is the target (1-based)
    NotFound,   // `shown` is what was looked for ("$" or the upper-cased name)
};

struct LabelJump {
    LabelJumpKind kind = LabelJumpKind::NotALabel;
    int line = 0;
    std::string shown;
};

// The name a ":" line gives its label, as jumps compare it: a blank right
// after the ":" belongs to it, blanks and NULs at its end do not.
std::string LabelNameOf(const ScriptLine& line);

// Where a bracketed value leads from line `current` (1-based). Only the
// exact names STOP, END, SKIP and SKIPALL are reserved; any other name is a
// label. The search runs from `current` to the last line, or from line 1
// when fromStart is set (as the engine does when the configuration says so).
LabelJump FindLabelTarget(const std::vector<ScriptLine>& lines, int current, std::string_view value, bool fromStart);

}  // namespace qs
