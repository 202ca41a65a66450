// The drive, directory and file lists on the simulated volumes: what they show, how a path is
// resolved, and that a failure leaves a list as it was.
#include <functional>
#include <string>
#include <vector>

#include "failure.h"
#include "sim_fixture.h"
#include "ui/folder_lists.h"
#include "ui/form.h"

namespace {

// Drives d: (labelled) and e: (no medium) beside c:, mapped before any list reads them.
class ThreeDrives : public SimWindows {
 protected:
  // A base constructor runs before the member initialisers of FolderLists, which puts the mapping
  // ahead of the lists built there.
  ThreeDrives() {
    std::filesystem::create_directories(root_ / "d");
    desktop.drives().map('d', root_ / "d", "DATA");
    desktop.drives().map('e', root_ / "e", "", /*ready=*/false);
    for (const char* folder : {"c:\\work\\beta", "c:\\work\\Alpha", "c:\\work\\gamma\\deep"})
      std::filesystem::create_directories(host(folder));
  }
};

// The lists are references handed out by form, so form has to be declared first. Nothing here
// connects them: setting the path of dirs leaves kmx where it was, and tests set each one
// themselves.
class FolderLists : public ThreeDrives {
 protected:
  ui::Form form{desktop, ui::FormArgs{"Test", {0, 0, 3000, 2000}}};
  ui::DriveList& drives = form.addDriveList({"Drive", {}, 0});
  ui::DirList& dirs = form.addDirList({"Dir", {}, 1});
  ui::FileList& kmx = form.add(ui::FileListArgs{{"File", {}, 2}, "*.kmx"});
};

// Flattens a row to one string: a space for each level of depth, the text, and " *" on the current
// folder. Depth 1, "work", current gives " work *".
std::vector<std::string> texts(const std::vector<ui::DirRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(std::string(static_cast<std::size_t>(r.depth), ' ') + r.text + (r.current ? " *" : ""));
  return out;
}

TEST_F(FolderLists, StartAtTheCurrentFolderAndItsDrive) {
  EXPECT_EQ(drives.drive(), "c:");
  // e: is counted though it has no medium. ASSERT stops the test here if the count is off, before
  // the next line indexes the rows.
  ASSERT_EQ(drives.drives().size(), 3u);
  EXPECT_EQ(drives.drives()[1].text(), "d: [DATA]");
  EXPECT_EQ(dirs.path(), "c:\\work");
  EXPECT_EQ(kmx.path(), "c:\\work");
  EXPECT_EQ(texts(dirs.rows()), (std::vector<std::string>{"c:\\", " work *", "  Alpha", "  beta", "  gamma"}));
  // The row's text is the bare name, while its path is the full one.
  EXPECT_EQ(dirs.rows()[4].path, "c:\\work\\gamma");
}

// Siblings of the folders on the way are left out: under deep there is no Alpha or beta.
TEST_F(FolderLists, DirectoryRowsAreAncestorsTheFolderThenItsSubfolders) {
  dirs.setPath("c:\\work\\gamma\\deep");
  EXPECT_EQ(texts(dirs.rows()), (std::vector<std::string>{"c:\\", " work", "  gamma", "   deep *"}));
  // open takes a row index into the rows as they stand now; row 1 is "work" and row 0 the root.
  dirs.open(1);  // up to an ancestor
  EXPECT_EQ(dirs.path(), "c:\\work");
  dirs.open(0);
  EXPECT_EQ(dirs.path(), "c:\\");  // only a root ends in a backslash
  EXPECT_EQ(dirs.rows()[1].path, "c:\\users");
}

TEST_F(FolderLists, APathIsResolvedAgainstTheListAndADriveTextMeansThatDrivesCurrentFolder) {
  struct Case {
    std::string text;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"c:\\work\\beta", "c:\\work\\beta"},
      {"..\\gamma", "c:\\work\\gamma"},   // relative to the list's folder, not the process's
      {"\\users\\user1", "c:\\users\\user1"},
      {"d: [DATA]", "d:\\"},             // only the letter counts
      {"c:", "c:\\work"},                 // c:'s current folder
      {"c:\\work\\gamma\\", "c:\\work\\gamma"},
  };
  dirs.setPath("c:\\work\\beta");
  // The cases build on one another: "..\gamma" starts from beta, and "c:" is asked while the list
  // stands on d:, so its answer cannot come from the list's own folder.
  for (const auto& c : cases) {
    dirs.setPath(c.text);
    EXPECT_EQ(dirs.path(), c.path) << c.text;
  }
}

