// The seven writers of the settings file, and the help message.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "selector_fixture.h"

namespace {

// Clicks the selector's buttons on a simulated desktop and compares the settings file, the message
// boxes and the ended state with what each click should leave. Writers registers four associations
// in its constructor, because start() builds the form and the form reads the registry as it
// starts. Writer runs that base once per WriterCase, while the tests on plain Selector begin with
// no associations or add their own before start(). Clicks in one test share the host folder, so a
// later click meets the file that an earlier one left.
class Writers : public Selector {
 protected:
  Writers() {
    // The .doc program is also the one Command10 records, and the .rtf program the one Command9
    // records, so kWord and kWordPad each serve two rows of the table below.
    api.associate(".doc", "Word.Document.8", "Word Document", kWord);
    api.associate(".wpd", "WordPerfect.21", "WordPerfect Document", kWordPerfect);
    api.associate(".odt", "LibreOffice.Writer", "OpenDocument Text", kLibreOffice);
    api.associate(".rtf", "rtffile", "Rich Text Document", kWordPad);
  }
  std::string lastPrompt() const { return desktop.messageBoxes().empty() ? "" : desktop.messageBoxes().back().prompt; }
};

// Ends in a space because the tests append the file name and then " and retry."
const std::string kSaveFailed =
    "Unable to save settings for this word processor.  If this error continues, please delete the file ";

// One button and what a click on it must leave behind. The button is given as a function, since no
// form exists yet when the table is built; the test calls it after start().
struct WriterCase {
  const char* name;
  std::function<ui::Button&(wordpick::Form1&)> button;
  // Held without its line end; the test adds "\r\n" before it compares.
  std::string line;
  std::string message;
  // False for Command9 alone, which confirms the change but keeps the window open.
  bool ends;
  // Has to run before start(), so that the form finds the changed association. The default is an
  // empty function, and calling one throws, so the test checks it first.
  std::function<void(sim::SimSelectorApi&)> arrange = {};  // changes to the associations above
};

// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class Writer : public Writers, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(Writer, RecordsItsProgramAsTheOneLine) {
  const WriterCase& c = GetParam();
  if (c.arrange) c.arrange(api);
  // Old text shows whether the writer replaces the whole file. These are 58 bytes and the
  // LibreOffice line takes 50, so a file that was not cut on opening would keep 8 stale bytes at
  // its end.
  write(kSettings, "C:\\old\\one.exe\r\nsecond line that is longer than the rest\r\n");
  start();
  std::string atMessage;
  // Reads the file while the message is being raised; a read after the click could not tell
  // whether the write or the confirmation came first.
  desktop.onMessageBox = [&](const sim::MessageBoxRecord&) { atMessage = read(kSettings); };
  desktop.click(c.button(*form));
  EXPECT_EQ(atMessage, c.line + "\r\n");  // closed and complete before the confirmation
  EXPECT_EQ(read(kSettings), c.line + "\r\n");
  ASSERT_EQ(desktop.messageBoxes().size(), 1u);
  EXPECT_EQ(desktop.messageBoxes()[0].prompt, c.message);
  EXPECT_EQ(desktop.messageBoxes()[0].title, "Kestrelmark 2021");
  EXPECT_EQ(desktop.ended(), c.ends);
  EXPECT_FALSE(files.fileOpen());
}

