/*
 * Turns the script map into list rows, lets the user pick one and translates the pick into a
 * script to open or a line to go to. The list rows are built in the order of the map rows, so the
 * index ListWindow returns finds the node again. A row that leads nowhere beeps and the list opens
 * again with the bar where it was.
 */
#include "ui/map_window.h"

#include <vector>

#include "ui/keys.h"
#include "ui/listwin.h"
#include "ui/screen.h"

namespace qs {

MapPick PickFromMap(const ScriptMap& map, const std::string& currentHost) {
    const std::vector<MapRow> mapRows = MapRows(map);
    std::vector<ListRow> rows;
    int start = 0;
    for (size_t i = 0; i < mapRows.size(); ++i) {
        const MapNode& n = *mapRows[i].node;
        ListRow row{mapRows[i].text, -1};
        if (n.mark == MapMark::Missing || n.mark == MapMark::Unreadable || n.mark == MapMark::NotAName)
            row.attr = Color(ColorRole::Label);
        // Without a match the bar starts on the first row. When several unmarked nodes have the
        // current host, the last one wins.
        if (n.kind == MapKind::Script && !currentHost.empty() && n.host == currentHost && n.mark == MapMark::None)
            start = static_cast<int>(i);
        rows.push_back(std::move(row));
    }
    for (;;) {
        const ListChoice c = ListWindow("Scripts the configuration reaches", rows, start, true,
                                        "Enter=Open the script / go to the line  Esc=Back");
        // No index means the list was left without a choice; the default MapPick has kind Nothing.
        if (c.index < 0) return {};
        start = c.index;
        const MapRow& row = mapRows[static_cast<size_t>(c.index)];
        const MapNode& n = *row.node;
        MapPick pick;
        if (n.kind == MapKind::Script) {
            if (n.host.empty()) {
                Beep();
                ShowNotice(FitName("\"", n.name, "\" is no script that can be opened.", NoticeWidth));
                continue;
            }
            pick.kind = MapPick::Kind::OpenScript;
            pick.name = n.found;
            pick.host = n.host;
            return pick;
        }
        // Other nodes are places inside a script, so they need an owning script with a known host
        // path. The name and host come from that script, the line from the node itself.
        if (n.kind == MapKind::Config || !row.script || row.script->host.empty()) {
            Beep();
            continue;
        }
        pick.kind = MapPick::Kind::GoToLine;
        pick.name = row.script->found;
        pick.host = row.script->host;
        pick.line = n.line;
        return pick;
    }
}

}  // namespace qs
