#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/dosfs.h"

namespace qs {

// A directory that start-up goes through after the first frame.
struct LaterDir {
    std::string dosDir;  // as the colour file's name begins ("" for the current directory)
    std::string host;
    bool colours = false;  // a DIVUR.CLR in another case here would be the one to use
    bool sweep = false;    // the temporaries of killed saves are cleared here
};

// What start-up takes from the disk before the screen is set up, and what
// it leaves until the first frame is up.
struct StartFiles {
    bool cnfFound = true;    // the configuration named on the command line exists (true when none is named)
    std::string colourFile;  // the DIVUR.CLR to read; "" for the built-in colours
    std::vector<LaterDir> later;
    std::size_t at = 0;          // the directory being gone through
    DirScan scan;                // of later[at], while it is gone through
    bool colourChanged = false;  // the search after the first frame found another colour file
};

// Looks for the named configuration (as given, then in the program's
// directory; "" for none) and for DIVUR.CLR (current directory, program's
// directory, the binary's directory) by its usual spellings, as written and
// in lower case. Nothing here reads a whole directory for DIVUR.CLR: a BBS
// directory may hold a hundred thousand files, and the user would wait for
// it before seeing anything.
StartFiles FindStartFiles(const std::string& cnfName, const std::string& programDir, const std::string& binaryDir);

// After the first frame: a DIVUR.CLR in another case in the directories
// before the one whose colour file was found (colourFile and colourChanged
// are set when one is), and the temporaries of killed saves in the current
// and the program's directory. Each directory is read once for both. One
// step goes through at most `names` names; false once all is done.
bool StartFilesStep(StartFiles& files, std::size_t names);

// The whole program: start-up, main loop, exit. Returns the process exit code.
int RunProgram(int argc, char** argv);

}  // namespace qs
