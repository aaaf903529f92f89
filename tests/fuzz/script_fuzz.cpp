// A script read and written back, and every line of it opened as a record:
// the file comes back byte for byte, an untouched line closes to itself, and
// after any change of line type or of input type a save reads back as the
// form showed it.
#include <string>

#include "fuzz_support.h"
#include "model/line_record.h"
#include "model/script_file.h"

namespace {

// How a value looks on the screen: FFh and padding are blanks.
std::string Seen(std::string text) {
    for (char& c : text)
        if (c == '\xFF' || c == '\0') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The record closed, written into a file and read back shows what it showed.
void RequireSavedAsShown(const qs::LineRecord& shown) {
    qs::ScriptBuffer buffer;
    buffer.lines.push_back(qs::CloseLine(shown));
    qs::ScriptBuffer back;
    qs::ParseScriptText(qs::BuildScriptText(buffer), back);
    qsfuzz::Require(!back.lines.empty(), "a saved line reads back");
    const qs::LineRecord again = qs::OpenLine(back.lines[0]);
    qsfuzz::Require(again.form == shown.form, "a saved line reads back as its form");
    if (qs::FormFlags(shown.form) & qs::LineFlag::FreeText)
        qsfuzz::Require(again.freeText == shown.freeText, "a saved line reads back with its free text");
    for (const qs::FormPlace* p : qs::ValuePlaces(shown.form))
        qsfuzz::Require(Seen(qs::ShownValue(again, p->record)) == Seen(qs::ShownValue(shown, p->record)),
                        "every place reads back as the form showed it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        qsfuzz::ResetState();
        return true;
    }();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qs::ScriptBuffer read;
    const qs::ScriptReadResult result = qs::ParseScriptText(bytes, read);
    qsfuzz::Require(!read.lines.empty() && read.lines.size() <= qs::MaxScriptLines, "1 to 99 lines");
    const std::string written = qs::BuildScriptText(read);
    // A file without a line is shown as one empty line, which it lacks.
    if (result.outcome != qs::ScriptReadOutcome::Empty)
        qsfuzz::Require(written == bytes, "an unedited file is written byte for byte");
    qs::ScriptBuffer again;
    qs::ParseScriptText(written, again);
    qsfuzz::Require(again == read, "what was written reads back as it was read");

    for (const qs::ScriptLine& line : read.lines) {
        qsfuzz::Require(qs::CloseLine(qs::OpenLine(line)) == line, "an untouched line closes to itself");
        for (char type : qs::LineTypeChars) {
            qs::LineRecord changed = qs::OpenLine(line);
            qs::ChangeLineType(changed, std::string(1, type));
            RequireSavedAsShown(changed);
        }
        const qs::LineRecord opened = qs::OpenLine(line);
        if (!qs::IsQuestionRecord(opened)) continue;
        const int input = qs::FormOf(opened).first;
        for (char letter : qs::InputTypeLetters) {
            qs::LineRecord changed = opened;
            std::string text(qs::ValueText(changed, input));
            if (text.empty()) text = " ";
            text[0] = letter;
            qs::SetText(changed, input, text);
            qs::FollowInputType(changed);
            RequireSavedAsShown(changed);
        }
    }
    return 0;
}
