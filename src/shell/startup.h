#pragma once
#include <string>

namespace qs {

// What start-up takes from the disk before the screen is set up.
struct StartFiles {
    bool cnfFound = true;      // the configuration named on the command line exists (true when none is named)
    std::string colourFile;    // the DIVUR.CLR to read; "" for the built-in colours
};

// Looks for the named configuration (as given, then in the program's
// directory; "" for none) and for DIVUR.CLR (current directory, program's
// directory, the binary's directory), and clears away the temporaries that
// killed saves left in the current and the program's directory. All of it
// is one look-up batch: a BBS directory may hold tens of thousands of files,
// and each directory is read at most once, however many names are looked for
// in it.
StartFiles FindStartFiles(const std::string& cnfName, const std::string& programDir, const std::string& binaryDir);

// The whole program: start-up, main loop, exit. Returns the process exit code.
int RunProgram(int argc, char** argv);

}  // namespace qs
