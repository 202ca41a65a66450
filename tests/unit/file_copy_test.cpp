// The simulated file copy: whole files, the source's last-write time, a same-file copy left
// alone, and a target replaced whole or not at all.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "failure.h"
#include "sim_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs copyFile of the simulated file services on real files in a host folder and checks what it
// leaves there through std::filesystem. The fixture maps e: to the host folder behind c:, so one
// file can be reached by two drive letters. The tests write a source and mostly an older target,
// copy, then compare contents and times and list the target folder for leftovers. FileSizeLimit
// changes a limit of the whole process, so it has to live in a scope that closes before the
// results are checked.
class SimFileCopy : public SimWindows {
 protected:
  SimFileCopy() {
    // A second letter for the same host folder: one file by two paths.
    desktop.drives().map('e', root_ / "c");
  }

  // The fixed seed gives the same bytes on every run, so a failure can be repeated. The cast keeps
  // the low eight bits, so zeros and line ends can occur and a text-minded copy would show.
  static std::string randomBytes(std::size_t n) {
    std::mt19937 gen(42);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
  }

  // Names in a folder, to see that no temporary file is left behind.
  std::vector<std::string> listing(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(host(folder))) names.push_back(e.path().filename().string());
    // A directory iterator has no fixed order; sorting lets the callers compare with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SimFileCopy, CopiesTheWholeFileAndKeepsItsLastWriteTime) {
  const std::string bytes = randomBytes(3 * 256 * 1024 + 123);  // several buffers and a bit
  write("c:\\from\\a.kmx", bytes);
  write("c:\\to\\a.kmx", "last year's copy, longer than nothing");
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(host("c:\\from\\a.kmx"), stamp);

  files.copyFile("c:\\from\\a.kmx", "c:\\to\\a.kmx");
  EXPECT_EQ(read("c:\\to\\a.kmx"), bytes);
  EXPECT_EQ(fs::last_write_time(host("c:\\to\\a.kmx")), stamp);
  EXPECT_EQ(read("c:\\from\\a.kmx"), bytes);
  files.finishCopies("c:\\to");
  EXPECT_EQ(listing("c:\\to"), std::vector<std::string>{"a.kmx"});

  write("c:\\from\\empty.kmx", "");
  files.copyFile("c:\\from\\empty.kmx", "c:\\to\\empty.kmx");
  EXPECT_TRUE(exists("c:\\to\\empty.kmx"));
  EXPECT_EQ(read("c:\\to\\empty.kmx"), "");
}

TEST_F(SimFileCopy, OneFileByTwoPathsIsLeftAlone) {
  write("c:\\data\\a.kmx", "client");
  const auto stamp = fs::last_write_time(host("c:\\data\\a.kmx")) - std::chrono::hours(1);
  fs::last_write_time(host("c:\\data\\a.kmx"), stamp);
  // A second name for the file: a rewrite through a new file would leave it behind.
  fs::create_hard_link(host("c:\\data\\a.kmx"), root_ / "same-file");
  // The same path, the other drive letter, and a detour through "..": comparing the path texts
  // would recognise just the first.
  for (const char* target : {"c:\\data\\a.kmx", "e:\\data\\a.kmx", "c:\\data\\..\\data\\a.kmx"}) {
    EXPECT_EQ(failureCode([&] { files.copyFile("c:\\data\\a.kmx", target); }), 0) << target;
    EXPECT_EQ(read("c:\\data\\a.kmx"), "client");
    EXPECT_EQ(fs::last_write_time(host("c:\\data\\a.kmx")), stamp);
    EXPECT_TRUE(fs::equivalent(host("c:\\data\\a.kmx"), root_ / "same-file"));
  }
  EXPECT_EQ(listing("c:\\data"), std::vector<std::string>{"a.kmx"});
}

