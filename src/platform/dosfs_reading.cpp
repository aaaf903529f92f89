// Reading text: files read line by line, at an offset, or whole, each
// opened without following a link as its last part except under the rule
// for planted links.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace qs::dosfs {
namespace {

constexpr std::size_t ReadChunk = std::size_t{64} * 1024;

// Opens a host path as open() would, except that a link as its last part
// is followed here, under the rule for planted links. -1 with the error (an
// errno value, or ForeignLink) in err.
int OpenChecked(const std::string& host, int flags, int& err) {
    int fd = open(host.c_str(), flags | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
        std::string target = host;
        if ((err = FollowLinks(target)) != 0) return -1;
        fd = open(target.c_str(), flags | O_NOFOLLOW);
    }
    if (fd < 0) err = errno;
    return fd;
}

}  // namespace

int ReadAll(int fd, std::string& bytes) {
    bytes.clear();
    std::size_t got = 0;
    for (;;) {
        if (bytes.size() - got < ReadChunk) bytes.resize(got + ReadChunk);
        const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return 0;
}

}  // namespace qs::dosfs

namespace qs {

using namespace dosfs;

TextReader::TextReader(TextReader&& other) noexcept
    : fd(other.fd),
      buffer(std::move(other.buffer)),
      pos(other.pos),
      eof(other.eof),
      failed(other.failed),
      skipLf(other.skipLf) {
    other.fd = -1;
}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
    if (this != &other) {
        CloseTextReader(*this);
        fd = other.fd;
        buffer = std::move(other.buffer);
        pos = other.pos;
        eof = other.eof;
        failed = other.failed;
        skipLf = other.skipLf;
        other.fd = -1;
    }
    return *this;
}

TextReader::~TextReader() { CloseTextReader(*this); }

namespace {

// Opens a plain file for reading; -1 for anything else. O_NONBLOCK keeps a
// FIFO under the name from hanging the editor before it is turned away.
int OpenPlainFile(std::string_view path, struct stat& sb) {
    if (Refused(path)) return -1;
    std::string host = ResolveHost(path);
    if (host.empty()) return -1;
    int err = 0;
    int fd = OpenChecked(host, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, err);
    if (fd < 0) return -1;
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

void FillReader(TextReader& r) {
    r.buffer.resize(ReadChunk);
    r.pos = 0;
    for (;;) {
        ssize_t n = read(r.fd, r.buffer.data(), r.buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) r.failed = true;
            r.eof = true;
            r.buffer.clear();
        } else {
            r.buffer.resize(static_cast<std::size_t>(n));
        }
        return;
    }
}

}  // namespace

bool OpenTextReader(TextReader& reader, std::string_view path) {
    CloseTextReader(reader);
    struct stat sb;
    reader.fd = OpenPlainFile(path, sb);
    return reader.fd >= 0;
}

bool ReadNextLine(TextReader& r, std::string& line) {
    line.clear();
    if (r.fd < 0) return false;
    for (;;) {
        if (r.pos >= r.buffer.size()) {
            if (r.eof) return !line.empty();
            FillReader(r);
            continue;
        }
        if (r.skipLf) {
            r.skipLf = false;
            if (r.buffer[r.pos] == '\n') ++r.pos;
            continue;
        }
        std::size_t k = r.buffer.find_first_of("\r\x1a", r.pos);
        if (k == std::string::npos) {
            line.append(r.buffer, r.pos, std::string::npos);
            r.pos = r.buffer.size();
            continue;
        }
        line.append(r.buffer, r.pos, k - r.pos);
        if (r.buffer[k] == '\r') {
            r.pos = k + 1;
            r.skipLf = true;
            return true;
        }
        // End-of-file byte: whatever follows it is not part of the text.
        r.eof = true;
        r.buffer.clear();
        r.pos = 0;
        return !line.empty();
    }
}

void CloseTextReader(TextReader& reader) {
    if (reader.fd >= 0) close(reader.fd);
    reader.fd = -1;
    reader.buffer.clear();
    reader.pos = 0;
    reader.eof = false;
    reader.failed = false;
    reader.skipLf = false;
}

bool ReadTextLines(std::string_view path, std::vector<std::string>& lines) {
    lines.clear();
    TextReader reader;
    if (!OpenTextReader(reader, path)) return false;
    std::string line;
    while (ReadNextLine(reader, line)) lines.push_back(std::move(line));
    if (reader.failed) {
        lines.clear();
        return false;
    }
    return true;
}

std::string ReadBytesAt(std::string_view path, std::uint64_t offset, std::size_t count) {
    struct stat sb;
    int fd = OpenPlainFile(path, sb);
    if (fd < 0) return {};
    std::string out;
    auto size = static_cast<std::uint64_t>(sb.st_size);
    if (offset < size) {
        out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset)));
        std::size_t got = 0;
        while (got < out.size()) {
            ssize_t n = pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
    }
    close(fd);
    return out;
}

bool ReadWholeFile(std::string_view path, std::string& bytes, std::string& reason) {
    bytes.clear();
    reason.clear();
    auto fail = [&](const char* why) {
        bytes.clear();
        reason = why;
        return false;
    };
    if (path.empty()) return fail("no file name was given");
    if (HasNul(path)) return fail("the name is not valid");
    if (path.size() > MaxNameLength) return fail("the name is too long");
    Resolved r;
    if (!Resolve(path, r)) return fail("the drive does not exist");
    // O_NONBLOCK: a FIFO under the name is turned away below instead of
    // hanging the editor in open(). The name as written is tried first; only
    // when it is not there is its case looked for.
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int err = 0;
    int fd = OpenChecked(JoinHost(r.root, r.comps), flags, err);
    if (fd < 0 && (err == ENOENT || err == ENOTDIR)) fd = OpenChecked(ToHost(r), flags, err);
    if (fd < 0) return fail(ReadReasonOf(err));
    struct stat sb;
    const char* why = nullptr;
    if (fstat(fd, &sb) != 0)
        why = ReadReasonOf(errno);
    else if (S_ISDIR(sb.st_mode))
        why = "the name is a directory";
    else if (!S_ISREG(sb.st_mode))
        why = "the name is not a plain file";
    // Room for the size fstat tells, and for the read that finds the end:
    // grown step by step, the string would double past the file's size.
    if (!why && sb.st_size > 0) bytes.reserve(static_cast<std::size_t>(sb.st_size) + ReadChunk);
    if (!why)
        if (const int rerr = ReadAll(fd, bytes)) why = ReadReasonOf(rerr);
    close(fd);
    if (why) return fail(why);
    return true;
}

}  // namespace qs
