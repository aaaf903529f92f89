// A .CNF read and written back: whatever the file held, the record read from
// the written file equals the record that was written.
#include <string>
#include <vector>

#include "model/cnf_file.h"
#include "fuzz_support.h"

namespace {

// The reading rules of every text file: CR ends a line, an LF right after it
// is skipped, byte 1Ah ends the file.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool any = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1A') break;
        any = true;
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
            any = false;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (any) lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] { qsfuzz::ResetState(); return true; }();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qs::ConfigRecord read = qs::BlankConfigRecord();
    if (!qs::ParseCnfLines(Lines(bytes), read)) return 0;
    const std::string first = qs::BuildCnfText(read);
    qs::ConfigRecord written = qs::BlankConfigRecord();
    qsfuzz::Require(qs::ParseCnfLines(Lines(first), written), "a written file carries the tag");
    const std::string second = qs::BuildCnfText(written);
    qs::ConfigRecord again = qs::BlankConfigRecord();
    qsfuzz::Require(qs::ParseCnfLines(Lines(second), again), "a rewritten file carries the tag");
    qsfuzz::Require(again == written, "the record read back equals the record written");
    qsfuzz::Require(qs::BuildCnfText(again) == second, "writing is stable");
    return 0;
}
