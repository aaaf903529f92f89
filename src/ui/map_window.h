// The map of the scripts in a list window, in both editors: one row a node
// of the tree, with the bar on the script being edited.
#pragma once
#include <string>

#include "model/script_map.h"
#include "platform/keycodes.h"

namespace qs {

// The key that shows the map: no other key of either editor uses it.
constexpr KeyCode MapKey = Key::F6;

// What Enter on a row of the map asks for.
struct MapPick {
    enum class Kind { Nothing, OpenScript, GoToLine } kind = Kind::Nothing;
    std::string name;  // the script to open, as the look-up found it (OpenScript, and GoToLine in another script)
    std::string host;  // that script's host path
    int line = 1;      // GoToLine: the line of that script
};

// Shows the map; `currentHost` is the script being edited (empty in the
// configuration editor). A row that names nothing to go to beeps and says why.
MapPick PickFromMap(const ScriptMap& map, const std::string& currentHost);

}  // namespace qs
