// Start-up, the configuration folder and the keyboard of the selector window.
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "selector_fixture.h"

namespace {

// Starts the selector against a simulated registry, profile query and host folder, checks the
// state that start-up leaves, and then works the finished window by keyboard. Associations and
// profile answers must be arranged before start(), since the form uses them while it starts.
// SelectorProfile repeats the folder check for each ProfileCase and finds the new folder by
// comparing listings taken before and after. The keyboard tests move the desktop's focus with Tab
// and press Space on the control that holds it.
TEST_F(Selector, StartUpRunsItsStepsInOrder) {
  start();
  const auto& log = api.callLog();
  // Stops the test here when the log is too short, as begin() + 6 would then run past its end.
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6),
            (std::vector<std::string>{"GetCurrentProcess", "OpenProcessToken", "GetUserProfileDirectoryA", "SendMessageA",
                                      "SendMessageA", "RegEnumKeyExA"}));
  // Default stops, then one stop of 75, both sent to the list box's own window.
  const auto& sent = api.sentMessages();
  ASSERT_EQ(sent.size(), 2u);
  // Needed before the loop: if the list box had no window, 0 would equal 0 and the comparisons
  // would prove nothing.
  ASSERT_NE(form->List1.nativeHandle(), 0u);
  for (const auto& m : sent) {
    EXPECT_EQ(m.window, form->List1.nativeHandle());
    EXPECT_EQ(m.msg, 0x192u);
  }
  EXPECT_EQ(sent[0].wParam, 0u);
  EXPECT_TRUE(sent[0].tabStops.empty());
  EXPECT_EQ(sent[1].wParam, 1u);
  EXPECT_EQ(sent[1].tabStops, std::vector<std::int32_t>{75});

  // Two full runs of the discovery, each under the hourglass.
  EXPECT_EQ(api.calls("RegEnumKeyExA"), 2 * (static_cast<int>(api.keyCount()) + 1));
  // Each run has to restore the default pointer before the next one starts, so the changes come as
  // two complete pairs.
  EXPECT_EQ(desktop.pointerChanges(), (std::vector<ui::Pointer>{ui::Pointer::Hourglass, ui::Pointer::Default,
                                                                 ui::Pointer::Hourglass, ui::Pointer::Default}));
  EXPECT_EQ(form->Command1.caption(), "Get Associations");
  EXPECT_TRUE(desktop.shown());
  EXPECT_TRUE(desktop.messageBoxes().empty());
  EXPECT_TRUE(desktop.unhandledFailures().empty());
}

TEST_F(Selector, NothingFoundLeavesTheFourButtonsGreyAndTheRestEnabled) {
  start();
  EXPECT_EQ(enabledWordProcessors(), std::set<std::string>{"Command13"});
  for (ui::Button* b : {&form->Command10, &form->Command9, &form->Command8, &form->Command7}) EXPECT_TRUE(b->enabled());
  EXPECT_EQ(form->Command10.caption(), "Unavailable");
  int runs = 0;
  // Puts a counter in place of the real handler. Command3 is grey here, so the click must not
  // reach it and the count stays 0.
  form->Command3.onClick = [&] { ++runs; };
  desktop.click(form->Command3);
  EXPECT_EQ(runs, 0);
}

struct ProfileCase {
  const char* name;
  std::optional<std::string> profile;  // what the token reports; none: the query writes nothing
  // Not the same as a query that writes nothing. With the function missing, userp stays empty and
  // no folder is made; with an empty answer, userp becomes "\2021KMXConfig\" and the folder lands
  // in the root of c:.
  bool queryMissing;
  std::string userp;
  std::string folder;  // the one folder start-up makes ("" for none)
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

// Each case on a host tree of its own: a folder made by one case must not pass for another's.
class SelectorProfile : public Selector, public ::testing::WithParamInterface<ProfileCase> {
 protected:
  // Walks the whole host tree instead of looking at the expected place, so a folder made anywhere
  // else is noticed as well.
  std::set<std::filesystem::path> folders() const {
    std::set<std::filesystem::path> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_))
      if (e.is_directory()) all.insert(e.path());
    return all;
  }
};

