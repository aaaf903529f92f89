/*
 * Follows the scripts that a configuration or a single script names and builds a tree of nodes:
 * scripts, their labels, the "$" lines that skips reach and the jumps that fail. A script is
 * looked up and marked first, then its lines become child nodes, then its script children are
 * entered in turn. Nodes sit in one vector with the top at index 0 and refer to each other by
 * index. The finished tree is printed as indented text, window rows or a Graphviz graph without
 * reading a file again.
 */
#include "model/script_map.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "model/cnf_file.h"
#include "model/field_rules.h"
#include "model/labels.h"
#include "model/line_fields.h"
#include "model/line_record.h"
#include "model/paths.h"
#include "model/text.h"
#include "platform/cp437.h"

namespace qs {
namespace {

std::string Plain(std::string_view text) { return WithBlanksForSpaceMarks(text); }

// Serves for one map, which the entry points move out at the end. Their brace initialisers follow
// the order of these members, so moving or inserting a member changes what they set.
struct Builder {
    const MapSources& sources;
    std::string scriptPath;
    bool fromStart = false;
    ScriptMap map;
    // Every file read once, by its host path.
    std::unordered_map<std::string, ScriptBuffer> read;
    std::unordered_map<std::string, ScriptReadOutcome> outcome;
    std::set<std::string> followed;  // scripts whose lines are in the map already
    std::vector<std::string> above;  // the scripts open above the one being mapped
    std::set<std::string> aboveSet;  // the same, to be looked up

    // Lines that openLines supplies win, and the file is then not read at all. A pointer into
    // `read` stays good while other scripts are added, since an unordered_map does not move its
    // elements, but it ends when Follow erases the entry.
    const std::vector<ScriptLine>* LinesOf(const std::string& host) {
        if (sources.openLines)
            if (const std::vector<ScriptLine>* open = sources.openLines(host)) return open;
        auto it = read.find(host);
        if (it == read.end()) {
            ScriptBuffer buffer;
            const ScriptReadResult r = ReadFoundScript(host, buffer);
            outcome[host] = r.outcome;
            it = read.emplace(host, std::move(buffer)).first;
        }
        // The buffer of a file that could not be read holds one empty line, so only the outcome
        // tells it from an empty script.
        if (outcome[host] == ScriptReadOutcome::Unreadable) return nullptr;
        return &it->second.lines;
    }

    // The push_back may move every node, so no reference into map.nodes survives this call;
    // callers keep the returned index instead. A parent of -1 makes a top node.
    int Add(MapNode node, int parent) {
        node.parent = parent;
        const int at = static_cast<int>(map.nodes.size());
        map.nodes.push_back(std::move(node));
        if (parent >= 0) map.nodes[static_cast<size_t>(parent)].children.push_back(at);
        return at;
    }

    // A script named by a field, looked up as F2 looks it up: the lines to
    // follow, or null with the node marked for why not.
    const std::vector<ScriptLine>* Classify(MapNode& node) {
        if (!IsValidPath(node.name)) {
            node.mark = MapMark::NotAName;
            return nullptr;
        }
        // The lookup works on a copy because it may replace the name by the path found; node.name
        // keeps the text of the field.
        std::string name = node.name;
        std::string host;
        if (!FindFile(name, IfNotFound::UnderProgramDir, sources.programDir, scriptPath, &host) || host.empty()) {
            node.mark = MapMark::Missing;
            return nullptr;
        }
        node.host = host;
        node.found = name;
        // This test must come before the next one, because a script above is in `followed` too. If
        // A runs B and B runs A, the second A is a loop; if A runs B twice, the second B is only
        // shown again.
        if (aboveSet.count(host)) {
            node.mark = MapMark::Loop;
            return nullptr;
        }
        // The host is entered before its file is read, so a script that cannot be read is tried
        // once and a later mention of it is marked as a repeat.
        if (!followed.insert(host).second) {
            node.mark = MapMark::Again;
            return nullptr;
        }
        const std::vector<ScriptLine>* lines = LinesOf(host);
        if (!lines) node.mark = MapMark::Unreadable;
        return lines;
    }

