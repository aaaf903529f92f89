/*
 * Reads and writes configuration records as text files.
 */
#pragma once
#include <string>
#include <string_view>
#include "config/cnf_state.h"
#include "platform/dosfs.h"
#include "ui/tables.h"
namespace qs {
/* A name not found still sets Loaded, with defaults. */
void ReadCnf(std::string& name, CnfState& state, ConfigRecord& config);
WriteResult WriteCnf(std::string_view name, const ConfigRecord& config);
}
