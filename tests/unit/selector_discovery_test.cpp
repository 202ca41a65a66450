// The discovery of the installed word processors through the file associations.
#include <functional>
#include <string>
#include <vector>

#include "selector_fixture.h"

namespace {

// Starts the selector form on a simulated registry and checks what its discovery leaves in the
// window: enabled buttons, list rows, captions and the log. The registry has to be filled before
// the form is made and started, because the discovery belongs to start-up. Table tests build a new
// registry and form for each case, while the others use the fixture's api and start(). Two
// behaviours explain many expected values: start-up runs the discovery twice, and a lookup that
// fails keeps the program found before it, even from the first run into the second.
struct DiscoveryCase {
  const char* what;
  // Adds the keys of the case to a registry of its own, before the form is built on it.
  std::function<void(sim::SimSelectorApi&)> registry;
  std::set<std::string> enabled;
  // One row for each accepted extension key: key, description and program, parted by tabs.
  std::vector<std::string> rows;
  // The program found for .doc, or "Unavailable".
  std::string command10;
  // Does nothing by default, so a case may leave it out; calling an empty std::function would
  // throw.
  std::function<void(const wordpick::Form1&)> check = [](const wordpick::Form1&) {};
};

TEST_F(Selector, DiscoveryRecognisesTheWordProcessors) {
  // Command13 is enabled in all the cases, even with no association. The programs are told by
  // their paths and the tests do not exclude one another: swriter.exe inside an "OpenOffice 4"
  // folder enables both Command5 and Command11. WordPad is the exception, as write.exe on .doc
  // does not count.
  const std::vector<DiscoveryCase> cases = {
      {"no association at all", [](auto&) {}, {"Command13"}, {}, "Unavailable",
       [](const wordpick::Form1& s) {
         EXPECT_EQ(s.Label1.caption(), "\r");
         EXPECT_TRUE(s.ww1.isEmpty() && s.wr1.isEmpty() && s.dp.isEmpty() && s.cl.isEmpty());
       }},
      {"Word for .doc and WordPad for .rtf",
       [](auto& r) {
         r.associate(".doc", "Word.Document.8", "Microsoft Word 97 - 2003 Document", kWord);
         r.associate(".rtf", "rtffile", "Rich Text Document", kWordPad);
       },
       {"Command3", "Command13"},
       {std::string(".doc\tMicrosoft Word 97 - 2003 Document\t") + kWord, std::string(".rtf\tRich Text Document\t") + kWordPad},
       kWord,
       [](const wordpick::Form1& s) {
         EXPECT_EQ(s.ww1.text(), kWord);
         EXPECT_EQ(s.wr1.text(), kWordPad);
         EXPECT_EQ(s.dp.text(), kWordPad);
       }},
      {"all four word processors",
       [](auto& r) {
         // Rows come back in the order of the key names, .doc, .odt, .rtf, .wpd, though .wpd is
         // added second. OpenOffice is recognised on .rtf, so the extension does not decide which
         // button it enables.
         r.associate(".doc", "Word.Document.8", "Word Document", kWord);
         r.associate(".wpd", "WordPerfect.21", "WordPerfect Document", kWordPerfect);
         r.associate(".odt", "LibreOffice.Writer", "OpenDocument Text", kLibreOffice);
         r.associate(".rtf", "OpenOffice.Rtf", "Rich Text", kOpenOffice);
       },
       {"Command3", "Command4", "Command5", "Command11", "Command13"},
       {std::string(".doc\tWord Document\t") + kWord, std::string(".odt\tOpenDocument Text\t") + kLibreOffice,
        std::string(".rtf\tRich Text\t") + kOpenOffice, std::string(".wpd\tWordPerfect Document\t") + kWordPerfect},
       kWord,
       [](const wordpick::Form1& s) {
         EXPECT_EQ(s.wp1.text(), kWordPerfect);
         EXPECT_EQ(s.oo1.text(), kOpenOffice);
         EXPECT_EQ(s.lo1.text(), kLibreOffice);
         EXPECT_EQ(s.dp.text(), kOpenOffice);
         EXPECT_TRUE(s.wr1.isEmpty());
       }},
      {"upper-case keys are not accepted",
       [](auto& r) {
         // Neither key gives a row: they are dropped before a lookup, not merely left
         // unrecognised.
         r.associate(".DOC", "Word.Document.8", "Word Document", kWord);
         r.associate(".Rtf", "rtffile", "Rich Text Document", kWordPad);
       },
       {"Command13"}, {}, "Unavailable"},
      {".doc without a type name is passed over; the other three are accepted with an empty one",
       [](auto& r) {
         // With no type name on .doc, nothing leads to the command set for Word.Document.8 below.
         r.addKey(".doc");
         r.addKey("Word.Document.8");
         r.setOpenCommand("Word.Document.8", std::string("\"") + kWord + "\" \"%1\"");
         r.associate(".rtf", "rtffile", "", kWordPad);
         // Neither .wpd nor .odt has a program. In the first run .rtf finds WordPad and .wpd,
         // coming after it, inherits it; .odt comes before .rtf and gets it in the second run.
         // Hence three rows with WordPad.
         r.addKey(".wpd");
         r.addKey(".odt");
       },
       {"Command13"},
       {std::string(".odt\t\t") + kWordPad, std::string(".rtf\t\t") + kWordPad, std::string(".wpd\t\t") + kWordPad},
       "Unavailable",
       [](const wordpick::Form1& s) {
         EXPECT_NE(s.Label1.caption().find(std::string("     Default word processor: ") + kWordPad + " ()\r"), std::string::npos);
       }},
      {"a writer program in a folder named open passes two tests",
       [](auto& r) { r.associate(".odt", "odtfile", "OpenDocument Text", "C:\\Program Files\\OpenOffice 4\\program\\swriter.exe"); },
       {"Command5", "Command11", "Command13"}, {".odt\tOpenDocument Text\tC:\\Program Files\\OpenOffice 4\\program\\swriter.exe"},
       "Unavailable"},
      {"write.exe on .doc is no WordPad",
       [](auto& r) { r.associate(".doc", "docfile", "Document", kWordPad); },
       {"Command13"}, {std::string(".doc\tDocument\t") + kWordPad}, kWordPad,
       [](const wordpick::Form1& s) { EXPECT_TRUE(s.wr1.isEmpty()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new registry for each case, since keys left from an earlier one would be enumerated too.
    sim::SimSelectorApi registry{desktop.drives()};
    for (const char* key : {"*", ".txt", "CLSID"}) registry.addKey(key);
    c.registry(registry);
    wordpick::Form1 s(desktop, files, registry);
    desktop.start(s.window());
    form.reset();
    std::set<std::string> on;
    for (ui::Button* b : {&s.Command3, &s.Command4, &s.Command5, &s.Command11, &s.Command13})
      if (b->enabled()) on.insert(b->name());
    EXPECT_EQ(on, c.enabled);
    EXPECT_EQ(s.List1.items(), c.rows);
    EXPECT_EQ(s.Command10.caption(), c.command10);
    c.check(s);
    // A failed lookup or a missing association is no reason for a message.
    EXPECT_TRUE(desktop.messageBoxes().empty());
  }
}

TEST_F(Selector, LogOfARunWithWordAndWordPad) {
  api.associate(".doc", "Word.Document.8", "Microsoft Word 97 - 2003 Document", kWord);
  api.associate(".rtf", "rtffile", "Rich Text Document", kWordPad);
  start();
  // The log is compared character by character: the default line starts with \r\n where the others
  // have \r, and the WordPad line is indented by six spaces, not five. Each entry appears once
  // although the discovery ran twice, so the second run starts the log afresh.
  EXPECT_EQ(form->Label1.caption(), std::string("\r") + "\r     Found Microsoft Word at " + kWord +
                                        "\r\n     Default word processor: " + kWordPad + " (Rich Text Document)\r" +
                                        "\r      Found Microsoft WordPad at " + kWordPad);
  // The four test documents that exist are there, empty.
  EXPECT_EQ(read(std::string(kConfig) + "test.doc"), "");
  EXPECT_EQ(read(std::string(kConfig) + "test.rtf"), "");
  // There is no .odt key, so no test document was made for it.
  EXPECT_FALSE(exists(std::string(kConfig) + "test.odt"));
}

TEST_F(Selector, FailedLookupCarriesTheLastProgramOverWithinARun) {
  api.associate(".doc", "Word.Document.8", "Word Document", kWord);
  api.addKey(".odt");  // no association
  api.addKey(".rtf");
  start();
  // Both keys without an association show an empty description, but the program of .doc.
  EXPECT_EQ(form->List1.items(), (std::vector<std::string>{std::string(".doc\tWord Document\t") + kWord,
                                                           std::string(".odt\t\t") + kWord, std::string(".rtf\t\t") + kWord}));
  EXPECT_EQ(form->dp.text(), kWord);
  const std::string& log = form->Label1.caption();
  const std::string wordEntry = std::string("\r     Found Microsoft Word at ") + kWord;
  // In order: Word for .doc, Word again for .odt, then for .rtf the default line with empty
  // brackets and Word a third time. A carried-over program is logged like one that was found.
  EXPECT_EQ(log, "\r" + wordEntry + wordEntry + "\r\n     Default word processor: " + kWord + " ()\r" + wordEntry);
  EXPECT_EQ(form->ww1.text(), kWord);
}

TEST_F(Selector, FailedLookupCarriesTheProgramOverBetweenTheTwoStartUpRuns) {
  // .doc has a type name but no program; .wpd, enumerated later, has WordPerfect.
  api.addKey(".doc", "Word.Document.8");
  // The first run finds nothing for .doc, as no program came before it, and ends with WordPerfect
  // from .wpd. The second run starts with that value, so .doc shows it.
  api.addKey("Word.Document.8", "Word Document");
  api.associate(".wpd", "WordPerfect.21", "WordPerfect Document", kWordPerfect);
  start();
  EXPECT_EQ(form->Command10.caption(), kWordPerfect);  // inherited in the second run
  EXPECT_EQ(form->List1.item(0), std::string(".doc\tWord Document\t") + kWordPerfect);
  // The inherited program is still judged by its path, so .doc enables WordPerfect's button and
  // not Word's.
  EXPECT_EQ(enabledWordProcessors(), (std::set<std::string>{"Command4", "Command13"}));
}

TEST_F(Selector, UnwritableTestDocumentIsReportedOnceForEachRun) {
  api.associate(".rtf", "rtffile", "Rich Text Document", kWordPad);
  // The file must exist first: it is the read-only mode on it that makes the later open fail.
  write(std::string(kConfig) + "test.rtf", "");
  makeReadOnly(std::string(kConfig) + "test.rtf");
  start();
  const std::string expected = std::string("Unable to access a required file in the location \r\n\r\n") + kConfig +
                               "test.rtf\r\n\r\nPlease make sure you have read/write access to all files in that location and try again.";
  // Two boxes, one from each run of the discovery; the first failure does not keep the second run
  // from trying.
  ASSERT_EQ(desktop.messageBoxes().size(), 2u);
  for (const auto& box : desktop.messageBoxes()) {
    EXPECT_EQ(box.prompt, expected);
    EXPECT_EQ(box.title, "Kestrelmark 2021");
  }
  EXPECT_TRUE(form->cl.isEmpty());
  // The test document is opened before the program is looked up, so this failure ends the attempt
  // ahead of the call.
  EXPECT_EQ(api.calls("FindExecutableA"), 0);
  EXPECT_FALSE(files.fileOpen());
}

TEST_F(Selector, OtherLookupFailuresAreQuiet) {
  api.associate(".rtf", "rtffile", "Rich Text Document", kWordPad);
  // failAlways and not failOnce: the second run opens the document again and would otherwise
  // succeed and fill in the program.
  files.failAlways(sim::FileOp::OpenForOutput, 70);
  start();
  EXPECT_TRUE(desktop.messageBoxes().empty());
  // The row is still added, with its description and an empty program.
  EXPECT_EQ(form->List1.items(), std::vector<std::string>{".rtf\tRich Text Document\t"});
  EXPECT_TRUE(form->dp.isEmpty());
}

TEST_F(Selector, MissingLookupFunctionIsAQuietFailure) {
  api.associate(".doc", "Word.Document.8", "Word Document", kWord);
  // Calling the missing function fails inside the discovery, which must deal with it itself: no
  // box, and nothing reaches the desktop as unhandled.
  api.makeMissing("FindExecutableA");
  start();
  EXPECT_TRUE(desktop.messageBoxes().empty());
  EXPECT_EQ(form->Command10.caption(), "Unavailable");
  EXPECT_TRUE(desktop.unhandledFailures().empty());
}

TEST_F(Selector, LookupResultOf32OrMoreCounts) {
  struct Case {
    std::int64_t result;
    bool found;
  };
  // 31 and 32 sit on either side of the limit, with 32 itself counted as found.
  for (const Case c : {Case{0, false}, Case{2, false}, Case{31, false}, Case{32, true}, Case{33, true}}) {
    SCOPED_TRACE(c.result);
    sim::SimSelectorApi registry{desktop.drives()};
    registry.associate(".doc", "Word.Document.8", "Word Document", kWord);
    registry.overrideFindResult(c.result);
    wordpick::Form1 s(desktop, files, registry);
    desktop.start(s.window());
    EXPECT_EQ(s.Command10.caption(), c.found ? kWord : "Unavailable");
    EXPECT_EQ(s.Command3.enabled(), c.found);
  }
}

TEST_F(Selector, LongestPathThatFitsIsTakenWhole) {
  // 3 for "C:\", 244 letters and 12 for "\WINWORD.EXE" make 259, which with a closing zero fills
  // 260 characters.
  std::string path = "C:\\" + std::string(259 - 3 - 12, 'a') + "\\WINWORD.EXE";
  ASSERT_EQ(path.size(), 259u);
  api.associate(".doc", "Word.Document.8", "Word Document", path);
  start();
  EXPECT_EQ(form->cl.text(), path);
  EXPECT_EQ(form->ww1.text(), path);
}

TEST_F(Selector, KeyNameTooLongForTheBufferEndsTheRun) {
  struct Case {
    std::size_t length;
    bool wordFound;
  };
  // A name of 259 characters still fits and the enumeration goes on to .doc. At 260 the
  // enumeration stops at that key, so Word is not found although its association is in order.
  for (const Case c : {Case{259, true}, Case{260, false}}) {
    SCOPED_TRACE(c.length);
    sim::SimSelectorApi registry{desktop.drives()};
    // The dot counts towards the length, so length - 1 letters follow; ".aaa" sorts ahead of
    // ".doc".
    registry.addKey("." + std::string(c.length - 1, 'a'));  // enumerated before ".doc"
    registry.associate(".doc", "Word.Document.8", "Word Document", kWord);
    wordpick::Form1 s(desktop, files, registry);
    desktop.start(s.window());
    EXPECT_EQ(s.Command3.enabled(), c.wordFound);
  }
}

TEST_F(Selector, UnassignedConfigurationFolderPutsTestDocumentsInTheCurrentFolder) {
  api.associate(".rtf", "rtffile", "Rich Text Document", kWordPad);
  // Without this function the configuration folder stays unassigned, and the test document gets a
  // bare name that resolves against the current folder, c:\work.
  api.makeMissing("GetCurrentProcess");
  start();
  EXPECT_TRUE(form->userp.isEmpty());
  EXPECT_TRUE(exists("c:\\work\\test.rtf"));
  EXPECT_EQ(form->dp.text(), kWordPad);
}

}  // namespace