TEST_F(FolderLists, SettingThePathRunsTheChangeHandlerInsideTheAssignment) {
  std::vector<std::string> seen;
  // The handler reads the path back, so the test also shows that the new path is in place before
  // the handler runs.
  dirs.onChange = [&] { seen.push_back(dirs.path()); };
  dirs.setPath("c:\\work\\beta");
  EXPECT_EQ(seen, std::vector<std::string>{"c:\\work\\beta"});

  // The handler's failure passes through; the list has moved already.
  dirs.onChange = [&] { throw platform::Failure(platform::kPathFileAccess, "handler"); };
  EXPECT_EQ(failureCode([&] { dirs.setPath("c:\\work"); }), platform::kPathFileAccess);
  EXPECT_EQ(dirs.path(), "c:\\work");
}

TEST_F(FolderLists, AFolderThatCannotBeShownFailsAndLeavesTheListsAsTheyWere) {
  write("c:\\work\\a.kmx", "");
  // The list was filled when the fixture was built, before a.kmx existed; setting the path reads
  // the folder again.
  kmx.setPath("c:\\work");
  std::filesystem::create_directories(host("c:\\locked"));
  // The c:\locked case needs a process that is not root, for which the mode bits do not count.
  std::filesystem::permissions(host("c:\\locked"), std::filesystem::perms::none);
  struct Case {
    const char* text;
    int code;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"e:", platform::kDeviceUnavailable, "Drive e: is not ready."},
      {"q:\\x", platform::kDeviceUnavailable, "Drive q: is not ready."},
      {"c:\\nowhere", platform::kPathNotFound, "The folder c:\\nowhere does not exist."},
      {"c:\\work\\a.kmx", platform::kPathNotFound, "The folder c:\\work\\a.kmx does not exist."},
      {"c:\\locked", platform::kPathFileAccess, "The folder c:\\locked cannot be read."},
  };
  int changes = 0;
  dirs.onChange = [&] { ++changes; };
  const auto rowsBefore = dirs.rows();
  for (const auto& c : cases) {
    // Both lists must refuse a path with the same code and the same message, so each case goes
    // through both.
    for (const auto& set : std::vector<std::function<void()>>{[&] { dirs.setPath(c.text); }, [&] { kmx.setPath(c.text); }}) {
      try {
        set();
        ADD_FAILURE() << c.text << " did not fail";
      } catch (const platform::Failure& f) {
        EXPECT_EQ(f.code(), c.code) << c.text;
        EXPECT_STREQ(f.what(), c.message);
      }
    }
  }
  // A refused path does not reach the change handler.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(dirs.path(), "c:\\work");
  EXPECT_EQ(dirs.rows(), rowsBefore);
  EXPECT_EQ(kmx.path(), "c:\\work");
  EXPECT_EQ(kmx.listCount(), 1);
}

TEST_F(FolderLists, FileListShowsMatchingFilesOnlySortedWithoutRegardToCase) {
  for (const char* name : {"b.kmx", "c.KMX", "A.kmx", "d.kmx.bak", "e.kmxy", "kmx", "notes.txt", "_x.kmx"})
    write(std::string("c:\\work\\") + name, "x");
  // A folder whose name fits the pattern must stay out of the file list.
  std::filesystem::create_directories(host("c:\\work\\folder.kmx"));
  kmx.setPath("c:\\work");
  std::vector<std::string> names;
  for (int i = 0; i < kmx.listCount(); ++i) names.push_back(kmx.entry(i));
  // "_x" before "A" fixes the folding: '_' is 95 and 'a' is 97, so it comes first against lower
  // case, while against 'A', 65, it would come last.
  EXPECT_EQ(names, (std::vector<std::string>{"_x.kmx", "A.kmx", "b.kmx", "c.KMX"}));
}

TEST(ListPattern, MatchesWholeNamesWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // "*" may stand for nothing (".kmx"), "?" takes exactly one character ("a12.txt" fails), and
  // "*.*" also takes a name without a dot. In "x.kmx.kmx" the star has to reach past the first
  // ".kmx" for the match to end with the name.
  const std::vector<Case> cases = {
      {"c.KMX", "*.kmx", true},     {"d.kmx.bak", "*.kmx", false}, {"a.kmxy", "*.kmx", false},
      {".kmx", "*.kmx", true},      {"kmx", "*.kmx", false},       {"a.b.kmx", "*.kmx", true},
      {"readme", "*.*", true},      {"a1.txt", "a?.TXT", true},    {"a12.txt", "a?.txt", false},
      {"x.kmx.kmx", "*.kmx", true},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST_F(FolderLists, PickingADriveRaisesTheChangeOnlyForAnotherDrive) {
  int changes = 0;
  drives.onChange = [&] { ++changes; };
  drives.pick(0);  // the drive it shows already
  EXPECT_EQ(changes, 0);
  drives.pick(1);
  EXPECT_EQ(changes, 1);
  // After the pick the text carries the label, a form that DirList::setPath accepts as the letter
  // alone.
  EXPECT_EQ(drives.drive(), "d: [DATA]");
}

}  // namespace