    // The children of a script followed, in line order: the scripts its
    // lines name (still to be looked up), its labels with the lines that
    // jump to them, the "$" lines its skips reach and the jumps that lead
    // nowhere.
    void AddLines(int parent, const std::vector<ScriptLine>& lines) {
        // Keyed by line number, so labels that share a name stay apart and all jumps to one line
        // meet in one node. Labels are entered before any jump is looked at, so those nobody
        // reaches appear as well.
        std::map<int, MapNode> targets;
        for (size_t i = 0; i < lines.size(); ++i) {
            const ScriptLine& l = lines[i];
            if (!l.first.empty() && l.first[0] == ':') {
                MapNode label;
                label.kind = MapKind::Label;
                label.name = LabelNameOf(l);
                label.line = static_cast<int>(i) + 1;
                targets.emplace(label.line, std::move(label));
            }
        }
        std::vector<MapNode> uses;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            for (const FieldUse& use : ScriptFieldUses(lines[i])) {
                MapNode n;
                n.name = use.value;
                n.line = number;
                n.field = use.field;
                // ScriptFieldUses leaves out empty values, so there is a first character. A
                // bracket opens a jump; anything else is taken as a script name.
                if (use.value[0] != '[') {
                    n.kind = MapKind::Script;
                    uses.push_back(std::move(n));
                    continue;
                }
                const LabelJump jump = FindLabelTarget(lines, number, use.value, fromStart);
                if (jump.kind == LabelJumpKind::Found) {
                    // A label already has its node here, while a "$" line gets one at its first
                    // jump and has its kind filled in below.
                    MapNode& target = targets[jump.line];
                    if (lines[static_cast<size_t>(jump.line - 1)].first[0] == '$') {
                        target.kind = MapKind::Skip;
                        target.name = "$";
                        target.line = jump.line;
                    }
                    target.from.push_back(number);
                } else if (jump.kind == LabelJumpKind::NotFound || jump.kind == LabelJumpKind::NotALabel) {
                    // Any other outcome of the search adds nothing to the map.
                    n.kind = MapKind::Jump;
                    n.mark = jump.kind == LabelJumpKind::NotFound ? MapMark::Missing : MapMark::NotAName;
                    uses.push_back(std::move(n));
                }
            }
        }
        for (auto& [line, target] : targets) {
            if (target.kind == MapKind::Label && target.from.empty()) target.mark = MapMark::Unused;
            // A line with two fields that jump to the same place was entered twice: 7, 7, 12
            // becomes 7, 12.
            std::sort(target.from.begin(), target.from.end());
            target.from.erase(std::unique(target.from.begin(), target.from.end()), target.from.end());
            uses.push_back(std::move(target));
        }
        // Labels and skips were appended after all the other nodes and take their places here; the
        // sort is stable so that the fields of one line keep their order.
        std::stable_sort(uses.begin(), uses.end(), [](const MapNode& a, const MapNode& b) { return a.line < b.line; });
        // The order of these calls is the order of the children, and so both the printed order and
        // the order in which Follow enters them.
        for (MapNode& n : uses) Add(std::move(n), parent);
    }

