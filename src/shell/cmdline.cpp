#include "shell/cmdline.h"

#include "platform/dosfs.h"
#include "ui/text.h"

namespace qs {

namespace {

bool EndsWithSwitch(const std::string& upper, const char* sw, size_t& cut) {
    std::string s(sw);
    if (upper.size() < s.size() || upper.compare(upper.size() - s.size(), s.size(), s) != 0)
        return false;
    cut = upper.size() - s.size();
    return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool haveName = false;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
            continue;
        }
        if (arg == "--version") {
            cl.version = true;
            continue;
        }
        std::string word = arg;
        // Switches glued to the end of a name ("TEST/MONO", "TEST/COLOR/MONO")
        // are peeled off from the right. A "/" in what is left makes the word
        // a host path, so a directory called mono is never taken for a switch.
        std::string base = word;
        bool mono = false, colour = false;
        for (;;) {
            std::string upper = UpperAscii(base);
            size_t cut = 0;
            if (EndsWithSwitch(upper, "/MONO", cut))
                mono = true;
            else if (EndsWithSwitch(upper, "/COLOR", cut))
                colour = true;
            else
                break;
            base.resize(cut);
        }
        if (base.find('/') == std::string::npos) {
            cl.mono = cl.mono || mono;
            cl.colour = cl.colour || colour;
            word = base;
        }
        if (word.empty()) continue;
        if (!haveName) {
            cl.name = word;
            haveName = true;
        }
    }
    if (cl.name.size() > MaxNameLength)
        cl.error = "the file name is longer than 78 characters";
    return cl;
}

}  // namespace qs
