// The toolkit and file-service semantics the handlers rely on, on the simulated backend.
#include <vector>

#include "failure.h"
#include "sim_fixture.h"
#include "ui/form.h"

namespace {

// Pins down the rules of the simulated toolkit that form handlers depend on: when handlers run,
// which buttons react, how focus moves, and which code each failing file operation raises. One
// small form with three buttons serves the whole suite, and the handlers append to a shared trace
// so that order and nesting can be compared as a list. The file tests use the same fixture but
// only its drives and file services, through failureCode(), which turns a thrown failure into its
// number.
class Toolkit : public SimWindows {
 protected:
  // Must stay the first member, because the buttons below are created through it and are
  // references into it.
  ui::Form form{desktop, ui::FormArgs{"Test", {0, 0, 3000, 2000}}};
  ui::Button& first = form.add(ui::ButtonArgs{{"First", {0, 0, 100, 100}, 0}, "&First"});
  ui::Button& second = form.add(ui::ButtonArgs{{"Second", {0, 0, 100, 100}, 1}, "Second"});
  // Its top of 9000 lies far below a window 2000 high, so a user cannot see it, yet it stays
  // enabled and takes part in tabbing and access keys.
  ui::Button& hidden = form.add(ui::ButtonArgs{{"Hidden", {0, 9000, 100, 100}, 2}, "E&xit"});
  std::vector<std::string> trace;
};

TEST_F(Toolkit, FireRunsTheHandlerAtOnceAndNestedBeforeTheWindowIsShown) {
  first.onClick = [&] {
    trace.push_back("first in");
    // fire() returns only after the second handler is done, which puts "second" between "first in"
    // and "first out".
    second.fire();
    trace.push_back("first out");
  };
  second.onClick = [&] { trace.push_back("second"); };
  form.onLoad = [&] {
    // Loading comes before showing, so anything fired from onLoad runs while the window is still
    // invisible.
    EXPECT_FALSE(desktop.shown());
    first.fire();
    trace.push_back("load out");
  };
  desktop.start(form);
  EXPECT_EQ(trace, (std::vector<std::string>{"first in", "second", "first out", "load out"}));
  EXPECT_TRUE(desktop.shown());
}

TEST_F(Toolkit, DisabledButtonIgnoresClickSpaceAndAccessKeyButNotFire) {
  int runs = 0;
  first.onClick = [&] { ++runs; };
  desktop.start(form);
  first.setEnabled(false);
  desktop.click(first);
  desktop.pressAlt('f');
  desktop.pressSpace();  // focus moved on: the first button no longer takes it
  EXPECT_EQ(runs, 0);
  // fire() calls the handler directly and does not ask whether the button is enabled.
  first.fire();
  EXPECT_EQ(runs, 1);
  first.setEnabled(true);
  desktop.click(first);
  desktop.pressAlt('f');
  // One run from fire() while disabled, then one each from the click and Alt+F once enabled again.
  EXPECT_EQ(runs, 3);
}

TEST_F(Toolkit, TabSkipsDisabledButtonsAndReachesHiddenOnes) {
  desktop.start(form);
  EXPECT_EQ(desktop.focus(), &first);
  second.setEnabled(false);
  desktop.pressTab();
  EXPECT_EQ(desktop.focus(), &hidden);
  desktop.pressTab();
  EXPECT_EQ(desktop.focus(), &first);
}

TEST_F(Toolkit, MessageBoxWithoutTitleShowsTheProgramTitle) {
  desktop.messageBox("one");
  desktop.messageBox("two", "Own title");
  ASSERT_EQ(desktop.messageBoxes().size(), 2u);
  EXPECT_EQ(desktop.messageBoxes()[0].title, "Kestrelmark 2021");
  EXPECT_EQ(desktop.messageBoxes()[1].title, "Own title");
}

TEST_F(Toolkit, EndStopsAtOnceAndNoHandlerRunsAfterIt) {
  hidden.onClick = [&] {
    trace.push_back("before end");
    desktop.end();
  };
  first.onClick = [&] {
    hidden.fire();
    trace.push_back("after end");  // must never run
  };
  second.onClick = [&] { trace.push_back("second"); };
  desktop.start(form);
  // The end is reached two handlers deep, in hidden called from first, and neither handler may go
  // on. The click and Alt+X that follow must be ignored too, or the trace would gain "second" or
  // another "before end".
  desktop.click(first);
  desktop.click(second);
  desktop.pressAlt('x');
  EXPECT_TRUE(desktop.ended());
  EXPECT_EQ(trace, std::vector<std::string>{"before end"});
}

TEST_F(Toolkit, AccessKeyIsTheLetterAfterTheAmpersand) {
  EXPECT_EQ(hidden.accessKey(), 'x');
  EXPECT_EQ(second.accessKey(), 0);
  // A doubled ampersand is a literal one, so the key is the letter after the single mark, returned
  // in lower case.
  EXPECT_EQ(ui::Button(ui::ButtonArgs{{}, "Fish && &Chips"}).accessKey(), 'c');
}

TEST_F(Toolkit, SortedListKeepsCaseInsensitiveOrder) {
  ui::ListBox& list = form.add(ui::ListBoxArgs{{"List", {}, 3}, true});
  for (const char* row : {".wpd", ".DOC", ".rtf", ".doc", ".Odt"}) list.add(row);
  // .DOC and .doc compare as equal and come out in the order they were added. A sort by bytes
  // would put .Odt before .doc.
  EXPECT_EQ(list.items(), (std::vector<std::string>{".DOC", ".doc", ".Odt", ".rtf", ".wpd"}));
  list.clear();
  EXPECT_EQ(list.count(), 0);
}

// ---- File services --------------------------------------------------------------------------

TEST_F(Toolkit, FileServiceFailuresCarryTheirCodes) {
  write("c:\\work\\locked.txt", "old");
  makeReadOnly("c:\\work\\locked.txt");
  struct Case {
    const char* what;
    std::function<void()> op;
    int code;
  };
  // The operations run later, in this order. Those that open a file must fail and leave nothing
  // open, or the print case would not get its 52.
  const std::vector<Case> cases = {
      {"output into a missing folder", [&] { files.openForOutput("c:\\nowhere\\a.txt"); }, 76},
      {"output onto a folder", [&] { files.openForOutput("c:\\work"); }, 75},
      {"output onto a read-only file", [&] { files.openForOutput("c:\\work\\locked.txt"); }, 75},
      {"input of a missing file", [&] { files.openForInput("c:\\work\\none.txt"); }, 53},
      {"input in a missing folder", [&] { files.openForInput("c:\\nowhere\\none.txt"); }, 76},
      {"make a folder that exists", [&] { files.makeDirectory("c:\\work"); }, 75},
      {"make a folder whose parent is missing", [&] { files.makeDirectory("c:\\a\\b"); }, 76},
      {"print with no file open", [&] { files.printLine("x"); }, 52},
      {"a drive that is not there", [&] { files.openForOutput("q:\\a.txt"); }, 68},
  };
  for (const auto& c : cases) EXPECT_EQ(failureCode(c.op), c.code) << c.what;
  // The refused open must come before any truncation, so the old bytes are still there.
  EXPECT_EQ(read("c:\\work\\locked.txt"), "old");
  EXPECT_FALSE(exists("c:\\nowhere"));
}

TEST_F(Toolkit, OutputWritesBareLinesAndCloseAllClosesAFileLeftOpen) {
  // The old text is longer than what is written later, so any remainder would show up in the
  // comparison.
  write("c:\\work\\s.txt", "line one\r\nline two is longer\r\n");
  files.openForOutput("c:\\work\\s.txt");
  EXPECT_EQ(failureCode([&] { files.openForOutput("c:\\work\\s.txt"); }), 55);  // file number 1 is taken
  files.closeAll();
  files.closeAll();  // nothing open: no-op
  EXPECT_EQ(read("c:\\work\\s.txt"), "");  // emptied by the open
  files.openForOutput("c:\\work\\s.txt");
  files.printLine("C:\\Program Files\\x.exe");
  files.closeAll();
  files.openForOutput("c:\\work\\e.txt");
  // An empty line still writes its line ending, so the file holds two bytes and is not empty.
  files.printLine("");
  files.closeAll();
  EXPECT_EQ(read("c:\\work\\s.txt"), "C:\\Program Files\\x.exe\r\n");
  EXPECT_EQ(read("c:\\work\\e.txt"), "\r\n");
}

TEST_F(Toolkit, MakeDirectoryMakesOneFolder) {
  // The parent folder comes from the fixture, as only the last level is made. The trailing
  // backslash is accepted and does not change the code for an existing folder.
  files.makeDirectory("c:\\users\\user1\\2021KMXConfig\\");
  EXPECT_TRUE(std::filesystem::is_directory(host("c:\\users\\user1\\2021KMXConfig")));
  EXPECT_EQ(failureCode([&] { files.makeDirectory("c:\\users\\user1\\2021KMXConfig\\"); }), 75);
}

}  // namespace
