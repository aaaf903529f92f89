#include "shell/startup.h"

namespace qs {
int RunProgram(int, char**) { return 0; }
}
