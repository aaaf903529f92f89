#include "model/labels.h"

#include <algorithm>

#include "model/text.h"

namespace qs {
namespace {

constexpr char LabelType = ':';
constexpr char StopSkippingType = '$';

bool StartsWith(const ScriptLine& line, char type) { return !line.first.empty() && line.first[0] == type; }

}  // namespace

std::string LabelNameOf(const ScriptLine& line) { return UpperAscii(TrimRightBlanksNuls(FreeTextOf(line))); }

LabelJump FindLabelTarget(const std::vector<ScriptLine>& lines, int current, std::string_view value, bool fromStart) {
    LabelJump jump;
    const std::string trimmed = TrimRightBlanksNuls(value);
    if (trimmed.empty() || trimmed.back() != ']') return jump;
    // Whatever stands between the first character and the "]": F2 only
    // comes here for a value that starts with "[".
    const std::string name = trimmed.size() > 2 ? UpperAscii(trimmed.substr(1, trimmed.size() - 2)) : "";
    // Only whole reserved words count, so a label may be called [S] or [SKIPA].
    if (name == "STOP") {
        jump.kind = LabelJumpKind::Stop;
        return jump;
    }
    if (name == "END") {
        jump.kind = LabelJumpKind::End;
        return jump;
    }
    const bool toDollar = name == "SKIP" || name == "SKIPALL";
    const int count = static_cast<int>(lines.size());
    // Skipping only ever runs forward: the setting is about labels.
    const int start = fromStart && !toDollar ? 1 : std::max(current, 1);
    for (int n = start; n <= count; ++n) {
        const ScriptLine& line = lines[static_cast<size_t>(n - 1)];
        const bool hit = toDollar ? StartsWith(line, StopSkippingType)
                                  : StartsWith(line, LabelType) && LabelNameOf(line) == name;
        if (hit) {
            jump.kind = LabelJumpKind::Found;
            jump.line = n;
            return jump;
        }
    }
    jump.kind = LabelJumpKind::NotFound;
    jump.shown = toDollar ? std::string(1, StopSkippingType) : name;
    return jump;
}

}  // namespace qs
