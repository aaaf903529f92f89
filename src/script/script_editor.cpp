#include "script/script_editor.h"

namespace qs {
namespace { ScriptLevels g_levels; }
ScriptLevels& Levels() { return g_levels; }
void ResetScriptLevels() { g_levels = ScriptLevels{}; }
void ScriptEditor(std::string&, const ScriptSettings&) {}
}  // namespace qs
