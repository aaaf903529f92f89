#include "shell/startup.h"

int main(int argc, char** argv) { return qs::RunProgram(argc, argv); }
