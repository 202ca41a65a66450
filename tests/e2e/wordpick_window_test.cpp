// The selector's window as a user meets it: caption, placement, every control's text and
// position, which buttons start-up enables, the keyboard's tab walk, and the ways out.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "wordpick_fixture.h"

namespace e2e {
namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// ---- Window and layout (nothing associated) --------------------------------------------------

using SelectorWindow = SelectorTest;

TEST_F(SelectorWindow, CaptionAndFixedClientAreaAtItsPlace) {
  Window& w = start();
  EXPECT_EQ(w.caption(), kSelectorCaption);
  const SIZE client = w.clientSize();
  EXPECT_EQ(client.cx, px(8565));
  EXPECT_EQ(client.cy, px(4260));
  const POINT origin = w.clientOrigin();
  EXPECT_EQ(origin.x, px(6690));
  EXPECT_EQ(origin.y, px(3150));
}

TEST_F(SelectorWindow, EveryControlHasItsTextAndPosition) {
  Window& w = start();
  const std::vector<Control> all = w.controls();
  EXPECT_EQ(all.size(), kSelectorControls.size()) << "the window's controls:" << describe(all);
  const LONG clientHeight = w.clientSize().cy;

  for (const ControlPlace& place : kSelectorControls) {
    SCOPED_TRACE(place.name);
    const RECT want = pxRect(place.left, place.top, place.width, place.height);
    // Several labels and the image box have no text: among the candidates, the one in place.
    std::vector<Control> candidates;
    for (const Control& c : all) {
      if (c.className == place.className && (!place.text || c.text == place.text)) candidates.push_back(c);
    }
    const Control* match = nullptr;
    for (const Control& c : candidates) {
      if (EqualRect(&c.rect, &want)) match = &c;
    }
    if (!match) {
      ADD_FAILURE() << "expected a " << place.className << (place.text ? " reading " + quoted(place.text) : "") << " at "
                    << describe(want) << "; candidates:" << describe(candidates);
      continue;
    }
    // The hidden controls are ordinary visible controls, placed where the window never shows them.
    EXPECT_TRUE(match->visible) << describe(*match);
    if (place.hidden) {
      EXPECT_GE(match->rect.top, clientHeight) << describe(*match) << " shows in the client area";
    } else {
      EXPECT_LT(match->rect.top, clientHeight) << describe(*match) << " lies outside the client area";
    }
  }
}

// ---- Start-up's buttons and the tab walk, by what is associated ------------------------------

struct AssociationArgs {
  const char* ext;
  const char* progId;
  const char* program;
  const char* description;
};

struct StartCase {
  const char* name;
  std::vector<AssociationArgs> associations;
  std::string command10;                 // the command-line button's caption after start-up
  std::vector<std::string> enabled;      // of the nine visible buttons
  std::vector<std::string> disabled;
  std::vector<std::string> tabWalk;      // from the start focus, Command1, back to it
};

const char* const kWord = "C:\\Program Files\\Microsoft Office\\root\\Office16\\WINWORD.EXE";
const char* const kWordPerfect = "C:\\Program Files\\Corel\\WordPerfect Office 2021\\Programs\\wpwin21.exe";
// OpenOffice's writer: "open" in the folder, "swriter" in the name.
const char* const kOpenOfficeWriter = "C:\\Program Files (x86)\\OpenOffice 4\\program\\swriter.exe";

const std::vector<StartCase> kStartCases = {
    {"NothingAssociated",
     {},
     "Unavailable",
     {"Command13", "Command10", "Command9", "Command8", "Command7"},
     {"Command3", "Command4", "Command11", "Command5"},
     {"List1", "Command2", "Command6", "Command7", "Command8", "Command9", "Command10", "Command13", "Command1"}},
    {"EveryWordProcessorAssociated",
     {{".doc", "Word.Document.8", kWord, "Microsoft Word 97 - 2003 Document"},
      {".wpd", "WordPerfect.Doc", kWordPerfect, "WordPerfect Document"},
      {".odt", "OpenOffice.Odt", kOpenOfficeWriter, "OpenDocument Text"}},
     kWord,
     {"Command3", "Command4", "Command11", "Command5", "Command13", "Command10", "Command9", "Command8", "Command7"},
     {},
     {"List1", "Command2", "Command3", "Command4", "Command6", "Command7", "Command8", "Command9", "Command11", "Command5",
      "Command10", "Command13", "Command1"}},
};

// gtest names a case by its name instead of dumping its bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class SelectorStart : public SelectorTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    for (const AssociationArgs& a : GetParam().associations) associate(a.ext, a.progId, a.program, a.description);
  }
};

