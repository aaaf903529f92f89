/*
 * Turns one name into a printed script map, choosing the path from the spelling of the name alone.
 * A script name must resolve to a host file before it is mapped, while a configuration name is
 * first read into a record that the map is built from. Both paths end in Print, so maps go to out,
 * messages go to err, and the returned status tells the outcomes apart.
 */
#include "shell/map_command.h"

#include <ostream>

#include "model/cnf_file.h"
#include "model/paths.h"
#include "model/script_map.h"
#include "model/text.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"

namespace qs {
namespace {

constexpr int MapOk = 0;
constexpr int MapFoundErrors = 1;
constexpr int MapCannotRead = 2;

// Only text is upper-cased, so end must be passed in capitals. The size test comes first because
// the subtraction would otherwise wrap around and substr would throw.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && UpperAscii(text.substr(text.size() - end.size())) == end;
}

// A name without an extension, or with .CNF, names a configuration; any
// other names a script, mapped on its own.
bool NamesConfiguration(std::string_view name) {
    // Cutting off the directories keeps their dots from counting: "A.B\MAIN" leaves "MAIN", a
    // configuration, while "MAIN.X" is a script.
    const size_t cut = name.find_last_of("\\/:");
    const std::string_view base = cut == std::string_view::npos ? name : name.substr(cut + 1);
    return base.find('.') == std::string_view::npos || EndsWithNoCase(base, ".CNF");
}

int Print(const ScriptMap& root, MapFormat format, std::ostream& out) {
    const std::string text = format == MapFormat::Dot ? MapAsDot(root) : MapAsText(root);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A map with errors is still printed in full; only the status differs.
    return MapHasErrors(root) ? MapFoundErrors : MapOk;
}

}  // namespace

int PrintScriptMapWith(const std::string& name, const std::string& programDir, MapFormat format, std::ostream& out,
                       std::ostream& err) {
    LookupBatch batch;
    MapSources sources;
    sources.programDir = programDir;
    if (name.size() > MaxNameLength) {
        err << "qsedit: the name is longer than " << MaxNameLength << " characters\n";
        return MapCannotRead;
    }
    if (!NamesConfiguration(name)) {
        std::string found = name;
        std::string host;
        // A successful lookup that leaves host empty is also reported as no such script.
        if (!FindFile(found, IfNotFound::KeepName, programDir, programDir, &host) || host.empty()) {
            err << "qsedit: " << HostTextForMessage(name) << ": no such script\n";
            return MapCannotRead;
        }
        return Print(MapScript(name, programDir, false, sources), format, out);
    }
    std::string found = ForceExtension(name, "CNF");
    ConfigRecord config = BlankConfigRecord();
    CnfState state = CnfState::None;
    const CnfReadOutcome outcome = ReadCnf(found, programDir, state, config);
    // Every outcome but Read returns here, so config is mapped only after a successful read.
    switch (outcome) {
        case CnfReadOutcome::New:
            err << "qsedit: " << HostTextForMessage(ForceExtension(name, "CNF")) << ": no such configuration file\n";
            return MapCannotRead;
        case CnfReadOutcome::Unreadable:
        case CnfReadOutcome::NotAFile:
            err << "qsedit: " << HostTextForMessage(found) << ": cannot be read\n";
            return MapCannotRead;
        case CnfReadOutcome::WrongTag:
            err << "qsedit: " << HostTextForMessage(found)
                << ": not a Querioscan configuration: line 3 lacks the \";QUERIOSCAN\" tag\n";
            return MapFoundErrors;
        case CnfReadOutcome::Read: break;
    }
    return Print(MapConfiguration(config, Utf8ToCp437Display(found), sources), format, out);
}

int PrintScriptMap(const std::string& name, MapFormat format, std::ostream& out, std::ostream& err) {
    // Comes first because PrintScriptMapWith looks files up without setting up the file layer
    // itself.
    DosInit();
    return PrintScriptMapWith(name, ProgramDir(), format, out, err);
}

}  // namespace qs
