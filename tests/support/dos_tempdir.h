// A fresh temporary directory for file-system tests, removed with the record.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qstest {

struct TempDir {
    std::string path;

    TempDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable string; on failure
        // path stays empty.
        std::string templ = (std::filesystem::temp_directory_path() / "qsdos-XXXXXX").string();
        if (mkdtemp(templ.data())) path = templ;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    // With two owners, the first destroyed would remove the directory under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(std::string_view rel) const { return path + "/" + std::string(rel); }

    // Writes a file below the directory, creating its parent directories.
    std::string Put(std::string_view rel, std::string_view bytes = "") const {
        std::string full = *this / rel;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // The temporary stream closes at the end of this statement, so the file is written before
        // its path is returned.
        std::ofstream(full, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }
    std::string Dir(std::string_view rel) const {
        std::string full = *this / rel;
        std::filesystem::create_directories(full);
        return full;
    }
};

inline std::string Slurp(const std::string& path) {
    // A file that cannot be opened gives an empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline mode_t ModeOf(const std::string& path) {
    struct stat sb;
    // The mask drops the file type: 0100644 gives 0644. A failed stat gives 0.
    return stat(path.c_str(), &sb) == 0 ? (sb.st_mode & 07777) : 0;
}

}  // namespace qstest
