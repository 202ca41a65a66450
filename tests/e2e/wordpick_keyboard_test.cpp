// The selector from the keyboard: a button runs on Space while it has the focus or on Alt with
// its access letter; a letter typed alone and Enter run none, wherever Tab put the focus.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "wordpick_associations.h"

namespace e2e {
namespace {

// A ".doc" program in a folder with an "&" in its name: the command-line button's caption then
// has the access key D.
const std::string kAmpersandWord = "C:\\Program Files\\R&D\\WINWORD.EXE";

class SelectorKeys : public AssociationTest {
 protected:
  // Starts, with ".doc" going to kAmpersandWord when asked, and waits for the start focus.
  void startAtFirstFocus(bool ampersandWord) {
    if (ampersandWord) {
      placeProgram(kAmpersandWord);
      associate(".doc", "Word.Document.8", kAmpersandWord, "Microsoft Word 97 - 2003 Document");
    }
    start();
    window().bringToFront();
    if (!waitUntil([&] { return focusName() == "Command1"; }, Millis{3000}))
      throw StepFailed("expected the focus on Command1 at start, it is on " + focusName());
  }

  // A Tab still moves the focus: input is handled in order, so every key before it has been
  // handled, and none of them ended the program, opened a box or recorded a choice.
  void expectTheKeysDidNothing() {
    pressAndFollowFocus(keys::Tab);
    const std::optional<MessageBoxInfo> box = findMessageBox(program().id());
    EXPECT_FALSE(box) << "a message box opened, " << describe(*box);
    EXPECT_FALSE(fileExists(settingsFile())) << settingsFile() << " was written";
  }
};

// ---- Keys that run no button -----------------------------------------------------------------

struct IdleKeyCase {
  const char* name;
  bool ampersandWord;
  const char* focus;  // where Tab puts the focus before the key
  Key key;
};

void PrintTo(const IdleKeyCase& c, std::ostream* os) { *os << c.name; }

class SelectorIdleKey : public SelectorKeys, public ::testing::WithParamInterface<IdleKeyCase> {};

TEST_P(SelectorIdleKey, RunsNoButton) {
  startAtFirstFocus(GetParam().ampersandWord);
  tabTo(GetParam().focus);
  window().press({GetParam().key});
  expectTheKeysDidNothing();
}

const std::vector<IdleKeyCase> kIdleKeyCases = {
    // "x", E&xit's access letter, typed without Alt.
    {"XAtStart", false, "Command1", keys::letter('x')},
    {"XOnExit", false, "Command7", keys::letter('x')},
    {"XOnHelp", false, "Command8", keys::letter('x')},
    // "d", the access letter that the discovery put into the command-line button's caption.
    {"DAtStart", true, "Command1", keys::letter('d')},
    {"DOnTheCommandLineButton", true, "Command10", keys::letter('d')},
    // Enter on a button that Tab reached.
    {"EnterOnExit", false, "Command7", keys::Enter},
    {"EnterOnHelp", false, "Command8", keys::Enter},
    {"EnterOnClearPreferences", false, "Command9", keys::Enter},
    {"EnterOnTheCommandLineButton", true, "Command10", keys::Enter},
};

INSTANTIATE_TEST_SUITE_P(Keys, SelectorIdleKey, ::testing::ValuesIn(kIdleKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter runs no button, so no button may look as if it would.
TEST_F(SelectorKeys, NoButtonBecomesTheDefaultButtonOnTheTabWalk) {
  startAtFirstFocus(true);
  std::vector<std::string> walk;
  do {
    walk.push_back(pressAndFollowFocus(keys::Tab));
    for (const Control& c : window().controls()) {
      if (c.className != "Button") continue;
      EXPECT_NE(c.style & BS_TYPEMASK, BS_DEFPUSHBUTTON) << "focus on " << walk.back() << ": " << describe(c);
    }
  } while (walk.back() != "Command1" && walk.size() <= kSelectorControls.size());
}

// ---- Keys that run a button ------------------------------------------------------------------

struct RunKeyCase {
  const char* name;
  bool ampersandWord;
  const char* focus;
  Key key;
  std::string boxStart;  // how the box that the button shows begins
  bool records;          // the button records the command-line program and ends the program
};

void PrintTo(const RunKeyCase& c, std::ostream* os) { *os << c.name; }

class SelectorRunKey : public SelectorKeys, public ::testing::WithParamInterface<RunKeyCase> {};

TEST_P(SelectorRunKey, RunsTheButton) {
  startAtFirstFocus(GetParam().ampersandWord);
  tabTo(GetParam().focus);
  window().press({GetParam().key});
  const MessageBoxInfo box = waitMessageBox(program());
  EXPECT_EQ(box.text.substr(0, GetParam().boxStart.size()), GetParam().boxStart) << describe(box);
  dismiss(box);
  if (GetParam().records) {
    EXPECT_EQ(program().waitExit(), 0u);
    EXPECT_EQ(readFile(settingsFile()), kAmpersandWord + "\r\n");
  } else {
    EXPECT_TRUE(program().running());
  }
}

const std::string kRecorded = "The Kestrelmark will now use " + kAmpersandWord + " for viewing and printing.";

const std::vector<RunKeyCase> kRunKeyCases = {
    {"SpaceOnHelp", false, "Command8", keys::Space, "If you are having viewing or printing troubles", false},
    {"SpaceOnTheCommandLineButton", true, "Command10", keys::Space, kRecorded, true},
    {"AltDAtStart", true, "Command1", keys::alt('d'), kRecorded, true},
};

INSTANTIATE_TEST_SUITE_P(Keys, SelectorRunKey, ::testing::ValuesIn(kRunKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SelectorAltX : public SelectorKeys, public ::testing::WithParamInterface<const char*> {};

TEST_P(SelectorAltX, EndsTheProgramWhereverTheFocusIs) {
  startAtFirstFocus(false);
  tabTo(GetParam());
  window().press({keys::alt('x')});
  EXPECT_EQ(program().waitExit(Millis{5000}), 0u);
  EXPECT_FALSE(fileExists(settingsFile())) << settingsFile() << " was written";
}

INSTANTIATE_TEST_SUITE_P(Focus, SelectorAltX, ::testing::Values("List1", "Command8", "Command13"),
                         [](const auto& info) { return std::string(info.param); });

// ---- The system's own Alt keys ---------------------------------------------------------------

// The pop-up menu the process shows, or null.
HWND shownMenu(DWORD processId) {
  for (HWND h : topWindows(processId)) {
    wchar_t name[16] = {};
    GetClassNameW(h, name, 16);
    if (std::wstring(name) == L"#32768") return h;
  }
  return nullptr;
}

TEST_F(SelectorKeys, AltSpaceOpensTheWindowMenuAndAltF4EndsTheProgram) {
  startAtFirstFocus(false);
  tabTo("Command8");
  window().press({Key{VK_SPACE, false, true}});
  ASSERT_TRUE(waitUntil([&] { return shownMenu(program().id()) != nullptr; }, Millis{3000})) << "no window menu";
  window().press({keys::Esc});
  EXPECT_TRUE(waitUntil([&] { return shownMenu(program().id()) == nullptr; }, Millis{3000})) << "the menu stays";
  window().press({Key{VK_F4, false, true}});
  EXPECT_EQ(program().waitExit(Millis{5000}), 0u);
  EXPECT_FALSE(fileExists(settingsFile())) << settingsFile() << " was written";
}

}  // namespace
}  // namespace e2e