TEST_P(SelectorStart, EnablesTheButtonsOfTheProgramsFound) {
  start();
  for (const std::string& name : GetParam().enabled) EXPECT_TRUE(control(name).enabled) << name << " is disabled";
  for (const std::string& name : GetParam().disabled) EXPECT_FALSE(control(name).enabled) << name << " is enabled";
  EXPECT_EQ(control("Command10").text, GetParam().command10);
}

TEST_P(SelectorStart, TabWalksTheTabIndexesOverEnabledControlsAndShiftTabWalksBack) {
  start();
  window().bringToFront();
  // The window may show a moment before its first control takes the focus.
  waitUntil([&] { return focusName() == "Command1"; }, Millis{3000});
  ASSERT_EQ(focusName(), "Command1") << "the start focus";

  std::vector<std::string> forward;
  for (std::size_t i = 0; i < GetParam().tabWalk.size(); ++i) forward.push_back(pressAndFollowFocus(keys::Tab));
  EXPECT_EQ(joined(forward), joined(GetParam().tabWalk));

  // Back from Command1: the same stops in reverse, ending on Command1 again.
  std::vector<std::string> expectedBack(GetParam().tabWalk.rbegin() + 1, GetParam().tabWalk.rend());
  expectedBack.push_back("Command1");
  std::vector<std::string> back;
  for (std::size_t i = 0; i < expectedBack.size(); ++i) back.push_back(pressAndFollowFocus(keys::ShiftTab));
  EXPECT_EQ(joined(back), joined(expectedBack));
}

INSTANTIATE_TEST_SUITE_P(Registry, SelectorStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Leaving ---------------------------------------------------------------------------------

struct LeaveCase {
  const char* name;
  std::function<void(SelectorTest&, Window&)> act;
  bool ends;  // else the window stays open
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

// The window has no cancel button: Esc must not end it, wherever the focus is.
LeaveCase escOn(const char* name, const char* focus) {
  return {name,
          [focus](SelectorTest& t, Window& w) {
            w.bringToFront();
            t.tabTo(focus);
            w.press({keys::Esc});
          },
          false};
}

const std::vector<LeaveCase> kLeaveCases = {
    {"ClickOnExit", [](SelectorTest& t, Window& w) { w.click(t.control("Command7")); }, true},
    {"AltX", [](SelectorTest&, Window& w) { w.press({keys::alt('x')}); }, true},
    {"SpaceOnExit",
     [](SelectorTest& t, Window& w) {
       w.bringToFront();
       t.tabTo("Command7");
       w.press({keys::Space});
     },
     true},
    escOn("EscOnGetAssociations", "Command1"),
    escOn("EscOnExit", "Command7"),
};

class SelectorLeave : public SelectorTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SelectorLeave, OnlyExitEndsTheProgramAndNothingWritesTheSettingsFile) {
  Window& w = start();
  GetParam().act(*this, w);
  if (GetParam().ends) {
    EXPECT_EQ(program().waitExit(Millis{5000}), 0u);
  } else {
    // A Tab after the key proves the key was handled: input is handled in order.
    pressAndFollowFocus(keys::Tab);
    EXPECT_TRUE(program().running());
  }
  EXPECT_FALSE(fileExists(settingsFile())) << settingsFile() << " was written";
}

INSTANTIATE_TEST_SUITE_P(Ways, SelectorLeave, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
