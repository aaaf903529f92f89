// The check the random-key test and the editor fuzz target make at every
// save: the file written reads back as the screen showed it. Each returns
// what differs, or an empty text.
#pragma once
#include <string>
#include <string_view>

#include "config/config_editor.h"
#include "model/cnf_file.h"
#include "model/line_record.h"
#include "model/script_file.h"
#include "script/script_editor.h"

namespace qs::testing {

// How a value looks on the screen: a blank stored as FFh looks like any
// other, and the padding after a text is not seen.
inline std::string Seen(std::string_view bytes) {
    std::string s(bytes);
    for (char& c : s)
        if (c == '\xFF' || c == '\0') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The line on screen when a script is saved reads back as the form showed
// it: the same form, free text and value in every place.
inline std::string ScriptSavedAsShown(const ScriptSession& script, std::string_view bytes) {
    const EditLevel& level = script.levels[static_cast<size_t>(script.level)];
    if (level.displayed != level.current) return {};
    ScriptBuffer back;
    ParseScriptText(bytes, back);
    if (level.current > static_cast<int>(back.lines.size())) return "the line on screen is not in the file";
    const LineRecord again = OpenLine(back.lines[static_cast<size_t>(level.current - 1)]);
    const LineRecord& shown = level.edit;
    if (again.form != shown.form) return "the line reads back as another form";
    if ((FormFlags(shown.form) & LineFlag::FreeText) && again.freeText != shown.freeText)
        return "the line reads back with another free text";
    auto differs = [&](int record, const std::string& read, const std::string& seen) {
        return "line " + std::to_string(level.current) + " (" +
               back.lines[static_cast<size_t>(level.current - 1)].first + ") record " + std::to_string(record) +
               " reads back as \"" + read + "\", shown as \"" + seen + "\"";
    };
    for (const FormPlace* p : ValuePlaces(shown.form)) {
        const std::string read = Seen(ShownValue(again, p->record));
        const std::string seen = Seen(ShownValue(shown, p->record));
        if (read != seen) return differs(p->record, read, seen);
    }
    return {};
}

// A saved configuration reads back with every value the pages showed.
inline std::string ConfigSavedAsShown(const ConfigSession& session, std::string_view bytes) {
    CnfSource source;
    ConfigRecord back = BlankConfigRecord();
    if (!ParseCnfLines(SplitCnfText(bytes, &source), back, &source)) return "the saved file lacks the tag";
    for (int f = 1; f <= ConfigFieldCount; ++f) {
        FieldView view;
        const std::string was = GetConfigField(f, view, session.config);
        if (view.col == 0) continue;
        const std::string now = GetConfigField(f, view, back);
        if (Seen(now) != Seen(was))
            return "field " + std::to_string(f) + " reads back as \"" + Seen(now) + "\", shown as \"" + Seen(was) +
                   "\"";
    }
    return {};
}

}  // namespace qs::testing
