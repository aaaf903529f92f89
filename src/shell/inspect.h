// The two modes that run without a terminal: a check of a configuration or
// a script and of every script it reaches, reported one problem a line in
// the style of a compiler ("FILE:LINE: error: TEXT"), and a dump of one
// configuration or script as readable UTF-8 text, one value a line, for
// reading and for `git diff`. Neither ever writes a file.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Exit statuses of both modes.
constexpr int InspectOk = 0;           // check: no error; dump: printed
constexpr int InspectFoundErrors = 1;  // check: at least one error reported
constexpr int InspectCannotRead = 2;   // the named file is missing or unreadable; bad usage

// Sets up the file layer and the paths the way start-up does (drives,
// program directory, start arrays), then runs CheckConfigurationWith.
int CheckConfiguration(const std::string& name, std::ostream& out);

// The check over a file layer that is already set up, with the program
// directory given (DOS form with its trailing separator, or empty). A file
// under the name as given is what its content says: a configuration (the
// tag on its third line, or a name ending in ".CNF") or a script, whose
// named scripts are looked for beside it. A name that holds no file gets
// the extension CNF and is looked up as the editor does. The beginning
// script and every script named in a script field of any line of any script
// reached are read, each file once. Prints nothing when all is well.
int CheckConfigurationWith(const std::string& name, const std::string& programDir, std::ostream& out);

// Prints the file as text to out. The content decides what it is: a third
// line that carries the ";QUERIOSCAN" tag makes a configuration; a file
// without it whose name ends in ".CNF" is shown as its numbered lines; any
// other file is a script. A file that cannot be read is reported on err.
int DumpFile(const std::string& name, std::ostream& out, std::ostream& err);

// The pure halves of the dump, over the bytes of a file.
void DumpConfigText(std::string_view bytes, std::ostream& out);
void DumpScriptText(std::string_view bytes, std::ostream& out);
// True when the third line of the bytes carries the configuration tag.
bool IsConfigurationText(std::string_view bytes);

// CP437 bytes as UTF-8 that shows every byte: byte FFh (the space mark of
// script values) as "␣", NUL as "␀", every other byte as the glyph the PC
// screen shows for it (so TAB is "○", LF "◙", CR "♪", ESC "←").
std::string VisibleText(std::string_view bytes);

// The usage lines of the two modes, shown when one is given wrongly.
extern const char InspectUsage[];

}  // namespace qs
