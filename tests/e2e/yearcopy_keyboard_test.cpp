// The copy window from the keyboard: the tab walk, a typed letter reaching the drive list, Esc
// ending the program from any control, and Enter, which runs no button but opens a folder.
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "yearcopy_fixture.h"

namespace e2e {
namespace {

bool dropped(const Control& combo) { return SendMessageW(combo.hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0; }

class CopyKeys : public CopyTest {
 protected:
  // Last year's folder with a client file, and a subfolder with one of its own; the program
  // started there, with the focus on Drive1.
  void startAtFirstFocus() {
    makeFolder(kLastYear);
    makeFolder(kLastYear + "\\Archive");
    writeFile(kLastYear + "\\smith.kmx", "Smith's file");
    writeFile(kLastYear + "\\Archive\\old.kmx", "old");
    start();
    window().bringToFront();
    if (!waitUntil([&] { return focusName() == "Drive1"; }, Millis{3000}))
      throw StepFailed("expected the focus on Drive1 at start, it is on " + focusName());
  }

  std::string focusName() {
    const HWND focus = window().focus();
    if (!focus) return "(no focus)";
    const std::vector<std::pair<const char*, Control>> named = {
        {"Drive1", drive1()}, {"Dir1", dir1()},           {"Drive2", drive2()}, {"Dir2", dir2()},
        {"COPY", copyButton()}, {"EXIT", exitButton()}, {"File1", file1()}};
    for (const auto& [name, c] : named) {
      if (c.hwnd == focus) return name;
    }
    return focus == window().handle() ? "(the window itself)" : "(a window outside the controls)";
  }

  // Presses the key and waits for the focus to leave where it was; returns where it went.
  std::string pressAndFollowFocus(const Key& key) {
    const std::string before = focusName();
    window().press({key});
    if (!waitUntil([&] { return !program().running() || focusName() != before; }, Millis{3000}))
      throw StepFailed("expected " + describe(key) + " to move the focus from " + before + ", it stayed");
    if (!program().running()) throw StepFailed("expected " + describe(key) + " to move the focus, the program ended");
    return focusName();
  }

  void tabTo(const std::string& name) {
    for (int step = 0; focusName() != name; ++step) {
      if (step > 8) throw StepFailed("expected Tab to reach " + name + ", the focus is on " + focusName());
      pressAndFollowFocus(keys::Tab);
    }
  }

  std::vector<std::string> filesShown() { return listBoxRows(file1().hwnd); }
};

TEST_F(CopyKeys, TabWalksTheTabIndexesAndShiftTabWalksBack) {
  startAtFirstFocus();
  const std::vector<std::string> forward = {"Dir1", "Drive2", "Dir2", "COPY", "EXIT", "File1", "Drive1"};
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < forward.size(); ++i) walked.push_back(pressAndFollowFocus(keys::Tab));
  EXPECT_EQ(walked, forward);
  const std::vector<std::string> back(forward.rbegin() + 1, forward.rend());
  walked.clear();
  for (std::size_t i = 0; i < back.size(); ++i) walked.push_back(pressAndFollowFocus(keys::ShiftTab));
  EXPECT_EQ(walked, back);
}

// A fresh prefix has the drives c: and z:.
TEST_F(CopyKeys, ALetterTypedInTheDriveListMovesItAndTheFolderListToThatDrive) {
  startAtFirstFocus();
  window().press({keys::letter('z')});
  EXPECT_TRUE(waitUntil([&] { return chosen(drive1()) == "z:"; }, Millis{3000})) << "Drive1 shows " << chosen(drive1());
  EXPECT_TRUE(waitUntil([&] { return listBoxRows(dir1().hwnd).front() == "z:\\"; }, Millis{3000}));
  window().press({keys::letter('c')});
  EXPECT_TRUE(waitUntil([&] { return chosen(drive1()) == "c:"; }, Millis{3000})) << "Drive1 shows " << chosen(drive1());
  // c:'s current folder is the start-up folder.
  EXPECT_TRUE(waitUntil([&] { return listBoxRows(dir1().hwnd) == std::vector<std::string>{"c:\\", "Kestrelmark 2021"}; },
                        Millis{3000}));
  EXPECT_TRUE(program().running());
}

class CopyEsc : public CopyKeys, public ::testing::WithParamInterface<const char*> {};

TEST_P(CopyEsc, EndsTheProgramWhereverTheFocusIs) {
  startAtFirstFocus();
  tabTo(GetParam());
  window().press({keys::Esc});
  EXPECT_EQ(program().waitExit(Millis{5000}), 0u);
  EXPECT_FALSE(fileExists(kInstalled + "\\smith.kmx")) << "Esc copied";
}

INSTANTIATE_TEST_SUITE_P(Focus, CopyEsc, ::testing::Values("Dir1", "File1", "COPY", "EXIT"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(CopyKeys, EnterOnCopyCopiesNothing) {
  startAtFirstFocus();
  tabTo("COPY");
  window().press({keys::Enter});
  pressAndFollowFocus(keys::Tab);  // handled after the Enter
  const std::optional<MessageBoxInfo> box = findMessageBox(program().id());
  EXPECT_FALSE(box) << "a message box opened, " << describe(*box);
  EXPECT_FALSE(fileExists(kInstalled + "\\smith.kmx")) << "Enter copied";
}

TEST_F(CopyKeys, EnterInTheFolderListOpensTheHighlightedFolder) {
  startAtFirstFocus();
  tabTo("Dir1");
  ASSERT_EQ(filesShown(), std::vector<std::string>{"smith.kmx"});
  window().press({keys::Down, keys::Enter});  // from "2020 Kestrelmark" down to "Archive"
  EXPECT_TRUE(waitUntil([&] { return filesShown() == std::vector<std::string>{"old.kmx"}; }, Millis{3000}))
      << "File1 shows " << filesShown().size() << " files";
  EXPECT_TRUE(program().running());
}

// An open drop-down list takes Enter and Esc to close; Esc's character then still ends the
// program.
struct DroppedCase {
  const char* name;
  Key key;
  bool ends;
};

void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }

class CopyDropped : public CopyKeys, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(CopyDropped, TheDriveListClosesOnTheKey) {
  startAtFirstFocus();
  window().press({keys::F4});
  ASSERT_TRUE(waitUntil([&] { return dropped(drive1()); }, Millis{3000})) << "F4 did not open Drive1";
  window().press({keys::Down, GetParam().key});
  if (GetParam().ends) {
    EXPECT_EQ(program().waitExit(Millis{5000}), 0u);
    return;
  }
  EXPECT_TRUE(waitUntil([&] { return !dropped(drive1()); }, Millis{3000})) << "Drive1 stays open";
  EXPECT_TRUE(waitUntil([&] { return chosen(drive1()) == "z:"; }, Millis{3000})) << "Drive1 shows " << chosen(drive1());
  EXPECT_TRUE(waitUntil([&] { return listBoxRows(dir1().hwnd).front() == "z:\\"; }, Millis{3000}));
  EXPECT_TRUE(program().running());
}

INSTANTIATE_TEST_SUITE_P(Keys, CopyDropped,
                         ::testing::Values(DroppedCase{"Enter", keys::Enter, false}, DroppedCase{"Esc", keys::Esc, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
