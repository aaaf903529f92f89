#include "model/script_map.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "model/cnf_file.h"
#include "model/field_rules.h"
#include "model/labels.h"
#include "model/line_edit.h"
#include "model/paths.h"
#include "model/text.h"
#include "platform/cp437.h"

namespace qs {
namespace {

std::string FieldLabel(std::string_view label) {
    std::string out;
    for (char c : label) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ':' || out.back() == '=')) out.pop_back();
    return out;
}

// A value as the engine compares it: the space mark is a blank.
std::string Plain(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), SpaceMark, ' ');
    return s;
}

struct Builder {
    const MapSources& sources;
    std::string scriptPath;
    bool fromStart = false;
    // Every file read once, by its host path.
    std::unordered_map<std::string, ScriptBuffer> read;
    std::unordered_map<std::string, ScriptReadOutcome> outcome;
    std::set<std::string> followed;   // scripts whose lines are in the map already
    std::vector<std::string> above;   // the scripts open above the one being mapped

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
        if (outcome[host] == ScriptReadOutcome::Unreadable) return nullptr;
        return &it->second.lines;
    }

    // A script named by a field: looked up as F2 looks it up, then followed
    // unless that would go round or repeat.
    MapNode Script(const std::string& value, int line, std::string field) {
        MapNode node;
        node.kind = MapKind::Script;
        node.name = value;
        node.line = line;
        node.field = std::move(field);
        if (!IsValidPath(value)) {
            node.mark = MapMark::NotAName;
            return node;
        }
        std::string name = value;
        std::string host;
        if (!FindFile(name, IfNotFound::UnderProgramDir, sources.programDir, scriptPath, &host) || host.empty()) {
            node.mark = MapMark::Missing;
            return node;
        }
        node.host = host;
        node.found = name;
        if (std::find(above.begin(), above.end(), host) != above.end()) {
            node.mark = MapMark::Loop;
            return node;
        }
        if (!followed.insert(host).second) {
            node.mark = MapMark::Again;
            return node;
        }
        const std::vector<ScriptLine>* lines = LinesOf(host);
        if (!lines) {
            node.mark = MapMark::Unreadable;
            return node;
        }
        above.push_back(host);
        node.children = LinesBelow(*lines);
        above.pop_back();
        return node;
    }

    std::vector<MapNode> LinesBelow(const std::vector<ScriptLine>& lines) {
        std::vector<MapNode> children;
        // The labels and "$" lines, each shown once with every line that leads to it.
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
                if (use.value[0] != '[') {
                    uses.push_back(Script(use.value, number, use.field));
                    continue;
                }
                const LabelJump jump = FindLabelTarget(lines, number, use.value, fromStart);
                if (jump.kind == LabelJumpKind::Found) {
                    const bool skip = lines[static_cast<size_t>(jump.line - 1)].first[0] == '$';
                    MapNode& target = targets[jump.line];
                    if (skip) {
                        target.kind = MapKind::Skip;
                        target.name = "$";
                        target.line = jump.line;
                    }
                    target.from.push_back(number);
                } else if (jump.kind == LabelJumpKind::NotFound || jump.kind == LabelJumpKind::NotALabel) {
                    MapNode missing;
                    missing.kind = MapKind::Jump;
                    missing.mark = jump.kind == LabelJumpKind::NotFound ? MapMark::Missing : MapMark::NotAName;
                    missing.name = use.value;
                    missing.line = number;
                    missing.field = use.field;
                    uses.push_back(std::move(missing));
                }
            }
        }
        for (auto& [line, target] : targets) {
            if (target.kind == MapKind::Label && target.from.empty()) target.mark = MapMark::Unused;
            std::sort(target.from.begin(), target.from.end());
            target.from.erase(std::unique(target.from.begin(), target.from.end()), target.from.end());
            uses.push_back(std::move(target));
        }
        std::stable_sort(uses.begin(), uses.end(), [](const MapNode& a, const MapNode& b) { return a.line < b.line; });
        children = std::move(uses);
        return children;
    }
};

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

