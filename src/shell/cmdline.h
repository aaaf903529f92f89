// The command line: an optional .CNF name and the switches /MONO and /COLOR.
#pragma once
#include <string>
#include <vector>

namespace qs {

struct CommandLine {
    std::string name;        // the first word that is not a switch, as typed
    bool mono = false;       // /MONO seen
    bool colour = false;     // /COLOR seen (wins over /MONO)
    bool help = false;       // --help
    bool version = false;    // --version
    std::string error;       // a reason to refuse the command line
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);



}  // namespace qs