TEST_P(SelectorProfile, ConfigurationFolderFollowsTheProfileDirectory) {
  const ProfileCase& c = GetParam();
  api.setProfileDirectory(c.profile);
  if (c.queryMissing) api.makeMissing("GetUserProfileDirectoryA");
  // Taken right before start(), so the folders that the fixture itself made do not count as new.
  const auto before = folders();
  start();
  EXPECT_EQ(form->userp.text(), c.userp);
  EXPECT_EQ(form->userp.isEmpty(), c.userp.empty());

  std::vector<std::filesystem::path> made;
  for (const auto& f : folders())
    if (!before.count(f)) made.push_back(f);
  std::string seen;
  for (const auto& f : made) seen += " " + f.string();
  if (c.folder.empty()) {
    EXPECT_TRUE(made.empty()) << "start-up made" << seen;
  } else {
    // An ASSERT, because the next check reads made[0], which exists only if a folder was made.
    ASSERT_EQ(made.size(), 1u) << "expected start-up to make " << host(c.folder) << ", it made" << (seen.empty() ? " none" : seen);
    // Compares the folders that the paths lead to, not their spelling; some of the expected paths
    // end in a backslash and the listed ones do not.
    EXPECT_TRUE(std::filesystem::equivalent(made[0], host(c.folder))) << "expected " << host(c.folder) << ", start-up made" << seen;
  }
  EXPECT_TRUE(desktop.messageBoxes().empty());
  EXPECT_FALSE(desktop.ended());
}