    // Follows the script at `top` and all it reaches, depth first (so that
    // a script is followed where it is first named, and a loop is told by
    // the scripts above), with a stack of its own rather than a call per
    // level.
    void Follow(int top) {
        struct Frame {
            int node;
            size_t next;
        };
        std::vector<Frame> stack;
        auto enter = [&](int at) {
            // Classify adds no nodes, so it can be handed a reference. AddLines does add some,
            // which is why the node is fetched by index again after it.
            const std::vector<ScriptLine>* lines = Classify(map.nodes[static_cast<size_t>(at)]);
            if (!lines) return;
            // The callback gets the lines while they are still held. Those read from disk are
            // released below, so it must copy what it wants to keep.
            if (sources.followed) {
                const MapNode& n = map.nodes[static_cast<size_t>(at)];
                sources.followed(n.host, n.found, *lines);
            }
            // `above`, `aboveSet` and `stack` grow and shrink together: a script counts as above
            // until all its children are done.
            above.push_back(map.nodes[static_cast<size_t>(at)].host);
            aboveSet.insert(above.back());
            AddLines(at, *lines);
            // A script is followed once: its lines are in the map now, and
            // a chain of thousands need not all be held at once.
            read.erase(map.nodes[static_cast<size_t>(at)].host);
            stack.push_back({at, 0});
        };
        enter(top);
        while (!stack.empty()) {
            Frame& f = stack.back();
            const std::vector<int>& children = map.nodes[static_cast<size_t>(f.node)].children;
            if (f.next == children.size()) {
                stack.pop_back();
                aboveSet.erase(above.back());
                above.pop_back();
                continue;
            }
            // The index is copied and `next` advanced before enter, which can grow both the stack
            // and the nodes and leave `f` and `children` dangling.
            const int child = children[f.next++];
            if (map.nodes[static_cast<size_t>(child)].kind == MapKind::Script) enter(child);
        }
    }
};

// A yes/no field reads as -1 for yes; the call is made for the view it fills, not for its result.
bool IsYes(const ConfigRecord& config, int field) {
    FieldView view;
    GetConfigField(field, view, config);
    return view.value == -1;
}

std::string MarkText(MapMark mark, MapKind kind) {
    switch (mark) {
        case MapMark::None: return "";
        case MapMark::Missing: return kind == MapKind::Jump ? " [label missing]" : " [missing]";
        case MapMark::Loop: return " [loop]";
        case MapMark::Again: return " [shown above]";
        case MapMark::Unused: return " [unused]";
        case MapMark::Unreadable: return " [cannot be read]";
        case MapMark::NotAName: return kind == MapKind::Jump ? " [not a label]" : " [not a file name]";
    }
    return "";
}

std::string LineList(const std::vector<int>& lines) {
    std::string s;
    for (int n : lines) s += (s.empty() ? "" : ", ") + std::to_string(n);
    return s;
}

std::string Where(int line, const std::string& field) {
    if (line <= 0) return field.empty() ? "" : "  (" + field + ")";
    return "  (line " + std::to_string(line) + (field.empty() ? "" : ", " + field) + ")";
}

std::string Lines(const std::vector<int>& lines) { return (lines.size() == 1 ? "line " : "lines ") + LineList(lines); }

// What a node says, in CP437 as the file had it.
std::string NodeText(const MapNode& n) {
    std::string s;
    switch (n.kind) {
        case MapKind::Config: s = n.name; break;
        case MapKind::Script:
        case MapKind::Jump: s = Plain(n.name) + Where(n.line, n.field); break;
        case MapKind::Label:
            s = ":" + Plain(n.name) + " line " + std::to_string(n.line);
            if (!n.from.empty()) s += "  (jumped to from " + Lines(n.from) + ")";
            break;
        case MapKind::Skip: s = "$ line " + std::to_string(n.line) + "  (skipped to from " + Lines(n.from) + ")"; break;
    }
    return s + MarkText(n.mark, n.kind);
}

// Every byte as its glyph: names come from files and must not reach a
// terminal as control codes.
void AppendGlyphs(std::string& out, std::string_view bytes) {
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b >= 0x20 && b < 0x7F)
            out.push_back(c);  // a printable ASCII byte is its own glyph
        else
            AppendUtf8(out, Cp437ToUnicode(b));
    }
}

std::string Glyphs(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendGlyphs(out, bytes);
    return out;
}

// Beyond this depth the guides stop growing: a chain thousands of scripts
// deep still prints in linear space, each row saying how deep it stands.
constexpr size_t MaxGuideDepth = 16;

// Writes UTF-8 text to `out`, or separate rows when `rows` is set. Rows keep the CP437 bytes of
// NodeText, so utf8 must be false for them or one row would mix two encodings.
struct TextWalk {
    const ScriptMap& map;
    bool utf8 = true;
    std::vector<MapRow>* rows = nullptr;
    std::string out = {};
    std::vector<bool> more = {};  // at each depth: more siblings follow

