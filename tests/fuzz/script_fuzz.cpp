// A script read, split into its forms and joined back: the file's lines come
// back as they were read, and a joined line splits and joins to itself.
#include <array>
#include <string>

#include "fuzz_support.h"
#include "model/script_file.h"

namespace {

qs::ScriptLine RoundTrip(const qs::ScriptLine& line) {
    std::array<uint8_t, qs::LineFormSize> lineForm{};
    std::array<uint8_t, qs::QuestionFormSize> questionForm{};
    const int form = qs::FormIndexOfLine(line);
    qs::SplitLineValues(line, form, lineForm, questionForm);
    return qs::JoinLineValues(line.first.substr(0, 1), qs::FreeTextOf(line), form, lineForm, questionForm);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] { qsfuzz::ResetState(); return true; }();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qs::ScriptBuffer read;
    qs::ParseScriptText(bytes, read);
    qsfuzz::Require(!read.lines.empty() && read.lines.size() <= qs::MaxScriptLines, "1 to 99 lines");
    const std::string written = qs::BuildScriptText(read);
    qs::ScriptBuffer again;
    qs::ParseScriptText(written, again);
    qsfuzz::Require(again.lines == read.lines, "unedited lines come back as they were read");
    qsfuzz::Require(again.rest == read.rest, "the lines past 99 come back byte for byte");
    qsfuzz::Require(again.tail == read.tail, "what follows a Ctrl-Z comes back byte for byte");
    if (bytes == written) qsfuzz::Require(qs::BuildScriptText(again) == bytes, "a clean file is written byte for byte");

    for (const qs::ScriptLine& line : read.lines) {
        const qs::ScriptLine joined = RoundTrip(line);
        const qs::ScriptLine twice = RoundTrip(joined);
        if (qs::FormIndexOfLine(joined) == qs::FormIndexOfLine(line))
            qsfuzz::Require(twice == joined, "a joined line splits into the same values");
        else
            qsfuzz::Require(RoundTrip(twice) == twice, "joining settles after a change of form");
    }
    return 0;
}
