/*
 * Turns the outcome of a label search into a line number or a message box, so the caller can
 * assign the result without checking for failure.
 */
#include "script/label_jump.h"

#include <string>

#include "ui/msgbox.h"

namespace qs {
namespace {

// The view is copied into a string first, since + does not join a literal and a string_view.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

int JumpToLabel(const std::vector<ScriptLine>& lines, int current, std::string_view value, bool fromStart) {
    const LabelJump jump = FindLabelTarget(lines, current, value, fromStart);
    switch (jump.kind) {
        case LabelJumpKind::NotALabel: MessageBox("This is NOT a valid Label", Quoted(value)); break;
        case LabelJumpKind::Stop: MessageBox("This will end this level.", ""); break;
        case LabelJumpKind::End: MessageBox("This will end all level.", ""); break;
        case LabelJumpKind::NotFound: MessageBox("Label NOT found!", Quoted(jump.shown)); break;
        case LabelJumpKind::Found: return jump.line;
    }
    // Each outcome but Found ends here after its box; FollowField sees the line unchanged and
    // records no jump to go back from.
    return current;
}

}  // namespace qs
