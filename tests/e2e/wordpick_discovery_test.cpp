// The selector finds the word processors through the prefix's real file associations.
#include <set>

#include "wordpick_associations.h"

namespace e2e {
namespace {

// control() compares texts exactly, so these must match the captions character for character,
// including the three spaces before "(Windows 10 only)".
const char* const kWordButtons[] = {"Click here to use Microsoft Word", "Click here to use WordPerfect",
                                    "Click here to use OpenOffice", "Click here to use LibreOffice",
                                    "Click here to use Wordpad   (Windows 10 only)"};

// Disabled buttons are left out, so comparing the result with an expected set shows both a button
// wrongly enabled and one wrongly disabled.
std::set<std::string> enabledWordButtons(Window& w) {
  std::set<std::string> on;
  for (const char* caption : kWordButtons)
    if (w.control("Button", caption).enabled) on.insert(caption);
  return on;
}

class Discovery : public AssociationTest {};

TEST_F(Discovery, FindsTheFourWordProcessorsAndMakesTheTestDocuments) {
  for (const auto& p : {kWordExe, kWordPerfectExe, kOpenOfficeExe, kLibreOfficeExe}) placeProgram(p);
  associate(".doc", "Word.Document.8", kWordExe, "Microsoft Word 97 - 2003 Document");
  associate(".wpd", "WordPerfect.21", kWordPerfectExe, "WordPerfect Document");
  associate(".odt", "LibreOffice.Writer", kLibreOfficeExe, "OpenDocument Text");
  associate(".rtf", "OpenOffice.Rtf", kOpenOfficeExe, "Rich Text Format");
  start();
  EXPECT_EQ(enabledWordButtons(window()), std::set<std::string>(std::begin(kWordButtons), std::end(kWordButtons)));
  // The command-line button shows the ".doc" program.
  EXPECT_TRUE(window().control("Button", kWordExe).enabled);
  // Each row is extension, type description and program, separated by tabs. The rows are expected
  // in order of extension, not in the order of the associate() calls above.
  EXPECT_EQ(associationTable(), (std::vector<std::string>{".doc\tMicrosoft Word 97 - 2003 Document\t" + kWordExe,
                                                          ".odt\tOpenDocument Text\t" + kLibreOfficeExe,
                                                          ".rtf\tRich Text Format\t" + kOpenOfficeExe,
                                                          ".wpd\tWordPerfect Document\t" + kWordPerfectExe}));
  // readFile() gives nullopt for a missing file, so comparing with an optional holding "" checks
  // that the document exists and that it is empty.
  for (const char* ext : {".doc", ".rtf", ".wpd", ".odt"})
    EXPECT_EQ(readFile(configFolder() + "\\test" + ext), std::optional<std::string>("")) << ext;
}

TEST_F(Discovery, WordAndWordPadLeaveTheirLog) {
  for (const auto& p : {kWordExe, kWriteExe}) placeProgram(p);
  associate(".doc", "Word.Document.8", kWordExe, "Microsoft Word 97 - 2003 Document");
  // Borrows the class name rtffile, so WordPad is found as the program for ".rtf".
  associate(".rtf", "rtffile", kWriteExe, "Rich Text Document");
  start();
  EXPECT_EQ(enabledWordButtons(window()),
            (std::set<std::string>{"Click here to use Microsoft Word", "Click here to use Wordpad   (Windows 10 only)"}));
  // The ".rtf" program is named as the default word processor, with its type description in
  // parentheses. The uneven mix of \r and \r\n belongs to the expected text.
  EXPECT_EQ(discoveryLog(), "\r\r     Found Microsoft Word at " + kWordExe + "\r\n     Default word processor: " + kWriteExe +
                                " (Rich Text Document)\r\r      Found Microsoft WordPad at " + kWriteExe);
  EXPECT_EQ(associationTable(), (std::vector<std::string>{".doc\tMicrosoft Word 97 - 2003 Document\t" + kWordExe,
                                                          ".rtf\tRich Text Document\t" + kWriteExe}));
}

TEST_F(Discovery, NoAssociationsLeaveEverythingAsBuilt) {
  // Declared before start() so that ".rtf" has no class while the program starts, and kept until
  // the test ends.
  NoRtfProgram none;
  start();
  EXPECT_EQ(enabledWordButtons(window()), std::set<std::string>{"Click here to use Wordpad   (Windows 10 only)"});
  // The button that shows the ".doc" program in the first test reads "Unavailable" here, yet is
  // enabled.
  EXPECT_TRUE(window().control("Button", "Unavailable").enabled);
  // The extension is still listed, followed by an empty description and an empty program.
  EXPECT_EQ(associationTable(), std::vector<std::string>{".rtf\t\t"});
  EXPECT_EQ(discoveryLog(), "\r\r\n     Default word processor:  ()\r");
}

TEST_F(Discovery, ReadOnlyTestDocumentIsReportedOnceForEachStartUpRun) {
  writeFile(configFolder() + "\\test.rtf", "");
  setReadOnly(configFolder() + "\\test.rtf", true);
  launch();
  const std::string expected = "Unable to access a required file in the location \r\n\r\n" + configFolder() +
                               "\\test.rtf\r\n\r\nPlease make sure you have read/write access to all files in that "
                               "location and try again.";
  for (int run = 0; run < 2; ++run) {
    const MessageBoxInfo box = waitMessageBox(program());
    EXPECT_EQ(box.text, expected) << "run " << run;
    dismiss(box);
  }
  awaitWindow();  // the window comes after the second box
  EXPECT_TRUE(noMessageBox(program().id()));
  setReadOnly(configFolder() + "\\test.rtf", false);
}

}  // namespace
}  // namespace e2e
