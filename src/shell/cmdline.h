// The command line: an optional .CNF name and the switches /MONO and /COLOR.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/dosfs.h"

namespace qs {

// Longest name the command line takes: the longest the file layer takes. It
// keeps a runaway argument from being carried round the program.
constexpr std::size_t MaxCommandLineName = MaxNameLength;

struct CommandLine {
    std::string name;      // the first word that is not a switch, leading blanks dropped
    bool mono = false;     // /MONO seen
    bool colour = false;   // /COLOR seen (wins over /MONO and NO_COLOR)
    bool help = false;     // --help
    bool version = false;  // --version
    std::string error;     // a reason to refuse the command line
    bool usage = false;    // the error is a misuse: the usage goes with it
};

// "--help", "-h" and "--version" are options; any other word beginning with
// "--" is refused, up to a lone "--" after which every word is a name or a
// switch.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What --help prints.
std::string UsageText();

// Whether the terminal's colours are to be used: NO_COLOR (set and not
// empty) turns them off, unless /COLOR asks for them.
bool WantTerminalColours(const CommandLine& cl, const char* noColor);

// The monochrome colour set is used on a terminal that shows no colours or
// with /MONO; /COLOR wins over both.
bool MonoModeFor(const CommandLine& cl, bool terminalColours);

}  // namespace qs
