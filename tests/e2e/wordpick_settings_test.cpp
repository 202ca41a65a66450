// The selector records the choice in the settings file under the user's profile.
#include "wordpick_associations.h"

namespace e2e {
namespace {

// Adds nothing to its base; the empty class gives these tests a suite name of their own.
class Settings : public AssociationTest {};

TEST_F(Settings, WordButtonWritesTheExactBytesConfirmsAndEnds) {
  associate(".doc", "Word.Document.8", kWordExe, "Microsoft Word 97 - 2003 Document");
  start();
  const MessageBoxInfo box = clickForMessage("Click here to use Microsoft Word");
  EXPECT_EQ(box.text, "The Kestrelmark will now use Microsoft Word for viewing and printing.");
  EXPECT_EQ(readFile(settingsFile()), kWordExe + "\r\n");  // complete before the box shows
  // The message box is modal and holds the program open, so it has to go before the wait for the
  // exit.
  dismiss(box);
  EXPECT_EQ(program().waitExit(), 0u);
}

// The message names WordPad as usual, yet the line recorded is empty: the file holds a line end
// and no path.
TEST_F(Settings, WordPadWithoutWriteExeWritesAnEmptyLine) {
  start();  // the prefix's ".rtf" program is wordpad.exe, which the WordPad test does not take
  const MessageBoxInfo box = clickForMessage("Click here to use Wordpad   (Windows 10 only)");
  EXPECT_EQ(box.text, "The Kestrelmark will now use WordPad (works on Windows 10 only) for viewing and printing.");
  dismiss(box);
  program().waitExit();
  // The explicit optional keeps a file holding only a line end distinct from no value at all.
  EXPECT_EQ(readFile(settingsFile()), std::optional<std::string>("\r\n"));
}

TEST_F(Settings, ClearPreferencesTwiceKeepsTheWindowThenLibreOfficeRecords) {
  associate(".odt", "LibreOffice.Writer", kLibreOfficeExe, "OpenDocument Text");
  start();
  // The fresh prefix associates RTF documents with WordPad.
  const std::string wordpad = "C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe";
  // The second round shows that the window still responds after the first and that the file is
  // rewritten, not appended to: appending would leave the wordpad.exe line twice.
  for (int i = 0; i < 2; ++i) {
    const MessageBoxInfo box = clickForMessage("Clear Preferences");
    EXPECT_EQ(box.text, "The default Windows printer handling Rich Text Files (RTF) will now be used.\r\r" + wordpad);
    EXPECT_EQ(readFile(settingsFile()), wordpad + "\r\n");
    dismiss(box);
    EXPECT_TRUE(program().running());
  }
  // Unlike clearing, a choice ends the program; its path must replace the wordpad.exe line just
  // written.
  const MessageBoxInfo box = clickForMessage("Click here to use LibreOffice");
  EXPECT_EQ(box.text, "The Kestrelmark will now use LibreOffice for viewing and printing.");
  dismiss(box);
  program().waitExit();
  EXPECT_EQ(readFile(settingsFile()), kLibreOfficeExe + "\r\n");
}

TEST_F(Settings, CommandLineButtonRecordsItsCaption) {
  associate(".doc", "Word.Document.8", kWordExe, "Microsoft Word 97 - 2003 Document");
  start();
  // The button is found by its caption, which is the program associated with ".doc". The file ends
  // up as it does after the Word button, so the message, with the path in place of "Microsoft
  // Word", tells the two apart.
  const MessageBoxInfo box = clickForMessage(kWordExe);
  EXPECT_EQ(box.text, "The Kestrelmark will now use " + kWordExe + " for viewing and printing.");
  dismiss(box);
  program().waitExit();
  EXPECT_EQ(readFile(settingsFile()), kWordExe + "\r\n");
}

TEST_F(Settings, UnavailableCommandLineOnlyApologises) {
  start();
  const MessageBoxInfo box = clickForMessage("Unavailable");
  EXPECT_EQ(box.text,
            "Sorry, nothing available.  If on the cloud, try using your cloud software such as Synch or Office365 "
            "Quick Repair to re-establish local file associations.");
  dismiss(box);
  EXPECT_TRUE(program().running());
  // Proves that nothing was written only because the configuration folder starts out empty.
  EXPECT_FALSE(fileExists(settingsFile()));
}

TEST_F(Settings, ReadOnlySettingsFileIsReportedAndTheWindowStays) {
  // Written before the attribute is set, since a read-only file refuses the write.
  writeFile(settingsFile(), "C:\\old\\choice.exe\r\n");
  setReadOnly(settingsFile(), true);
  start();
  const MessageBoxInfo box = clickForMessage("Click here to use Wordpad   (Windows 10 only)");
  EXPECT_EQ(box.text, "Unable to save settings for this word processor.  If this error continues, please delete the file " +
                          settingsFile() + " and retry.");
  dismiss(box);
  EXPECT_TRUE(program().running());
  // The old line must survive whole: a failed save may neither truncate nor replace it.
  EXPECT_EQ(readFile(settingsFile()), std::optional<std::string>("C:\\old\\choice.exe\r\n"));
  // Windows does not delete a file while it is read-only, so the attribute comes off for later
  // clean-up.
  setReadOnly(settingsFile(), false);
}

TEST_F(Settings, HelpShowsItsTextUnderItsOwnTitle) {
  start();
  const MessageBoxInfo box = clickForMessage("Help!");
  EXPECT_EQ(box.title, "Help Selecting a Word Processor");
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the text begins with this passage. Together with the check of the ending, it leaves the
  // contact details in between unchecked.
  EXPECT_EQ(box.text.rfind("If you are having viewing or printing troubles with a word processor try restarting your "
                           "computer.\r\rIf your word processor is not displayed then Windows has lost its file "
                           "associations. Possible remedies are  manually changing your Windows file associations (see "
                           "your Windows Help) or reinstallation of your word processor.\r\rIf nothing seems to help, "
                           "please contact us at ",
                           0),
            0u)
      << quoted(box.text);
  EXPECT_TRUE(box.text.ends_with(" for other solutions.")) << quoted(box.text);
  dismiss(box);
  EXPECT_TRUE(program().running());
  EXPECT_FALSE(fileExists(settingsFile()));
}

}  // namespace
}  // namespace e2e