TEST_F(SimFileCopy, AFailedCopyLeavesTheTargetAsItWasAndNoTemporaryBehind) {
  write("c:\\from\\a.kmx", "new");
  write("c:\\to\\locked.kmx", "old");
  makeReadOnly("c:\\to\\locked.kmx");
  write("c:\\to\\dir.kmx\\inside", "");
  write("c:\\from\\secret.kmx", "s");
  // This needs an ordinary user: root reads a file whatever its mode bits say.
  fs::permissions(host("c:\\from\\secret.kmx"), fs::perms::none);
  struct Case {
    const char* what;
    const char* source;
    const char* target;
    int code;
  };
  // A missing file in an existing folder and a missing folder have different codes. "source
  // missing" aims at the read-only target, so it also fixes which failure wins: the source's.
  const std::vector<Case> cases = {
      {"read-only target", "c:\\from\\a.kmx", "c:\\to\\locked.kmx", platform::kPathFileAccess},
      {"target is a folder", "c:\\from\\a.kmx", "c:\\to\\dir.kmx", platform::kPathFileAccess},
      {"target folder missing", "c:\\from\\a.kmx", "c:\\none\\a.kmx", platform::kPathNotFound},
      {"source missing", "c:\\from\\gone.kmx", "c:\\to\\locked.kmx", platform::kFileNotFound},
      {"source folder missing", "c:\\none\\a.kmx", "c:\\to\\a.kmx", platform::kPathNotFound},
      {"source unreadable", "c:\\from\\secret.kmx", "c:\\to\\secret.kmx", platform::kPathFileAccess},
      {"drive not ready", "c:\\from\\a.kmx", "q:\\a.kmx", platform::kDeviceUnavailable},
  };
  for (const auto& c : cases) EXPECT_EQ(failureCode([&] { files.copyFile(c.source, c.target); }), c.code) << c.what;
  EXPECT_EQ(read("c:\\to\\locked.kmx"), "old");
  // Neither a.kmx nor secret.kmx appears, so the failed copies to those names left nothing.
  EXPECT_EQ(listing("c:\\to"), (std::vector<std::string>{"dir.kmx", "locked.kmx"}));
}

// The file-size limit makes writes fail part-way, as a full disk does.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored before the limit drops, since its default action ends the process; ignored,
  // the write just returns an error.
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // The soft limit alone is lowered: an unprivileged process may raise it again up to the hard
    // one.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the handler, so the low limit is not in force with the default
  // action.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int);
};

TEST_F(SimFileCopy, ADiskFullHalfWayKeepsTheOldTargetWholeAndLeavesNoNewOne) {
  const std::string bytes = randomBytes(1024 * 1024);
  write("c:\\from\\big.kmx", bytes);
  write("c:\\to\\big.kmx", "last year's");
  int replacing = 0, creating = 0;
  {
    FileSizeLimit limit(300 * 1024);
    replacing = failureCode([&] { files.copyFile("c:\\from\\big.kmx", "c:\\to\\big.kmx"); });
    creating = failureCode([&] { files.copyFile("c:\\from\\big.kmx", "c:\\to\\new.kmx"); });
  }
  EXPECT_EQ(replacing, platform::kDiskFull);
  EXPECT_EQ(creating, platform::kDiskFull);
  EXPECT_EQ(read("c:\\to\\big.kmx"), "last year's");
  EXPECT_EQ(read("c:\\from\\big.kmx"), bytes);
  files.finishCopies("c:\\to");
  EXPECT_EQ(listing("c:\\to"), std::vector<std::string>{"big.kmx"});
}

TEST_F(SimFileCopy, FinishingRemovesOnlyTheCopysOwnLeftovers) {
  // What killed copies left: a working file in the working folder, and an earlier version's
  // temporary file beside the targets. Next to them, files that only look alike.
  write("c:\\to\\~kmxcopy\\~kmx4120-7.tmp", std::string(4096, 'x'));
  write("c:\\to\\~kmx4120-1740000.tmp", "half a copy");
  write("c:\\to\\~kmx-notes.tmp", "the user's");
  write("c:\\to\\~kmx12.tmp", "the user's");
  write("c:\\to\\client.kmx", "a client");
  write("c:\\from\\client.kmx", "this year's");
  files.copyFile("c:\\from\\client.kmx", "c:\\to\\client.kmx");
  files.finishCopies("c:\\to");
  EXPECT_EQ(listing("c:\\to"), (std::vector<std::string>{"client.kmx", "~kmx-notes.tmp", "~kmx12.tmp"}));
  EXPECT_EQ(read("c:\\to\\client.kmx"), "this year's");

  // A working file's name that a killed copy of a process with the same number left is passed over.
  for (int n = 1; n <= 3; ++n)
    write("c:\\to\\~kmxcopy\\~kmx" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp", "stale");
  files.copyFile("c:\\from\\client.kmx", "c:\\to\\client.kmx");
  files.finishCopies("c:\\to");
  EXPECT_EQ(listing("c:\\to"), (std::vector<std::string>{"client.kmx", "~kmx-notes.tmp", "~kmx12.tmp"}));

  // A working folder that holds something else is left, with what it holds.
  write("c:\\to\\~kmxcopy\\keep.txt", "the user's");
  files.finishCopies("c:\\to");
  EXPECT_EQ(listing("c:\\to\\~kmxcopy"), std::vector<std::string>{"keep.txt"});
}

}  // namespace
