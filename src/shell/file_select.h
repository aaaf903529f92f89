// Choosing a .CNF file from a directory listing.
#pragma once
#include <string>
#include <string_view>

namespace qs {
// Lists the files matching the pattern, the root and parent entries, the
// subdirectories and the drives; true when a file was chosen (name set).
bool FileSelect(std::string& name, std::string_view pattern);
}
