#include <unistd.h>
#include <ext/stdio_filebuf.h>

#include <ostream>
#include <string_view>

#include "shell/inspect.h"
#include "shell/map_command.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // The two modes that need no terminal are told apart before anything
    // touches one, so they run from scripts, CI jobs and git.
    if (argc >= 2) {
        const std::string_view mode = argv[1];
        if (mode == "--check" || mode == "--dump" || mode == "--map" || mode == "--map=dot") {
            // Streams of their own on the two descriptors, buffered, for
            // these modes only: <iostream> would set up the standard streams
            // and their locale in every start of the editor too, which
            // writes through none of them.
            __gnu_cxx::stdio_filebuf<char> outBuffer(STDOUT_FILENO, std::ios::out);
            __gnu_cxx::stdio_filebuf<char> errBuffer(STDERR_FILENO, std::ios::out);
            std::ostream out(&outBuffer);
            std::ostream err(&errBuffer);
            if (argc != 3) {
                err << qs::InspectUsage;
                return qs::InspectCannotRead;
            }
            if (mode == "--check") return qs::CheckConfiguration(argv[2], out);
            if (mode == "--map") return qs::PrintScriptMap(argv[2], qs::MapFormat::Tree, out, err);
            if (mode == "--map=dot") return qs::PrintScriptMap(argv[2], qs::MapFormat::Dot, out, err);
            return qs::DumpFile(argv[2], out, err);
        }
    }
    return qs::RunProgram(argc, argv);
}
