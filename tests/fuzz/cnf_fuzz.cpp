// A .CNF read and written back: whatever the file held, the record read from
// the written file equals the record that was written.
#include <string>

#include "fuzz_support.h"
#include "model/cnf_file.h"
#include "model/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        qsfuzz::ResetState();
        return true;
    }();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qs::ConfigRecord read = qs::BlankConfigRecord();
    if (!qs::ParseCnfLines(qs::SplitTextLines(bytes), read)) return 0;
    const std::string first = qs::BuildCnfText(read);
    qs::ConfigRecord written = qs::BlankConfigRecord();
    qsfuzz::Require(qs::ParseCnfLines(qs::SplitTextLines(first), written), "a written file carries the tag");
    const std::string second = qs::BuildCnfText(written);
    qs::ConfigRecord again = qs::BlankConfigRecord();
    qsfuzz::Require(qs::ParseCnfLines(qs::SplitTextLines(second), again), "a rewritten file carries the tag");
    qsfuzz::Require(again == written, "the record read back equals the record written");
    qsfuzz::Require(qs::BuildCnfText(again) == second, "writing is stable");
    return 0;
}