// LibreOffice and OpenOffice are both found through .odt, so the OpenOffice row changes that
// association in arrange. The last function supplies the test name suffixes, which must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Writer,
    ::testing::Values(
        WriterCase{"Word", [](auto& s) -> ui::Button& { return s.Command3; }, kWord,
                   "The Kestrelmark will now use Microsoft Word for viewing and printing.", true},
        WriterCase{"WordPerfect", [](auto& s) -> ui::Button& { return s.Command4; }, kWordPerfect,
                   "The Kestrelmark will now use WordPerfect for viewing and printing.", true},
        WriterCase{"LibreOffice", [](auto& s) -> ui::Button& { return s.Command11; }, kLibreOffice,
                   "The Kestrelmark will now use LibreOffice for viewing and printing.", true},
        WriterCase{"OpenOffice", [](auto& s) -> ui::Button& { return s.Command5; }, kOpenOffice,
                   "The Kestrelmark will now use OpenOffice for viewing and printing.", true,
                   [](sim::SimSelectorApi& api) { api.associate(".odt", "odtfile", "OpenDocument Text", kOpenOffice); }},
        WriterCase{"WordPad", [](auto& s) -> ui::Button& { return s.Command13; }, kWordPad,
                   "The Kestrelmark will now use WordPad (works on Windows 10 only) for viewing and printing.", true},
        WriterCase{"ClearPreferences", [](auto& s) -> ui::Button& { return s.Command9; }, kWordPad,
                   std::string("The default Windows printer handling Rich Text Files (RTF) will now be used.\r\r") +
                       kWordPad,
                   false},
        WriterCase{"CommandLine", [](auto& s) -> ui::Button& { return s.Command10; }, kWord,
                   std::string("The Kestrelmark will now use ") + kWord + " for viewing and printing.", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Command13 stays enabled with no program found, so the click goes through and records an empty
// text: the file holds the line end alone, 2 bytes.
TEST_F(Selector, WordPadWithoutAProgramRecordsAnEmptyLine) {
  start();
  desktop.click(form->Command13);
  EXPECT_EQ(read(kSettings), "\r\n");
  EXPECT_EQ(desktop.messageBoxes().back().prompt,
            "The Kestrelmark will now use WordPad (works on Windows 10 only) for viewing and printing.");
  EXPECT_TRUE(desktop.ended());
}

TEST_F(Selector, SpacesAtTheEndsOfTheRtfAndDocProgramsAreKept) {
  api.addKey(".rtf", "rtffile");
  api.addKey("rtffile", "Rich Text Document");
  // The padding sits inside the quotes, 2 spaces before and 1 after; the .doc command has 1 before
  // and 2 after. Trimming on either side would therefore change at least one recorded line.
  api.setOpenCommand("rtffile", "\"  C:\\Apps\\Writer.exe \" \"%1\"");
  api.addKey(".doc", "docfile");
  api.addKey("docfile", "Document");
  api.setOpenCommand("docfile", "\" C:\\Apps\\Doc Tool.exe  \" \"%1\"");
  start();
  desktop.click(form->Command9);
  EXPECT_EQ(read(kSettings), "  C:\\Apps\\Writer.exe \r\n");
  EXPECT_EQ(desktop.messageBoxes().back().prompt,
            "The default Windows printer handling Rich Text Files (RTF) will now be used.\r\r  C:\\Apps\\Writer.exe ");
  // Possible on the same form because Command9 does not end the program; the new line replaces the
  // one just checked.
  desktop.click(form->Command10);
  EXPECT_EQ(read(kSettings), " C:\\Apps\\Doc Tool.exe  \r\n");
}

TEST_F(Selector, NothingToRecordWritesNothing) {
  write(kSettings, "C:\\kept.exe\r\n");
  start();  // no association: dp empty, command line "Unavailable"
  // The second round shows that a refusal leaves both buttons working and the kept file as it was.
  for (int i = 0; i < 2; ++i) {
    desktop.click(form->Command9);
    EXPECT_EQ(desktop.messageBoxes().back().prompt, "You have no word processor that has a file association with RTF files.");
    desktop.click(form->Command10);
    EXPECT_EQ(desktop.messageBoxes().back().prompt,
              "Sorry, nothing available.  If on the cloud, try using your cloud software such as Synch or Office365 "
              "Quick Repair to re-establish local file associations.");
  }
  EXPECT_EQ(read(kSettings), "C:\\kept.exe\r\n");
  EXPECT_FALSE(desktop.ended());
}

TEST_F(Selector, RtfProgramOfSpacesAloneIsNothingToRecord) {
  api.addKey(".rtf", "rtffile");
  api.addKey("rtffile", "Rich Text Document");
  api.setOpenCommand("rtffile", "\"   \" \"%1\"");
  start();
  // Stops the test if the discovery trimmed the text, since the refusal below would then cover
  // only the empty case. The 3 spaces count as nothing to record, although spaces around a real
  // path are kept.
  ASSERT_EQ(form->dp.text(), "   ");
  desktop.click(form->Command9);
  EXPECT_EQ(desktop.messageBoxes().back().prompt, "You have no word processor that has a file association with RTF files.");
  EXPECT_FALSE(exists(kSettings));
}

struct FailureCase {
  const char* what;
  // Called after the form has started, because start-up makes the configuration folder and would
  // undo the removal.
  std::function<void(Writers&)> breakIt;
  std::string named;  // the file the message names
  std::string fileAfter;  // "" when it must not exist
};

TEST_F(Writers, FailedWriteSaysWhichFileAndKeepsTheWindow) {
  const std::vector<FailureCase> cases = {
      {"configuration folder missing",
       [](Writers& t) { std::filesystem::remove_all(t.host(kConfig)); }, kSettings, ""},
      {"settings file read-only",
       [](Writers& t) {
         // The old line goes in before write permission is taken away, so the test can show that
         // the refused save left it whole.
         t.write(kSettings, "C:\\old.exe\r\n");
         t.makeReadOnly(kSettings);
       },
       kSettings, "C:\\old.exe\r\n"},
  };
  for (const auto& c : cases) {
    for (int which = 0; which < 3; ++which) {
      SCOPED_TRACE(std::string(c.what) + " / writer " + std::to_string(which));
      // Removes what the previous run left, including the read-only file, so that each of the six
      // runs starts without a configuration folder.
      std::filesystem::remove_all(host(kConfig));
      sim::Desktop d{"Kestrelmark 2021"};
      // The new desktop has drives of its own. Mapping c: to the fixture's tree lets read() and
      // exists() see what this form writes.
      d.drives().map('c', root_ / "c");
      sim::SimFileServices fs{d.drives()};
      wordpick::Form1 s(d, fs, api);
      d.start(s.window());
      c.breakIt(*this);
      const std::string captionBefore = s.Command10.caption();
      d.click(which == 0 ? s.Command3 : which == 1 ? s.Command9 : s.Command10);
      ASSERT_EQ(d.messageBoxes().size(), 1u);
      EXPECT_EQ(d.messageBoxes()[0].prompt, kSaveFailed + c.named + " and retry.");
      EXPECT_FALSE(d.ended());
      EXPECT_TRUE(s.Command3.enabled());
      EXPECT_EQ(s.Command10.caption(), captionBefore);
      if (c.fileAfter.empty()) {
        EXPECT_FALSE(exists(kSettings));
      } else {
        EXPECT_EQ(read(kSettings), c.fileAfter);
      }
      EXPECT_FALSE(exists("c:\\work\\kmxwpcheck.txt"));
    }
  }
}

TEST_F(Selector, UnassignedConfigurationFolderWritesAndNamesTheBareFile) {
  // Without this function the profile lookup gets nowhere and userp stays empty. Folder plus file
  // name is then the bare kmxwpcheck.txt, which lands in the current folder, c:\work.
  api.makeMissing("OpenProcessToken");
  start();
  ASSERT_TRUE(form->userp.isEmpty());
  write("c:\\work\\kmxwpcheck.txt", "old\r\n");
  makeReadOnly("c:\\work\\kmxwpcheck.txt");
  desktop.click(form->Command13);
  EXPECT_EQ(desktop.messageBoxes().back().prompt, kSaveFailed + "kmxwpcheck.txt and retry.");
  // Gives write permission back, so that the second click on the same form can show that one
  // failed save does not block the next.
  std::filesystem::permissions(host("c:\\work\\kmxwpcheck.txt"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  desktop.click(form->Command13);
  EXPECT_EQ(read("c:\\work\\kmxwpcheck.txt"), "\r\n");
  EXPECT_TRUE(desktop.ended());
}

TEST_F(Writers, FailureAfterTheOpenLeavesTheFileOpenUntilTheNextWrite) {
  start();
  // Armed after start() and used up by one failure: the first click opens the file and fails at
  // the print, and the second click prints normally.
  files.failOnce(sim::FileOp::PrintLine, 61);
  desktop.click(form->Command4);
  EXPECT_EQ(desktop.messageBoxes().back().prompt, kSaveFailed + kSettings + " and retry.");
  EXPECT_TRUE(files.fileOpen());  // the failure path closes nothing
  // read() gives an empty string for a missing file too, so it is the fileOpen() check above that
  // shows the open went through.
  EXPECT_EQ(read(kSettings), "");
  EXPECT_FALSE(desktop.ended());
  // The writer has to cope with the file still being open from the failed attempt.
  desktop.click(form->Command4);
  EXPECT_EQ(read(kSettings), std::string(kWordPerfect) + "\r\n");
  EXPECT_TRUE(desktop.ended());
}

// Command9 leaves the window open, so other choices can follow it, and the last click decides the
// content because each write replaces the line.
TEST_F(Writers, ClearPreferencesTwiceThenAWordProcessor) {
  start();
  desktop.click(form->Command9);
  desktop.click(form->Command9);
  EXPECT_EQ(desktop.messageBoxes().size(), 2u);
  EXPECT_EQ(read(kSettings), std::string(kWordPad) + "\r\n");
  EXPECT_FALSE(desktop.ended());
  desktop.click(form->Command11);
  EXPECT_EQ(read(kSettings), std::string(kLibreOffice) + "\r\n");
  EXPECT_TRUE(desktop.ended());
}

TEST_F(Selector, HelpShowsItsOwnTitleAndChangesNothing) {
  start();
  const std::string log = form->Label1.caption();
  for (int i = 0; i < 2; ++i) desktop.click(form->Command8);
  ASSERT_EQ(desktop.messageBoxes().size(), 2u);
  // Takes the box of the second click, so a text or title that changed with repeated use would
  // show.
  const auto& box = desktop.messageBoxes()[1];
  EXPECT_EQ(box.title, "Help Selecting a Word Processor");
  EXPECT_EQ(box.prompt,
            "If you are having viewing or printing troubles with a word processor try restarting your computer.\r\r"
            "If your word processor is not displayed then Windows has lost its file associations. Possible remedies "
            "are  manually changing your Windows file associations (see your Windows Help) or reinstallation of your "
            "word processor.\r\r"
            "If nothing seems to help, please contact us at " +
                std::string(wordpick::kSupportPhone) + " for other solutions.");
  // find() returns the first match, and the two spaces in "are  manually" begin 3 characters into
  // that phrase, so a double space anywhere earlier in the text would make the positions differ.
  EXPECT_EQ(box.prompt.find("  "), box.prompt.find("are  manually") + 3);  // the only double space
  EXPECT_FALSE(desktop.ended());
  EXPECT_FALSE(exists(kSettings));
  EXPECT_EQ(form->Label1.caption(), log);
}

}  // namespace