std::string Lines(const std::vector<int>& lines) {
    return (lines.size() == 1 ? "line " : "lines ") + LineList(lines);
}

// What a node says, in CP437 as the file had it.
std::string NodeText(const MapNode& n) {
    std::string s;
    switch (n.kind) {
        case MapKind::Config: s = n.name; break;
        case MapKind::Script: s = Plain(n.name) + Where(n.line, n.field); break;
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
std::string Glyphs(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

// Beyond this depth the guides stop growing: a chain thousands of scripts
// deep still prints in linear space, each row saying how deep it stands.
constexpr size_t MaxGuideDepth = 24;

struct TextWalk {
    std::string out;
    std::vector<bool> more;   // at each depth: more siblings follow

    void Row(const MapNode& n, bool utf8, std::vector<MapRow>* rows, const MapNode* script) {
        std::string guide;
        const size_t depth = more.size();
        const size_t shownDepth = std::min(depth, MaxGuideDepth);
        for (size_t d = 0; d + 1 < shownDepth; ++d)
            guide += more[d] ? (utf8 ? "\u2502   " : "\xB3   ") : "    ";
        if (depth > 0) guide += more[depth - 1] ? (utf8 ? "\u251C\u2500\u2500 " : "\xC3\xC4\xC4 ")
                                                : (utf8 ? "\u2514\u2500\u2500 " : "\xC0\xC4\xC4 ");
        if (depth > MaxGuideDepth) guide += "(level " + std::to_string(depth) + ") ";
        const std::string text = NodeText(n);
        if (rows) {
            rows->push_back({guide + text, &n, script});
        } else {
            out += guide;
            out += Glyphs(text);
            out += '\n';
        }
    }
    void Walk(const MapNode& n, bool utf8, std::vector<MapRow>* rows, const MapNode* script) {
        Row(n, utf8, rows, script);
        const MapNode* inside = n.kind == MapKind::Script || n.kind == MapKind::Config ? &n : script;
        for (size_t i = 0; i < n.children.size(); ++i) {
            more.push_back(i + 1 < n.children.size());
            Walk(n.children[i], utf8, rows, inside);
            more.pop_back();
        }
    }
};

std::string DotQuoted(std::string_view text) {
    std::string s = "\"";
    for (char c : Glyphs(text)) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

struct DotWalk {
    std::string out;
    int next = 0;
    std::map<std::string, std::string> ids;   // a script's host path, or its name when not found

    std::string ScriptId(const MapNode& n) {
        const std::string key = n.host.empty() ? "?" + n.name : n.host;
        auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        const std::string id = "n" + std::to_string(next++);
        ids.emplace(key, id);
        std::string attrs = "label=" + DotQuoted(n.kind == MapKind::Config ? n.name : Plain(n.name));
        if (n.kind == MapKind::Config) attrs += ", shape=box, style=bold";
        if (n.mark == MapMark::Missing || n.mark == MapMark::Unreadable || n.mark == MapMark::NotAName)
            attrs += ", style=dashed, color=red, fontcolor=red";
        out += "  " + id + " [" + attrs + "];\n";
        return id;
    }
    void Walk(const MapNode& n, const std::string& id) {
        for (const MapNode& c : n.children) {
            switch (c.kind) {
                case MapKind::Config: break;
                case MapKind::Script: {
                    const std::string child = ScriptId(c);
                    std::string label = c.line > 0 ? "line " + std::to_string(c.line) + ": " : "";
                    label += c.field;
                    if (c.mark == MapMark::Loop) label += " (loop)";
                    out += "  " + id + " -> " + child + " [label=" + DotQuoted(label);
                    if (c.mark == MapMark::Loop) out += ", color=blue, constraint=false";
                    out += "];\n";
                    Walk(c, child);
                    break;
                }
                case MapKind::Label:
                case MapKind::Skip:
                case MapKind::Jump: {
                    const std::string child = "n" + std::to_string(next++);
                    std::string attrs = "shape=note, label=" + DotQuoted(NodeText(c));
                    if (c.mark == MapMark::Unused) attrs += ", color=gray, fontcolor=gray";
                    if (c.kind == MapKind::Jump) attrs += ", color=red, fontcolor=red";
                    out += "  " + child + " [" + attrs + "];\n";
                    out += "  " + id + " -> " + child + " [style=dotted, arrowhead=none];\n";
                    break;
                }
            }
        }
    }
};

}  // namespace

std::vector<FieldUse> ScriptFieldUses(const ScriptLine& line) {
    std::vector<FieldUse> uses;
    const LineEdit edit = OpenLine(line);
    const FormDef form = FormOf(edit);
    const int flags = FormFlags(edit.form);
    FieldView last;   // the script field whose label a label record on its row continues
    for (int r = form.first; r <= form.last(); ++r) {
        if (!RecordInLine(r, flags) && !(ScriptFieldTable[r].width == 0)) continue;
        FieldView view;
        const std::string label = GetFormField(r, view);
        if (view.width == 0) {
            // "Script to run if" + "if Test is True ...", as the screen shows them.
            if (last.record && !uses.empty() && !IsStaticText(view.flags) && !IsValueDisplay(view) && view.row > 0 &&
                view.row == last.row && view.col >= last.col) {
                std::string& shown = uses.back().field;
                const size_t at = static_cast<size_t>(view.col - last.col);
                if (shown.size() < at + label.size()) shown.resize(at + label.size(), ' ');
                shown.replace(at, label.size(), label);
            }
            continue;
        }
        last = FieldView{};
        if (!IsScriptField(view.flags)) continue;
        std::string value = TrimRightBlanksNuls(CurrentFieldText(view, ValuesInUse(edit)));
        if (value.empty()) continue;
        uses.push_back({r, label, std::move(value)});
        last = view;
    }
    for (FieldUse& use : uses) use.field = FieldLabel(use.field);
    return uses;
}

MapNode MapConfiguration(const ConfigRecord& config, const std::string& configName, const MapSources& sources) {
    MapNode root;
    root.kind = MapKind::Config;
    root.name = configName;
    FieldView view;
    std::string start = TrimRightBlanksNuls(GetConfigField(ConfigField::ScriptFile, view, config));
    if (start.empty()) return root;
    if (start.size() > ScriptNameLimit) start.resize(ScriptNameLimit);
    Builder b{sources, ScriptPathOf(config), IsYes(config, ConfigField::SearchFromStart), {}, {}, {}, {}};
    if (!UsableScriptPath(b.scriptPath)) b.scriptPath = sources.programDir;
    root.children.push_back(b.Script(start, 0, FieldLabel(GetConfigLabel(ConfigField::ScriptFile).text)));
    return root;
}

MapNode MapScript(const std::string& name, const std::string& scriptPath, bool fromStart,
                  const MapSources& sources) {
    Builder b{sources, scriptPath, fromStart, {}, {}, {}, {}};
    MapNode node = b.Script(name, 0, "Script");
    return node;
}

bool MapHasErrors(const MapNode& n) {
    if (n.mark == MapMark::Missing || n.mark == MapMark::Unreadable) return true;
    if (n.kind == MapKind::Jump && n.mark == MapMark::NotAName) return true;
    return std::any_of(n.children.begin(), n.children.end(), [](const MapNode& c) { return MapHasErrors(c); });
}

std::string MapAsText(const MapNode& root) {
    TextWalk w;
    w.Walk(root, true, nullptr, nullptr);
    return std::move(w.out);
}

std::string MapAsDot(const MapNode& root) {
    DotWalk w;
    w.out = "digraph scripts {\n  rankdir=LR;\n  node [fontname=\"monospace\"];\n";
    w.Walk(root, w.ScriptId(root));
    w.out += "}\n";
    return std::move(w.out);
}

std::vector<MapRow> MapRows(const MapNode& root) {
    std::vector<MapRow> rows;
    TextWalk w;
    w.Walk(root, false, &rows, nullptr);
    return rows;
}

}  // namespace qs
