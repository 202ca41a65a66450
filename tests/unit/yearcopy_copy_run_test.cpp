// The copy run: every entry of the file list from the FROM folder into the TO folder, each after
// the readability probe; the count, or "Unable to copy files" and the end.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "failure.h"
#include "yearcopy_fixture.h"

namespace {

using Boxes = std::vector<std::pair<std::string, std::string>>;

// The boxes expected after runs successful runs, all alike: success(2, 2) is two boxes saying "2
// files successfully transferred", each titled "Success". The parentheses select the vector
// constructor that takes a count and a value.
Boxes success(int count, int runs = 1) {
  return Boxes(static_cast<std::size_t>(runs), {std::to_string(count) + " files successfully transferred", "Success"});
}
// Prompt and title carry the same text.
const Boxes kUnable{{"Unable to copy files", "Unable to copy files"}};

// The three names differ in case on purpose. The expected order a, B, c ignores case, whereas
// plain byte order would put B.KMX first. These strings must stay above kThree, which is built
// from them, since objects at this scope are initialised from top to bottom.
const std::string kA = std::string(kFrom) + "\\a.kmx";
const std::string kB = std::string(kFrom) + "\\B.KMX";
const std::string kC = std::string(kFrom) + "\\c.kmx";
const std::string kToA = std::string(kProgram) + "\\a.kmx";
const std::string kToB = std::string(kProgram) + "\\B.KMX";
const std::string kToC = std::string(kProgram) + "\\c.kmx";

// Must give the same text as NotingFiles::copyFile notes, because the two are compared as strings.
std::string copy(const std::string& source, const std::string& target) { return source + " -> " + target; }

// The table below fills this with designated initialisers, so the fields there must keep this
// order. A field left out takes its default: no extra action, the fixture's program folder, not
// ended.
struct CopyCase {
  const char* name;
  std::map<std::string, std::string> before;  // Windows path -> bytes, written before the start
  std::string programFolder = kProgram;       // where Dir2 starts
  // Runs when the file list has already been read, so a file deleted here is still listed.
  std::function<void(Yearcopy&)> thenUser;   // after the start, before the first click
  // Also serves as the switch for the second click: left empty, the run happens once.
  std::function<void(Yearcopy&)> betweenRuns;  // given: COPY is clicked twice
  std::vector<std::string> copies;            // the copy calls made, in order
  Boxes boxes;
  bool ended = false;
  // Windows path -> bytes afterwards, or absent. Every other file of `before` keeps its bytes,
  // and no file that is in neither list may appear anywhere.
  std::map<std::string, std::optional<std::string>> after;
};

// Makes GoogleTest show the case name in failure messages.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class YearcopyCopyRun : public Yearcopy, public ::testing::WithParamInterface<CopyCase> {
 public:
  // e: shows c:'s folders under another letter: one file by two paths.
  YearcopyCopyRun() { desktop.drives().map('e', root_ / "c"); }
};

// Plays one case from start to finish, then checks the calls, the boxes and the whole disk. The
// files and the program folder have to be in place before start(), because the lists read the disk
// while the window is built.
TEST_P(YearcopyCopyRun, CopiesTheListedFiles) {
  const CopyCase& c = GetParam();
  for (const auto& [path, bytes] : c.before) write(path, bytes);
  desktop.setProgramFolder(c.programFolder);
  start();
  // Start-up must be silent, so that the boxes compared later come from the copy runs alone.
  ASSERT_TRUE(desktop.messageBoxes().empty());
  if (c.thenUser) c.thenUser(*this);
  // Read after thenUser, since picking another drive changes the list. What must stay the same is
  // the list as it was at the first click.
  const auto listed = entries();

  desktop.click(app->Command1);
  if (c.betweenRuns) {
    c.betweenRuns(*this);
    desktop.click(app->Command1);
  }

  // A copy is noted before it is passed on, so one that fails is in the list too. In
  // ReadOnlyTarget the copy of B is expected here although its target keeps the old bytes.
  EXPECT_EQ(noting.copies, c.copies);
  EXPECT_EQ(boxes(), c.boxes);
  EXPECT_EQ(desktop.ended(), c.ended);
  EXPECT_TRUE(desktop.unhandledFailures().empty());
  // The readability probe opens the source, and it must have closed it again before the copy of
  // that file begins.
  EXPECT_FALSE(noting.openDuringCopy);
  EXPECT_FALSE(files.fileOpen());
  EXPECT_EQ(entries(), listed);  // the run does not reread the list

  // An entry without bytes means that the file must be absent.
  for (const auto& [path, bytes] : c.after) {
    if (bytes) {
      EXPECT_EQ(read(path), *bytes) << path;
    } else {
      EXPECT_FALSE(exists(path)) << path;
    }
  }
  // An entry in after overrides the one in before for the same path. What is left over must be
  // unchanged, so a case with an empty after, such as SameFolderLeavesTheFilesAlone, still checks
  // its three sources.
  for (const auto& [path, bytes] : c.before) {
    if (!c.after.count(path)) {
      EXPECT_EQ(read(path), bytes) << path;
    }
  }
  // Nothing else anywhere: no temporary file left, no file copied that should not be.
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
    if (!e.is_regular_file()) continue;
    // With an error code, equivalent() returns false for a path that is gone instead of throwing.
    // SourceDeletedAfterListing needs this, as its B is in before but no longer on the disk.
    std::error_code ec;
    bool known = false;
    // Compares the files themselves and not their names, so a file reached through e: counts as
    // the same one reached through c:.
    for (const auto& [path, bytes] : c.before) known = known || std::filesystem::equivalent(host(path), e.path(), ec);
    // Paths expected to be absent do not make a file known.
    for (const auto& [path, bytes] : c.after) known = known || (bytes && std::filesystem::equivalent(host(path), e.path(), ec));
    EXPECT_TRUE(known) << "unexpected file " << e.path();
  }
  // Nor the copy's working folder, however the run ended.
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_))
    EXPECT_FALSE(e.is_directory() && e.path().filename() == "~kmxcopy") << "left behind: " << e.path();
}

