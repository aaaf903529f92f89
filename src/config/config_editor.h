// The three-page editor of a .CNF configuration.
#pragma once
#include <string>

#include "config/cnf_file.h"
#include "config/cnf_state.h"
#include "ui/tables.h"

namespace qs {
void ConfigEditor(std::string& name, CnfState& state);

}
