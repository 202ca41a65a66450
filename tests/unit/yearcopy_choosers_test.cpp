// The FROM and TO folder choosers: each drive list moves its directory list, the FROM folder
// moves the file list, the TO side never reaches the FROM side, and a failed choice is undone.
#include <string>
#include <vector>

#include "yearcopy_fixture.h"

namespace {

// Puts known files on both drives and opens the window in the constructor, so a test body starts
// with filled lists. c: has a client file at two depths and none in its root, and d: has two in
// its root and one below.
class YearcopyChoosers : public Yearcopy {
 public:
  // The files must be written before start(), because the window's lists read their folders as it
  // is built.
  YearcopyChoosers() {
    write("c:\\2020 Kestrelmark\\a.kmx", "a");
    write("c:\\2020 Kestrelmark\\Old\\old.kmx", "o");
    write("d:\\d1.kmx", "1");
    write("d:\\d2.KMX", "2");
    write("d:\\Backup\\b.kmx", "b");
    start();
  }

  // Matches the whole row text exactly. A missing row adds a non-fatal failure that prints the
  // rows present, and the -1 still goes on to the caller's open().
  int row(const ui::DirList& list, const std::string& text) const {
    for (std::size_t i = 0; i < list.rows().size(); ++i)
      if (list.rows()[i].text == text) return static_cast<int>(i);
    std::string rows;
    for (const auto& r : list.rows()) rows += " " + r.text;
    ADD_FAILURE() << "expected a row " << text << ", the list has" << (rows.empty() ? " none" : rows);
    return -1;
  }

  // What the FROM and TO sides show, to compare before and after.
  struct Sides {
    std::string drive1, dir1, file1, drive2, dir2;
    std::vector<std::string> entries;
    // Compares the fields one by one, entries included, so one EXPECT_EQ on Sides also catches a
    // side that moved when it should have stayed.
    bool operator==(const Sides&) const = default;
  };
  Sides sides() const {
    return {app->Drive1.drive(), app->Dir1.path(), app->File1.path(), app->Drive2.drive(), app->Dir2.path(), entries()};
  }
  // Position in the drive list, counted from 0: c: is row 0 and d: is row 1.
  static constexpr int kDriveD = 1;
};

TEST_F(YearcopyChoosers, ADrivePickedOnTheFromSideMovesTheFolderAndTheFiles) {
  desktop.pick(app->Drive1, kDriveD);
  // The TO half still shows c: and kProgram. d2.KMX is expected beside d1.kmx, so the file list
  // must match the extension in either case.
  EXPECT_EQ(sides(), (Sides{"d: [DATA]", "d:\\", "d:\\", "c:", kProgram, {"d1.kmx", "d2.KMX"}}));
  EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(YearcopyChoosers, AFolderOpenedOnTheFromSideMovesTheFilesOnly) {
  desktop.open(app->Dir1, row(app->Dir1, "Old"));
  EXPECT_EQ(sides(), (Sides{"c:", "c:\\2020 Kestrelmark\\Old", "c:\\2020 Kestrelmark\\Old", "c:", kProgram, {"old.kmx"}}));
  desktop.open(app->Dir1, row(app->Dir1, "c:\\"));
  EXPECT_EQ(app->File1.path(), "c:\\");
  EXPECT_TRUE(entries().empty());
}

TEST_F(YearcopyChoosers, TheToSideNeverReachesTheFromSide) {
  const Sides before = sides();
  desktop.pick(app->Drive2, kDriveD);
  EXPECT_EQ(sides(), (Sides{"c:", kFrom, kFrom, "d: [DATA]", "d:\\", before.entries}));
  desktop.open(app->Dir2, row(app->Dir2, "Backup"));
  EXPECT_EQ(sides(), (Sides{"c:", kFrom, kFrom, "d: [DATA]", "d:\\Backup", before.entries}));
  // Selecting a file must leave both folders where they are.
  app->File1.select(0);
  EXPECT_EQ(app->Dir1.path(), kFrom);
  EXPECT_EQ(app->Dir2.path(), "d:\\Backup");
}

// One way for a choice to fail. spoil runs after the window is up, so the lists still offer the
// drive or folder that can no longer be opened, and choose then picks it.
struct FailedChoice {
  const char* name;
  std::function<void(YearcopyChoosers&)> spoil;  // what happens to the machine before the choice
  std::function<void(YearcopyChoosers&)> choose;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FailedChoice& c, std::ostream* os) { *os << c.name; }

class YearcopyFailedChoice : public YearcopyChoosers, public ::testing::WithParamInterface<FailedChoice> {};

TEST_P(YearcopyFailedChoice, PutsTheListsBackAndTellsTheUser) {
  // Taken before spoil, so it holds the state that the undo must restore.
  const Sides before = sides();
  GetParam().spoil(*this);
  GetParam().choose(*this);
  EXPECT_EQ(sides(), before);
  // An ASSERT, because the next line indexes the first box.
  ASSERT_EQ(desktop.messageBoxes().size(), 1u);
  EXPECT_EQ(desktop.messageBoxes()[0].prompt, GetParam().message);
  EXPECT_FALSE(desktop.ended());
  EXPECT_TRUE(desktop.unhandledFailures().empty());

  // The choosers go on working.
  desktop.open(app->Dir1, row(app->Dir1, "c:\\"));
  EXPECT_EQ(app->File1.path(), "c:\\");
}

// Maps d: a second time over the same folder, now not ready, in place of the fixture's mapping.
void driveDNotReady(YearcopyChoosers& t) { t.desktop.drives().map('d', t.root_ / "d", "DATA", /*ready=*/false); }

INSTANTIATE_TEST_SUITE_P(
    Cases, YearcopyFailedChoice,
    ::testing::Values(
        FailedChoice{"FromDriveNotReady", driveDNotReady,
                     [](YearcopyChoosers& t) { t.desktop.pick(t.app->Drive1, YearcopyChoosers::kDriveD); },
                     "Drive d: is not ready."},
        FailedChoice{"ToDriveNotReady", driveDNotReady,
                     [](YearcopyChoosers& t) { t.desktop.pick(t.app->Drive2, YearcopyChoosers::kDriveD); },
                     "Drive d: is not ready."},
        FailedChoice{"FromFolderRemovedAfterListing",
                     [](YearcopyChoosers& t) { std::filesystem::remove_all(t.host("c:\\2020 Kestrelmark\\Old")); },
                     [](YearcopyChoosers& t) { t.desktop.open(t.app->Dir1, t.row(t.app->Dir1, "Old")); },
                     "The folder c:\\2020 Kestrelmark\\Old does not exist."},
        FailedChoice{"FromFolderUnreadable",
                     [](YearcopyChoosers& t) {
                       // The folder stays in existence but cannot be listed, which must give a
                       // different message from the removed folder of the case before.
                       std::filesystem::permissions(t.host("c:\\2020 Kestrelmark\\Old"), std::filesystem::perms::none);
                     },
                     [](YearcopyChoosers& t) { t.desktop.open(t.app->Dir1, t.row(t.app->Dir1, "Old")); },
                     "The folder c:\\2020 Kestrelmark\\Old cannot be read."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
