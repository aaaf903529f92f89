#pragma once

namespace qs {
// The whole program: start-up, main loop, exit. Returns the process exit code.
int RunProgram(int argc, char** argv);
}
