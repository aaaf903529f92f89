// F2 on a bracketed value: the jump, or the message that says why not.
#pragma once
#include <string_view>
#include <vector>

#include "model/labels.h"

namespace qs {

// FindLabelTarget with its messages; returns the new current line (the old
// one when nothing was found).
int JumpToLabel(const std::vector<ScriptLine>& lines, int current, std::string_view value, bool fromStart);

}  // namespace qs