    void Row(const MapNode& n, const MapNode* script) {
        std::string local;
        // Text goes straight to the output; a window's row gets its own.
        std::string& guide = rows ? local : out;
        const size_t depth = more.size();
        // At depth 20 this is 16: the loop below writes 15 columns, the connector takes the
        // sixteenth, and "(level 20) " follows. The connector still comes from the node's real
        // depth.
        const size_t shownDepth = std::min(depth, MaxGuideDepth);
        for (size_t d = 0; d + 1 < shownDepth; ++d) guide += more[d] ? (utf8 ? "\u2502   " : "\xB3   ") : "    ";
        if (depth > 0)
            guide += more[depth - 1] ? (utf8 ? "\u251C\u2500\u2500 " : "\xC3\xC4\xC4 ")
                                     : (utf8 ? "\u2514\u2500\u2500 " : "\xC0\xC4\xC4 ");
        if (depth > MaxGuideDepth) guide += "(level " + std::to_string(depth) + ") ";
        const std::string text = NodeText(n);
        if (rows) {
            rows->push_back({guide + text, &n, script});
        } else {
            // The guide is UTF-8 already and the line break must stay one, so only the node's text
            // goes through the conversion.
            AppendGlyphs(out, text);
            out += '\n';
        }
    }
    const MapNode& At(int i) const { return map.nodes[static_cast<size_t>(i)]; }
    // The script whose lines a node stands on (a script's own row: itself).
    const MapNode* ScriptOf(const MapNode& n) const {
        if (n.kind == MapKind::Script || n.kind == MapKind::Config || n.parent < 0) return &n;
        return &At(n.parent);
    }
    void Walk() {
        struct Frame {
            int node;
            size_t next;
        };
        Row(map.Top(), &map.Top());
        std::vector<Frame> stack{{0, 0}};
        while (!stack.empty()) {
            Frame& f = stack.back();
            const std::vector<int>& children = At(f.node).children;
            if (f.next == children.size()) {
                stack.pop_back();
                // The top has no entry in `more`, so the list is empty when its frame is popped.
                if (!more.empty()) more.pop_back();
                continue;
            }
            const int child = children[f.next++];
            // `next` is already past this child, so of three children the first two get true and
            // the last false. `f` must not be used after the push below.
            more.push_back(f.next < children.size());
            Row(At(child), ScriptOf(At(child)));
            stack.push_back({child, 0});
        }
    }
};

std::string DotQuoted(std::string_view text) {
    std::string s = "\"";
    // Glyphs come first, so a control code cannot break the quoted string. The bytes of a
    // multi-byte glyph are all 80h or above and never match a quote or backslash.
    for (char c : Glyphs(text)) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

// Turns the tree into a graph: all mentions of one script file share a graph node, while each
// label, skip or failed jump gets its own. One counter numbers both kinds, so ids never clash.
struct DotWalk {
    const ScriptMap& map;
    std::string out = {};
    int next = 0;
    std::map<std::string, std::string> ids = {};  // a script's host path, or its name when not found

    // Besides returning the id, the first call for a script writes its node line to `out`; later
    // calls write nothing.
    std::string ScriptId(const MapNode& n) {
        const std::string key = n.host.empty() ? "?" + n.name : n.host;
        auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        std::string id = "n" + std::to_string(next++);
        ids.emplace(key, id);
        std::string attrs = "label=" + DotQuoted(n.kind == MapKind::Config ? n.name : Plain(n.name));
        if (n.kind == MapKind::Config) attrs += ", shape=box, style=bold";
        if (n.mark == MapMark::Missing || n.mark == MapMark::Unreadable || n.mark == MapMark::NotAName)
            attrs += ", style=dashed, color=red, fontcolor=red";
        out += "  " + id + " [" + attrs + "];\n";
        return id;
    }
    // Each node after its parent: every edge is drawn from a parent named already.
    void Walk() {
        ScriptId(map.Top());
        for (const MapNode& c : map.nodes) {
            if (c.parent < 0) continue;
            const MapNode& parent = map.nodes[static_cast<size_t>(c.parent)];
            // Only the configuration and followed scripts get children, so a parent can always be
            // named this way.
            const std::string from = ScriptId(parent);
            if (c.kind == MapKind::Script) {
                std::string label = c.line > 0 ? "line " + std::to_string(c.line) + ": " : "";
                label += c.field;
                if (c.mark == MapMark::Loop) label += " (loop)";
                // ScriptId may append to `out` itself. The right side is worked out first, so that
                // node line lands before this edge and not inside it.
                out += "  " + from + " -> " + ScriptId(c) + " [label=" + DotQuoted(label);
                // With constraint=false Graphviz leaves the edge out of the ranking, so a loop
                // does not disturb the left-to-right order.
                if (c.mark == MapMark::Loop) out += ", color=blue, constraint=false";
                out += "];\n";
                continue;
            }
            const std::string id = "n" + std::to_string(next++);
            std::string attrs = "shape=note, label=" + DotQuoted(NodeText(c));
            if (c.mark == MapMark::Unused) attrs += ", color=gray, fontcolor=gray";
            if (c.kind == MapKind::Jump) attrs += ", color=red, fontcolor=red";
            out.append("  ").append(id).append(" [").append(attrs).append("];\n");
            out.append("  ").append(from).append(" -> ").append(id).append(" [style=dotted, arrowhead=none];\n");
        }
    }
};

}  // namespace

