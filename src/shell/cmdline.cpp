/*
 * Turns the program's arguments into a CommandLine and settles from it which colours to use.
 * Parsing goes through the words once, sorting each into option, switch or name, and checks the
 * name at the end. Problems are not printed here but left in the error field for the caller. The
 * two colour functions only combine flags: /COLOR is tested first in both, which is what lets it
 * win.
 */
#include "shell/cmdline.h"

#include <algorithm>

#include "model/paths.h"
#include "model/text.h"
#include "platform/cp437.h"

namespace qs {

namespace {

// The first argument must already be in upper case, as the comparison is exact. On a match, cut is
// the length left without the switch: "TEST/MONO" has 9 characters and the switch 5, so cut is 4.
// Without a match cut is untouched.
bool EndsWithSwitch(const std::string& upper, const char* sw, size_t& cut) {
    std::string s(sw);
    // The length is tested first because the unsigned subtraction would wrap for a word shorter
    // than the switch.
    if (upper.size() < s.size() || upper.compare(upper.size() - s.size(), s.size(), s) != 0) return false;
    cut = upper.size() - s.size();
    return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool haveName = false;
    bool options = true;
    for (const std::string& arg : args) {
        if (options) {
            if (arg == "--") {
                // From here on even "--help" or a second "--" is handled as a name or switch.
                options = false;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                // Parsing goes on after --help, so an unknown option later in the line still sets
                // the error.
                cl.help = true;
                continue;
            }
            if (arg == "--version") {
                cl.version = true;
                continue;
            }
            // A mistyped option is far likelier than a file called "--verbose.CNF".
            if (arg.starts_with("--")) {
                cl.error = "unknown option " + arg;
                cl.usage = true;
                // Leaves at once: later words are not looked at and the name is not checked, so
                // this error stands.
                return cl;
            }
        }
        // A quoted name may carry the blanks typed before it.
        std::string word = arg.substr(std::min(arg.size(), arg.find_first_not_of(" \t")));
        // Switches glued to the end of a name ("TEST/MONO", "TEST/COLOR/MONO")
        // are peeled off from the right. A "/" in what is left makes the word
        // a host path, so a directory called mono is never taken for a switch.
        std::string base = word;
        // Held per word until it is known whether the word is a path, and dropped if it is.
        bool mono = false, colour = false;
        for (;;) {
            // Each round looks at the shortened word: "TEST/COLOR/MONO" is cut to 10 characters,
            // then to 4, leaving "TEST" with both flags set.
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
        // "/srv/mono" peels to "/srv", which still holds a "/", so the whole word is kept as the
        // name and no switch is set. A lone "/mono" peels to nothing and counts as a switch.
        if (base.find('/') == std::string::npos) {
            cl.mono = cl.mono || mono;
            cl.colour = cl.colour || colour;
            word = base;
        }
        // Nothing is left of a word made of blanks or switches alone, and it must not take the
        // place of the name.
        if (word.empty()) continue;
        // Only the first name is kept; switches on later words have already been counted above.
        if (!haveName) {
            cl.name = word;
            haveName = true;
        }
    }
    // These refusals leave usage false, since the name is at fault and not the form of the
    // command.
    if (cl.name.size() > MaxCommandLineName)
        cl.error = "the file name is longer than " + std::to_string(MaxCommandLineName) + " characters";
    else if (const std::string why = ForbiddenInDosName(cl.name); !why.empty())
        cl.error = "the name " + HostTextForMessage(cl.name) + " cannot be used: " + why;
    return cl;
}

// The text also describes --check and --dump, which ParseCommandLine would refuse as unknown
// options, so they have to be handled before it is called.
std::string UsageText() {
    return "Usage: qsedit [NAME[.CNF]] [/MONO] [/COLOR]\n"
           "       qsedit --check NAME[.CNF] | SCRIPT\n"
           "       qsedit --dump FILE\n"
           "       qsedit --help | --version\n"
           "Edit a Querioscan configuration file and the scripts it names.\n"
           "\n"
           "  NAME       the .CNF file to open at once; its extension becomes CNF.\n"
           "             A name with a directory part (sub/NAME, ./NAME, /srv/NAME) is\n"
           "             that file; a bare name is looked for in the current\n"
           "             directory, then in the program's directory\n"
           "  /MONO      use the monochrome colour set\n"
           "  /COLOR     use the colour set and the terminal's colours (wins over\n"
           "             /MONO and NO_COLOR)\n"
           "  --check    check NAME.CNF, or the script SCRIPT, and every script it\n"
           "             reaches, one line per problem: FILE:LINE: error|warning: TEXT\n"
           "             (exit status 0 when clean, 1 on errors, 2 when the file\n"
           "             named cannot be read)\n"
           "  --dump     print a .CNF or script file as text, one value to a line\n"
           "             (for reading, and for git diff as a textconv driver)\n"
           "  --help     show this text (also -h)\n"
           "  --version  show the version\n"
           "  --         the words after it are names and switches, even those\n"
           "             beginning with --\n"
           "\n"
           "Environment:\n"
           "  BOX            a value beginning with N: no frames, status line, clock\n"
           "                 or lock-key indicators\n"
           "  QSEDIT_DRIVES  DOS drives as host directories, C=/srv/bbs;D=/mnt/cd\n"
           "                 (default: one drive C: whose root is /)\n"
           "  QSEDIT_HOME    the program's directory (default: the current directory)\n"
           "  QSEDIT_BACKUP  how a save keeps the previous version: none, simple\n"
           "                 (NAME~, the default) or numbered (NAME.~1~, NAME.~2~, ...)\n"
           "  ESCDELAY       how long a lone Esc waits for the rest of a key, in ms\n"
           "                 (default 25)\n"
           "  NO_COLOR       set and not empty: the monochrome look (/COLOR overrides)\n"
           "  TERM           the terminal type; it must be able to place the cursor\n"
           "\n"
           "New files named without a directory are created in the program's\n"
           "directory: QSEDIT_HOME when it is set, else the current directory.\n"
           "DIVUR.CLR, the colour file, is looked for in the current directory, the\n"
           "program's directory and the directory of the qsedit binary.\n";
}

// A null noColor means the variable is not set, and is tested before its first character is read.
// The value itself does not matter: "0" turns colours off just as "1" does.
bool WantTerminalColours(const CommandLine& cl, const char* noColor) { return cl.colour || !(noColor && *noColor); }

bool MonoModeFor(const CommandLine& cl, bool terminalColours) {
    if (cl.colour) return false;
    // Reached only without /COLOR, so either /MONO or a terminal without colours is enough.
    return cl.mono || !terminalColours;
}

}  // namespace qs
