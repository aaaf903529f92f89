// `qsedit --map NAME` and `qsedit --map=dot NAME`: the tree of scripts a
// configuration (or a script) reaches, printed without a terminal.
#pragma once
#include <iosfwd>
#include <string>

namespace qs {

enum class MapFormat { Tree, Dot };

// Exit statuses as --check's: 0 all found, 1 something is missing, 2 the
// named file cannot be read.
int PrintScriptMap(const std::string& name, MapFormat format, std::ostream& out, std::ostream& err);
// The same over a file layer already set up, with the program's directory.
int PrintScriptMapWith(const std::string& name, const std::string& programDir, MapFormat format, std::ostream& out,
                       std::ostream& err);

}  // namespace qs