std::vector<FieldUse> ScriptFieldUses(const ScriptLine& line) {
    std::vector<FieldUse> uses;
    const LineRecord record = OpenLine(line);
    // The labels as the screen reads them, worked out once for every form.
    const FormReading& reading = ReadingOf(record.form);
    const auto places = ValuePlaces(record.form);
    for (size_t i = 0; i < places.size(); ++i) {
        const FormPlace& p = *places[i];
        if (!IsScriptField(p.view.flags)) continue;
        std::string value = ShownValueTrimmed(record, p.record);
        if (value.empty()) continue;
        // The names run parallel to the places; a place beyond their end falls back to its
        // shortened label.
        uses.push_back({p.record, i < reading.names.size() ? reading.names[i] : ShortLabel(p.label), std::move(value)});
    }
    return uses;
}

ScriptMap MapConfiguration(const ConfigRecord& config, const std::string& configName, const MapSources& sources) {
    Builder b{sources, ScriptPathOf(config), IsYes(config, ConfigField::SearchFromStart), {}, {}, {}, {}, {}, {}};
    // With no usable script path the third place looked in is the program directory again.
    if (!UsableScriptPath(b.scriptPath)) b.scriptPath = sources.programDir;
    MapNode top;
    top.kind = MapKind::Config;
    top.name = configName;
    b.Add(std::move(top), -1);
    FieldView view;
    std::string start = TrimRightBlanksNuls(GetConfigField(ConfigField::ScriptFile, view, config));
    // Without a beginning script the map is the configuration's node alone.
    if (start.empty()) return std::move(b.map);
    if (start.size() > ScriptNameLimit) start.resize(ScriptNameLimit);
    MapNode script;
    script.name = start;
    script.field = ShortLabel(GetConfigLabel(ConfigField::ScriptFile).text);
    // Parent 0 is the configuration just added. Following starts at the script, since the
    // configuration itself must not be looked up as a script.
    b.Follow(b.Add(std::move(script), 0));
    // A member is not moved on return by itself; without std::move the whole map would be copied.
    return std::move(b.map);
}

// The script is the top node here and goes through the same lookup as any other, so a name that
// finds no file gives a map of one marked node.
ScriptMap MapScript(const std::string& name, const std::string& scriptPath, bool fromStart, const MapSources& sources) {
    Builder b{sources, scriptPath, fromStart, {}, {}, {}, {}, {}, {}};
    MapNode script;
    script.name = name;
    script.field = "Script";
    b.Follow(b.Add(std::move(script), -1));
    return std::move(b.map);
}

// Loops, repeats and unused labels do not count, nor does a script field whose value is no valid
// file name; a jump to something that is not a label does.
bool MapHasErrors(const ScriptMap& map) {
    return std::any_of(map.nodes.begin(), map.nodes.end(), [](const MapNode& n) {
        return n.mark == MapMark::Missing || n.mark == MapMark::Unreadable ||
               (n.kind == MapKind::Jump && n.mark == MapMark::NotAName);
    });
}

std::string MapAsText(const ScriptMap& map) {
    TextWalk w{map};
    w.Walk();
    return std::move(w.out);
}

std::string MapAsDot(const ScriptMap& map) {
    DotWalk w{map};
    w.out = "digraph scripts {\n  rankdir=LR;\n  node [fontname=\"monospace\"];\n";
    w.Walk();
    w.out += "}\n";
    return std::move(w.out);
}

// The rows point into the map's nodes, so the map must outlive them and stay unchanged.
std::vector<MapRow> MapRows(const ScriptMap& map) {
    std::vector<MapRow> rows;
    TextWalk w{map, false, &rows};
    w.Walk();
    return rows;
}

}  // namespace qs