const std::map<std::string, std::string> kThree{{kA, "client A"}, {kB, "client B"}, {kC, "client C"}};
// What two killed copies left in the TO folder: a working file, and an earlier version's
// temporary file beside the targets.
const std::string kKilledWorkFile = std::string(kProgram) + "\\~kmxcopy\\~kmx4120-7.tmp";
const std::string kKilledTempFile = std::string(kProgram) + "\\~kmx4120-1740000.tmp";
const std::map<std::string, std::string> kKilled{{kKilledWorkFile, "half a copy"}, {kKilledTempFile, "half a copy"}};

// Takes the first map by value, so the shared constants stay as they are. insert() does not
// replace a key already present, so on a clash the bytes in files win. with(kThree, {{kToB, ...}})
// gives four files: the three sources and an old target.
std::map<std::string, std::string> with(std::map<std::string, std::string> files,
                                        const std::map<std::string, std::string>& more) {
  files.insert(more.begin(), more.end());
  return files;
}

// A failing run stops at the first bad file and keeps what it has done. With B deleted after
// listing, A is copied, B fails at the probe, so no copy of B is noted, and C is not tried. With a
// read-only target for B, the probe passes and the copy itself fails, so two copies are noted. An
// empty list gives no copy and no box at all, not a count of 0. In TwoRunsCopyEverythingTwice the
// target is altered between the clicks, so its final bytes prove that the second run wrote it
// again.
INSTANTIATE_TEST_SUITE_P(
    Cases, YearcopyCopyRun,
    ::testing::Values(
        CopyCase{.name = "NoClientFiles",
                 .before = {{std::string(kFrom) + "\\notes.txt", "n"}},
                 .copies = {},
                 .boxes = {},
                 .after = {{std::string(kProgram) + "\\notes.txt", std::nullopt}}},
        CopyCase{.name = "OneFile",
                 .before = {{kA, "client A"}},
                 .copies = {copy(kA, kToA)},
                 .boxes = success(1),
                 .after = {{kToA, "client A"}}},
        CopyCase{.name = "ThreeFiles",
                 .before = kThree,
                 .copies = {copy(kA, kToA), copy(kB, kToB), copy(kC, kToC)},
                 .boxes = success(3),
                 .after = {{kToA, "client A"}, {kToB, "client B"}, {kToC, "client C"}}},
        CopyCase{.name = "ToTheRootOfADrive",
                 .before = {{kA, "client A"}},
                 .programFolder = "d:\\",
                 .copies = {copy(kA, "d:\\a.kmx")},
                 .boxes = success(1),
                 .after = {{"d:\\a.kmx", "client A"}}},
        CopyCase{.name = "FromTheRootOfADrive",
                 .before = {{"d:\\x.kmx", "client X"}, {std::string(kFrom) + "\\notes.txt", "n"}},
                 .thenUser = [](Yearcopy& t) { t.desktop.pick(t.app->Drive1, 1); },
                 .copies = {copy("d:\\x.kmx", std::string(kProgram) + "\\x.kmx")},
                 .boxes = success(1),
                 .after = {{std::string(kProgram) + "\\x.kmx", "client X"}}},
        CopyCase{.name = "ReplacesATargetOfTheSameName",
                 .before = {{kA, "client A"}, {kToA, "last year's much longer copy of A"}},
                 .copies = {copy(kA, kToA)},
                 .boxes = success(1),
                 .after = {{kToA, "client A"}}},
        CopyCase{.name = "HighlightedEntryMakesNoDifference",
                 .before = kThree,
                 .thenUser = [](Yearcopy& t) { t.app->File1.select(1); },
                 .copies = {copy(kA, kToA), copy(kB, kToB), copy(kC, kToC)},
                 .boxes = success(3),
                 .after = {{kToA, "client A"}, {kToB, "client B"}, {kToC, "client C"}}},
        CopyCase{.name = "OtherFilesAreLeftAlone",
                 .before = {{kA, "client A"},
                            {std::string(kFrom) + "\\notes.txt", "n"},
                            {std::string(kFrom) + "\\a.kmx.bak", "old"},
                            {std::string(kProgram) + "\\notes.txt", "mine"}},
                 .copies = {copy(kA, kToA)},
                 .boxes = success(1),
                 .after = {{kToA, "client A"},
                           {std::string(kProgram) + "\\a.kmx.bak", std::nullopt},
                           {std::string(kProgram) + "\\notes.txt", "mine"}}},
        CopyCase{.name = "TwoRunsCopyEverythingTwice",
                 .before = {{kA, "client A"}, {kB, "client B"}},
                 .betweenRuns = [](Yearcopy& t) { t.write(kToA, "changed after the first run"); },
                 .copies = {copy(kA, kToA), copy(kB, kToB), copy(kA, kToA), copy(kB, kToB)},
                 .boxes = success(2, 2),
                 .after = {{kToA, "client A"}, {kToB, "client B"}}},
        CopyCase{.name = "SourceDeletedAfterListing",
                 .before = kThree,
                 .thenUser = [](Yearcopy& t) { std::filesystem::remove(t.host(kB)); },
                 .copies = {copy(kA, kToA)},  // B fails at the probe, before its copy
                 .boxes = kUnable,
                 .ended = true,
                 .after = {{kB, std::nullopt}, {kToA, "client A"}, {kToB, std::nullopt}, {kToC, std::nullopt}}},
        CopyCase{.name = "ReadOnlyTarget",
                 .before = with(kThree, {{kToB, "last year's B"}}),
                 .thenUser = [](Yearcopy& t) { t.makeReadOnly(kToB); },
                 .copies = {copy(kA, kToA), copy(kB, kToB)},
                 .boxes = kUnable,
                 .ended = true,
                 .after = {{kToA, "client A"}, {kToB, "last year's B"}, {kToC, std::nullopt}}},
        CopyCase{.name = "AKilledCopysLeftoversAreClearedAway",
                 .before = with(with(kThree, kKilled), {{kToA, "last year's A"}}),
                 .copies = {copy(kA, kToA), copy(kB, kToB), copy(kC, kToC)},
                 .boxes = success(3),
                 .after = {{kToA, "client A"}, {kToB, "client B"}, {kToC, "client C"},
                           {kKilledWorkFile, std::nullopt}, {kKilledTempFile, std::nullopt}}},
        CopyCase{.name = "AKilledCopysLeftoversAreClearedAwayWhenTheRunFails",
                 .before = with(with(kThree, kKilled), {{kToB, "last year's B"}}),
                 .thenUser = [](Yearcopy& t) { t.makeReadOnly(kToB); },
                 .copies = {copy(kA, kToA), copy(kB, kToB)},
                 .boxes = kUnable,
                 .ended = true,
                 .after = {{kToA, "client A"}, {kToB, "last year's B"}, {kToC, std::nullopt},
                           {kKilledWorkFile, std::nullopt}, {kKilledTempFile, std::nullopt}}},
        CopyCase{.name = "SameFolderLeavesTheFilesAlone",
                 .before = kThree,
                 .programFolder = kFrom,
                 .copies = {copy(kA, kA), copy(kB, kB), copy(kC, kC)},
                 .boxes = success(3),
                 .after = {}},
        CopyCase{.name = "SameFolderByAnotherDrive",
                 .before = kThree,
                 .programFolder = "e:\\2020 Kestrelmark",
                 .copies = {copy(kA, "e:\\2020 Kestrelmark\\a.kmx"), copy(kB, "e:\\2020 Kestrelmark\\B.KMX"),
                            copy(kC, "e:\\2020 Kestrelmark\\c.kmx")},
                 .boxes = success(3),
                 .after = {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Kept apart from the table because its failure is injected into the file services and not set up
// on the disk.
class YearcopyCopyRunSteps : public Yearcopy {};

TEST_F(YearcopyCopyRunSteps, AFileThatCannotBeReadStopsTheRunBeforeItsCopy) {
  write(kA, "client A");
  write(kB, "client B");
  write(kC, "client C");
  start();
  // Fails a single open for input. The first probe of the run is the one for A, so it meets this
  // failure, and B and C, though readable, must not be reached.
  files.failOnce(sim::FileOp::OpenForInput, platform::kPermissionDenied);  // A is locked by another program
  desktop.click(app->Command1);
  // An empty list shows that the probe comes before the copy call, since even a failing copy would
  // have been noted.
  EXPECT_TRUE(noting.copies.empty());
  EXPECT_EQ(boxes(), kUnable);
  EXPECT_TRUE(desktop.ended());
  EXPECT_FALSE(exists(kToA));
}

}  // namespace
