#include <iostream>
#include <string_view>

#include "shell/inspect.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // The two modes that need no terminal are told apart before anything
    // touches one, so they run from scripts, CI jobs and git.
    if (argc >= 2) {
        const std::string_view mode = argv[1];
        if (mode == "--check" || mode == "--dump") {
            if (argc != 3) {
                std::cerr << qs::InspectUsage;
                return qs::InspectCannotRead;
            }
            // Nothing here writes through stdio: the streams may buffer on
            // their own, which a dump of a large file, line by line, needs.
            std::ios::sync_with_stdio(false);
            if (mode == "--check") return qs::CheckConfiguration(argv[2], std::cout);
            return qs::DumpFile(argv[2], std::cout, std::cerr);
        }
    }
    return qs::RunProgram(argc, argv);
}
