#pragma once
#include <cstdint>

namespace qs {
// Where the current .CNF file stands; drives the main menu.
enum class CnfState : int16_t { None = 0, CommandLine = 1, Loaded = -1 };
}  // namespace qs
