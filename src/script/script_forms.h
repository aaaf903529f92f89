// A script line shown as the form of its type, and joined back from it.
#pragma once
#include "script/script_editor.h"

namespace qs {

// Draws the current line of the level as its form. In Fresh mode it first
// reads the line: the type character, the input type and the values (both
// form buffers are cleared, so no value of another line shows up after a
// change of type). Leaves the form drawn in Levels().form.
void ShowLineForm(EditLevel& level, RedrawMode mode);

// Joins the form back into the current line when the force flag is set or
// the buffer in use differs from the level's snapshot; true when the line
// was rebuilt. An untouched line stays exactly as it was read.
bool StoreLineForm(EditLevel& level);

}  // namespace qs