// The first two rows must give the same folder, so a backslash already at the end of the profile
// is not doubled. The long profile has 3 + 252 = 255 characters and must end like the query that
// writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Profiles, SelectorProfile,
    ::testing::Values(
        ProfileCase{"NormalProfile", "C:\\users\\user1", false, kConfig, kConfig},
        ProfileCase{"ProfileEndingInABackslash", "C:\\users\\user1\\", false, kConfig, kConfig},
        ProfileCase{"QueryWritesNothing", std::nullopt, false, "\\2021KMXConfig\\", "c:\\2021KMXConfig"},
        ProfileCase{"ProfileTooLongForTheBuffer", "C:\\" + std::string(252, 'p'), false, "\\2021KMXConfig\\",
                    "c:\\2021KMXConfig"},
        ProfileCase{"ProfileFunctionMissing", "C:\\users\\user1", true, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selector, ExistingConfigurationFolderIsLeftUntouched) {
  // The file makes the folder exist before start-up and also serves as the mark that its content
  // was not touched.
  write(std::string(kConfig) + "kmxwpcheck.txt", "C:\\old\\choice.exe\r\n");
  start();
  EXPECT_EQ(form->userp.text(), kConfig);
  EXPECT_EQ(read(kSettings), "C:\\old\\choice.exe\r\n");
  EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(Selector, TextHelpersCutAtTheFirstNul) {
  using wordpick::Form1;
  // 40004 characters in all, with the NUL after the first 39999, so the cut is also tried far into
  // a long text.
  const std::string longText = std::string(39999, 'x') + '\0' + "tail";
  struct Case {
    std::string in;
    std::string out;
  };
  // Texts with a NUL inside are given with their length, 7 for "abc", NUL and "def". Built from
  // the literal alone, the string would end at the first NUL and the helpers would have nothing to
  // cut.
  const std::vector<Case> cases = {{std::string("abc\0def", 7), "abc"},
                                   {std::string("\0abc", 4), ""},
                                   {"abc", "abc"},
                                   {"", ""},
                                   {std::string(".rtf\0leftover\0", 14), ".rtf"}};
  for (const auto& c : cases) {
    // Kept to show that both helpers return a new text and leave their argument alone.
    const std::string before = c.in;
    EXPECT_EQ(Form1::StripTerminator(c.in), c.out);
    EXPECT_EQ(Form1::TrimNull(c.in), c.out);
    EXPECT_EQ(c.in, before);
  }
  EXPECT_EQ(Form1::StripTerminator(longText), std::string(39999, 'x'));
}

TEST_F(Selector, TypeNameOfABufferWithLeftoversIsThatOfTheExtensionAlone) {
  api.associate(".rtf", "rtffile", "Rich Text Document", kWordPad);
  start();
  std::string buffer(260, 'z');
  // Overwrites the first 5 of 260 characters with ".rtf" and its NUL, and 255 letters stay behind
  // them. Without a cut at the NUL, the lookup would ask for a name of 260 characters and find no
  // type.
  buffer.replace(0, 5, std::string(".rtf\0", 5));
  EXPECT_EQ(form->GetFileTypeName(buffer), "Rich Text Document");
  EXPECT_EQ(form->GetFileTypeName(".rtf"), "Rich Text Document");
  EXPECT_EQ(form->GetFileTypeName(".nokey"), "");
}

TEST_F(Selector, TabWalksTheTabOrderOverEnabledButtonsAndHiddenControls) {
  start();
  auto& s = *form;
  // Command3, 4, 5 and 11 are missing because nothing was found and they are grey.
  const std::vector<ui::Control*> expected = {&s.List1, &s.Command2, &s.Command6, &s.Command7, &s.Command8,
                                              &s.Command9, &s.Command10, &s.Command13, &s.Command1};
  EXPECT_EQ(desktop.focus(), &s.Command1);
  std::vector<ui::Control*> seen;
  // Nine presses for nine stops: the last one returns to Command1, where the focus began, which
  // shows that the order closes into a ring.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    desktop.pressTab();
    seen.push_back(desktop.focus());
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(Selector, SpaceOnTheHiddenButtonsRunsTheirHandlersAgain) {
  api.associate(".doc", "Word.Document.8", "Microsoft Word 97 - 2003 Document", kWord);
  start();
  const int before = api.calls("RegEnumKeyExA");
  desktop.pressSpace();  // focus starts on Command1: the discovery runs a third time
  // One run takes a call for each key and one more that finds the end, so n keys cost n + 1 calls.
  EXPECT_EQ(api.calls("RegEnumKeyExA"), before + static_cast<int>(api.keyCount()) + 1);
  // Still one row after three runs over the single association, so a new run does not add to the
  // rows of the last.
  EXPECT_EQ(form->List1.count(), 1);
  EXPECT_EQ(form->Command10.caption(), kWord);

  // An empty test.doc would read the same whether or not Space did anything, so it is given some
  // bytes first.
  write(std::string(kConfig) + "test.doc", "content");
  // From Command1 the first Tab goes to List1 and the second to Command2.
  desktop.pressTab();
  desktop.pressTab();
  ASSERT_EQ(desktop.focus(), &form->Command2);
  desktop.pressSpace();  // the last test document is made again, empty
  EXPECT_EQ(read(std::string(kConfig) + "test.doc"), "");
  EXPECT_EQ(form->cl.text(), kWord);
}

TEST_F(Selector, LookupWithNoKeySeenTriesTheFolderItselfAndSaysSo) {
  start();  // no accepted key, so f is still empty
  ASSERT_TRUE(form->f.isEmpty());
  // With f empty, the configuration folder plus f is the folder itself, which is why the message
  // names kConfig with no file after it.
  form->Command2.fire();
  ASSERT_EQ(desktop.messageBoxes().size(), 1u);
  EXPECT_EQ(desktop.messageBoxes()[0].prompt,
            std::string("Unable to access a required file in the location \r\n\r\n") + kConfig +
                "\r\n\r\nPlease make sure you have read/write access to all files in that location and try again.");
}

TEST_F(Selector, ExitAltXAndSpaceOnExitEndTheProgramWithoutWriting) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    // Each way out ends its program, so the next needs a new desktop and form. They share the
    // fixture's host tree, where a settings file written by any of them would be seen.
    sim::Desktop fresh{"Kestrelmark 2021"};
    fresh.drives().map('c', root_ / "c");
    sim::SimFileServices freshFiles{fresh.drives()};
    sim::SimSelectorApi freshApi{fresh.drives()};
    wordpick::Form1 selector(fresh, freshFiles, freshApi);
    fresh.start(selector.window());
    if (way == 0) fresh.click(selector.Command7);
    if (way == 1) fresh.pressAlt('x');
    // The third way tabs until Command7 has the focus, 4 presses from Command1, and relies on
    // Command7 being enabled and so a Tab stop.
    if (way == 2) {
      while (fresh.focus() != &selector.Command7) fresh.pressTab();
      fresh.pressSpace();
    }
    EXPECT_TRUE(fresh.ended());
    EXPECT_FALSE(exists(kSettings));
  }
}

}  // namespace
