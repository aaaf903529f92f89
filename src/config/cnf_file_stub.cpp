/*
 * Touches no disk: reading just marks the state Loaded, writing reports failure.
 */
#include "config/cnf_file.h"
namespace qs {
void ReadCnf(std::string&, CnfState& state, ConfigRecord&) { state = CnfState::Loaded; }
WriteResult WriteCnf(std::string_view, const ConfigRecord&) { return {false, "not yet"}; }
}
