// The three-page editor of a .CNF configuration.
#pragma once
#include <string>

#include "config/cnf_state.h"
#include "ui/tables.h"

namespace qs {
void ConfigEditor(std::string& name, CnfState& state);

// A new configuration: every text empty, every choice No, and the two
// three-state message-file choices not set.
ConfigRecord BlankConfigRecord();
}
