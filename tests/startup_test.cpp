#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "support/dos_tempdir.h"

namespace {

class StartFilesTest : public ::testing::Test {
protected:
    qstest::TempDir tmp;
    void TearDown() override { qs::DosInit(); }
};

// A pid whose process has ended and been reaped.
pid_t DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST_F(StartFilesTest, EachDirectoryIsReadOnceForAllItsLookUps) {
    for (int i = 0; i < 500; ++i) tmp.Put("BBS/F" + std::to_string(i) + ".TXT");
    tmp.Put("BBS/Main.Cnf");
    tmp.Put("HOME/Divur.Clr");
    tmp.Put("BIN/DIVUR.CLR");
    qs::DosInitWith("C=" + tmp.path, tmp / "BBS");
    struct Case {
        const char* what;
        std::string cnf, programDir, binaryDir;
        bool cnfFound;
        std::string colourFile, colourHost;
        std::uint64_t reads;
    };
    const Case cases[] = {
        // The program's directory is the current one: one read answers the
        // missing names of both places and finds the temporaries too.
        {"nothing named", "", "C:\\BBS\\", "", true, "", "", 1},
        {"a name in another case", "MAIN.CNF", "C:\\BBS\\", "", true, "", "", 1},
        {"a name that is missing", "NOPE.CNF", "C:\\BBS\\", "", false, "", "", 1},
        {"the colours beside the binary", "Main.Cnf", "C:\\BBS\\", "C:\\BIN\\", true, "C:\\BIN\\DIVUR.CLR",
         "BIN/DIVUR.CLR", 1},
        // A program's directory of its own is read for its look-ups and its
        // temporaries together.
        {"colours in the program's directory", "MAIN.CNF", "C:\\HOME\\", "C:\\BIN\\", true,
         "C:\\HOME\\DIVUR.CLR", "HOME/Divur.Clr", 2},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = qs::DirectoryReads();
        const qs::StartFiles found = qs::FindStartFiles(c.cnf, c.programDir, c.binaryDir);
        EXPECT_EQ(qs::DirectoryReads() - before, c.reads) << c.what;
        EXPECT_EQ(found.cnfFound, c.cnfFound) << c.what;
        EXPECT_EQ(found.colourFile, c.colourFile) << c.what;
        if (!c.colourHost.empty()) {
            EXPECT_EQ(qs::HostPath(found.colourFile), tmp / c.colourHost) << c.what;
        }
    }
}

TEST_F(StartFilesTest, KilledSavesLeaveNothingInTheCurrentAndTheProgramDirectory) {
    const std::string dead = std::to_string(DeadPid()), live = std::to_string(getppid());
    for (const std::string dir : {"BBS", "HOME", "OTHER"}) {
        tmp.Put(dir + "/.MAIN.CNF.qs" + dead + "-0");
        tmp.Put(dir + "/.A.DAT.qs" + dead + "-1");
        tmp.Put(dir + "/.A.DAT.qs" + live + "-0");
    }
    qs::DosInitWith("C=" + tmp.path, tmp / "BBS");
    qs::FindStartFiles("", "C:\\HOME\\", "C:\\OTHER\\");
    const std::vector<std::string> onlyLive = {".A.DAT.qs" + live + "-0"};
    for (const char* dir : {"BBS", "HOME"}) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(tmp / dir)) names.push_back(e.path().filename());
        EXPECT_EQ(names, onlyLive) << dir;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp / "OTHER"), {}), 3)
        << "the binary's directory is only looked in";
}
