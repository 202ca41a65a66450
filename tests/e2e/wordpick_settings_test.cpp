// The selector records the choice in the settings file under the user's profile.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "wordpick/build_settings.h"
#include "wordpick_associations.h"

namespace e2e {
namespace {

// Adds nothing to its base; the empty class gives these tests a suite name of their own.
class Settings : public AssociationTest {};

// ---- One button, its message box, and the settings file it leaves ----------------------------

const std::string kSettingsFileMark = "<settings file>";  // stands for settingsFile() in a row's texts

struct ChoiceCase {
  const char* name;
  bool wordDocuments;                          // ".doc" opens with Word
  std::optional<std::string> readOnlySettings;  // a settings file that cannot be written
  std::string button;                          // the caption clicked
  std::string title, text;                     // of the box the click shows
  std::optional<std::string> settings;         // the file from the box on; none: no file
  bool ends;                                   // the program ends on OK, else the window stays
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class SettingsChoice : public Settings, public ::testing::WithParamInterface<ChoiceCase> {
 protected:
  std::string expectedText() const {
    std::string text = GetParam().text;
    const auto mark = text.find(kSettingsFileMark);
    if (mark != std::string::npos) text.replace(mark, kSettingsFileMark.size(), settingsFile());
    return text;
  }
};

TEST_P(SettingsChoice, ShowsItsMessageAndLeavesTheSettingsFile) {
  const ChoiceCase& c = GetParam();
  if (c.wordDocuments) associate(".doc", "Word.Document.8", kWordExe, "Microsoft Word 97 - 2003 Document");
  if (c.readOnlySettings) {
    writeFile(settingsFile(), *c.readOnlySettings);
    setReadOnly(settingsFile(), true);
  }
  start();
  const MessageBoxInfo box = clickForMessage(c.button);
  EXPECT_EQ(box.title, c.title);
  EXPECT_EQ(box.text, expectedText());
  EXPECT_EQ(readFile(settingsFile()), c.settings) << "while the box shows";  // complete before it shows
  dismiss(box);
  if (c.ends) {
    EXPECT_EQ(program().waitExit(), 0u);
  } else {
    // The window stays and answers the same button again.
    const MessageBoxInfo again = clickForMessage(c.button);
    EXPECT_EQ(again.text, expectedText());
    dismiss(again);
    EXPECT_TRUE(program().running());
  }
  EXPECT_EQ(readFile(settingsFile()), c.settings);
}

const std::string kWordPadButton = "Click here to use Wordpad   (Windows 10 only)";
const std::string kTitle = wordpick::kProgramTitle;

INSTANTIATE_TEST_SUITE_P(
    Buttons, SettingsChoice,
    ::testing::Values(
        ChoiceCase{"Word", true, std::nullopt, "Click here to use Microsoft Word", kTitle,
                   "The Kestrelmark will now use Microsoft Word for viewing and printing.", kWordExe + "\r\n", true},
        // The prefix's ".rtf" program is wordpad.exe, which the WordPad button does not take.
        ChoiceCase{"WordPadWithoutWriteExe", false, std::nullopt, kWordPadButton, kTitle,
                   "The Kestrelmark will now use WordPad (works on Windows 10 only) for viewing and printing.", "\r\n",
                   true},
        ChoiceCase{"CommandLineRecordsItsCaption", true, std::nullopt, kWordExe, kTitle,
                   "The Kestrelmark will now use " + kWordExe + " for viewing and printing.", kWordExe + "\r\n", true},
        ChoiceCase{"UnavailableCommandLineOnlyApologises", false, std::nullopt, "Unavailable", kTitle,
                   "Sorry, nothing available.  If on the cloud, try using your cloud software such as Synch or "
                   "Office365 Quick Repair to re-establish local file associations.",
                   std::nullopt, false},
        ChoiceCase{"ReadOnlySettingsFileIsReported", false, "C:\\old\\choice.exe\r\n", kWordPadButton, kTitle,
                   "Unable to save settings for this word processor.  If this error continues, please delete the file " +
                       kSettingsFileMark + " and retry.",
                   "C:\\old\\choice.exe\r\n", false},
        ChoiceCase{"HelpUnderItsOwnTitle", false, std::nullopt, "Help!", "Help Selecting a Word Processor",
                   "If you are having viewing or printing troubles with a word processor try restarting your "
                   "computer.\r\rIf your word processor is not displayed then Windows has lost its file associations. "
                   "Possible remedies are  manually changing your Windows file associations (see your Windows Help) "
                   "or reinstallation of your word processor.\r\rIf nothing seems to help, please contact us at " +
                       std::string(wordpick::kSupportPhone) + " for other solutions.",
                   std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The main program reads the settings file in the system's code page: a program path with "é"
// is written as the one byte 0xE9, as the association gives it.
TEST_F(Settings, APathWithLettersOfTheCodePageIsWrittenInIt) {
  const std::string word = "C:\\Program Files\\Caf\xE9 Office\\WINWORD.EXE";
  placeProgram(word);
  associate(".doc", "Word.Document.8", word, "Microsoft Word 97 - 2003 Document");
  start();
  dismiss(clickForMessage("Click here to use Microsoft Word"));
  program().waitExit();
  EXPECT_EQ(readFile(settingsFile()), word + "\r\n");
  removeTree("C:\\Program Files\\Caf\xE9 Office");
}

// ---- A sequence of choices ------------------------------------------------------------------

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

}  // namespace
}  // namespace e2e
