/*
 * Checks the two phases of start-up's file handling: FindStartFiles does what must be known before
 * the first frame, and repeated StartFilesStep calls do the rest. Each test fills a temporary
 * directory, maps it as drive C with DosInitWith, checks the state after the first phase, then
 * drains the second through FinishLater and checks again. The drive mapping is shared by the whole
 * process, so DosInit has to follow each test or case.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "support/dos_tempdir.h"

namespace {

// TearDown runs even after a failed assertion and before tmp is destroyed, so DosInit is called
// while the mapped directory still exists.
class StartFilesTest : public ::testing::Test {
protected:
    qstest::TempDir tmp;
    void TearDown() override { qs::DosInit(); }
};

// A pid whose process has ended and been reaped.
pid_t DeadPid() {
    const pid_t child = fork();
    // _exit skips the exit handlers and stream flushing that the child inherited from the test
    // runner.
    if (child == 0) _exit(0);
    // Without the wait the child would stay a zombie and its pid would still count as in use.
    waitpid(child, nullptr, 0);
    return child;
}

// Runs what start-up leaves until the first frame, a few names at a time.
void FinishLater(qs::StartFiles& files) {
    // A step returns true while work is left. Seven is well below the number of files the tests
    // create, so one directory is spread over several steps.
    while (qs::StartFilesStep(files, 7)) {
    }
}

}  // namespace

TEST(StartFiles, TheColourFileIsFoundInEverySpellingWithoutADirectoryReadBeforeTheFirstFrame) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string cnf, programDir, binaryDir;
        bool cnfFound;
        // Empty means that no colour file is known at that point.
        std::string atStart;  // the colour file's host path below the directory, before the first frame
        std::string atEnd;    // ... once the rest is done
        // Directory reads in each phase, counted separately. With nothing found, the second phase
        // reads BBS, which is both current and program directory, and then BIN: two reads. An
        // exact DIVUR.CLR in BIN spares the read of BIN, leaving one.
        std::uint64_t readsBefore, readsAfter;
    };
    // clang-format off
    const Case cases[] = {
        {"upper case", {"BBS/DIVUR.CLR"}, "", "C:\\BBS\\", "", true, "BBS/DIVUR.CLR", "BBS/DIVUR.CLR", 0, 1},
        {"lower case", {"BBS/divur.clr"}, "", "C:\\BBS\\", "", true, "BBS/divur.clr", "BBS/divur.clr", 0, 1},
        {"another case, found after the first frame", {"BBS/Divur.Clr"}, "", "C:\\BBS\\", "", true, "",
         "BBS/Divur.Clr", 0, 1},
        {"none at all", {}, "", "C:\\BBS\\", "C:\\BIN\\", true, "", "", 0, 2},
        {"beside the binary", {"BIN/DIVUR.CLR"}, "", "C:\\BBS\\", "C:\\BIN\\", true, "BIN/DIVUR.CLR",
         "BIN/DIVUR.CLR", 0, 1},
        // The program's directory comes before the binary's, in any case.
        {"another case in the program's directory wins later", {"HOME/Divur.Clr", "BIN/DIVUR.CLR"}, "",
         "C:\\HOME\\", "C:\\BIN\\", true, "BIN/DIVUR.CLR", "HOME/Divur.Clr", 0, 2},
        {"the current directory first", {"BBS/dIVUR.CLR", "HOME/divur.clr"}, "", "C:\\HOME\\", "", true,
         "HOME/divur.clr", "BBS/dIVUR.CLR", 0, 2},
        // Whether a named file exists must be known before anything is shown.
        {"a name in another case", {"BBS/Main.Cnf", "BBS/DIVUR.CLR"}, "MAIN.CNF", "C:\\BBS\\", "", true,
         "BBS/DIVUR.CLR", "BBS/DIVUR.CLR", 1, 1},
        {"a name that is missing", {}, "NOPE.CNF", "C:\\BBS\\", "", false, "", "", 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qstest::TempDir tmp;
        // These 30 fillers alone take five steps of seven names.
        for (int i = 0; i < 30; ++i) tmp.Put("BBS/F" + std::to_string(i) + ".TXT");
        for (const std::string& f : c.files) tmp.Put(f);
        tmp.Dir("HOME");
        tmp.Dir("BIN");
        qs::DosInitWith("C=" + tmp.path, tmp / "BBS");
        std::uint64_t reads = qs::DirectoryReads();
        qs::StartFiles found = qs::FindStartFiles(c.cnf, c.programDir, c.binaryDir);
        EXPECT_EQ(qs::DirectoryReads() - reads, c.readsBefore);
        EXPECT_EQ(found.cnfFound, c.cnfFound);
        // An empty path is compared as an empty string on both sides, because joining it to tmp
        // would not give one.
        EXPECT_EQ(found.colourFile.empty() ? "" : qs::HostPath(found.colourFile),
                  c.atStart.empty() ? "" : tmp / c.atStart);
        reads = qs::DirectoryReads();
        FinishLater(found);
        EXPECT_EQ(qs::DirectoryReads() - reads, c.readsAfter);
        EXPECT_EQ(found.colourFile.empty() ? "" : qs::HostPath(found.colourFile), c.atEnd.empty() ? "" : tmp / c.atEnd);
        // Set only if the later search settled on another path, as when HOME/Divur.Clr replaces
        // BIN/DIVUR.CLR.
        EXPECT_EQ(found.colourChanged, c.atStart != c.atEnd);
        // There is no fixture here, so the mapping is reset before this round's tmp goes away.
        qs::DosInit();
    }
}

TEST_F(StartFilesTest, KilledSavesLeaveNothingInTheCurrentAndTheProgramDirectory) {
    // The parent is another process that is still running, so its temporaries stand for a save in
    // progress.
    const std::string dead = std::to_string(DeadPid()), live = std::to_string(getppid());
    // The temporary file a save of name by process pid makes in dir.
    auto saving = [](const std::string& dir, const char* name, const std::string& pid, int n) {
        // For A.DAT in BBS with pid 123 and n 1 this gives BBS/.A.DAT.qs123-1.
        return dir + "/." + name + ".qs" + pid + "-" + std::to_string(n);
    };
    for (const std::string dir : {"BBS", "HOME", "OTHER"}) {
        for (int i = 0; i < 20; ++i) tmp.Put(dir + "/F" + std::to_string(i));
        tmp.Put(saving(dir, "MAIN.CNF", dead, 0));
        tmp.Put(saving(dir, "A.DAT", dead, 1));
        tmp.Put(saving(dir, "A.DAT", live, 0));
    }
    qs::DosInitWith("C=" + tmp.path, tmp / "BBS");
    qs::StartFiles found = qs::FindStartFiles("", "C:\\HOME\\", "C:\\OTHER\\");
    auto temporaries = [&](const char* dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(tmp / dir))
            if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename());
        // Directory iteration has no fixed order, so sorting makes the lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(temporaries("BBS").size(), 3u) << "nothing is swept before the first frame";
    FinishLater(found);
    // Both A.DAT temporaries differ in pid, and only the one of the ended process may go.
    const std::vector<std::string> onlyLive = {".A.DAT.qs" + live + "-0"};
    for (const char* dir : {"BBS", "HOME"}) EXPECT_EQ(temporaries(dir), onlyLive) << dir;
    EXPECT_EQ(temporaries("OTHER").size(), 3u) << "the binary's directory is only looked in";
}
