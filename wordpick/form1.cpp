/*
 * Lets the user pick a word processor and saves the program's path as a line of text in a per-user
 * folder. Loading the form works out that folder, then fires Command1 to walk the registered file
 * extensions. For the few it accepts, getassociations puts a test file name in f and fires
 * Command2, which leaves the associated program in cl. Paths it recognises go into one field per
 * program and enable the matching button, whose click saves the field and ends the program. userp
 * must be set before any scan or save, since both build their paths from it.
 */
#include "wordpick/form1.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "failure.h"
#include "wordpick/build_settings.h"

namespace wordpick {
namespace {

using ui::Border;
using ui::Font;
using ui::Look;

const Font kSansSerif{"MS Sans Serif", 8.25, 400};
const Font kArialBold{"Arial", 8.25, 700};

ui::ButtonArgs button(const char* name, const char* caption, ui::Rect rect, int tabIndex, Look look = {}) {
  return {{name, rect, tabIndex, std::move(look)}, caption};
}

ui::LabelArgs label(const char* name, const char* caption, ui::Rect rect, int tabIndex, Look look) {
  return {{name, rect, tabIndex, std::move(look)}, caption};
}

ui::FormArgs windowSettings() {
  ui::FormArgs args;
  args.caption = "Kestrelmark - Printing and Viewing - Select a word processor";
  args.client = {6690, 3150, 8565, 4260};
  args.border = ui::FormBorder::FixedDialog;
  args.font = kSansSerif;
  return args;
}

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for accented letters in a path.
std::string lowerCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Removes the space character only, at both ends.
std::string trimSpaces(const std::string& s) {
  // Text made only of spaces gives an empty string; without the test below, substr would throw.
  // For "  a b " first is 2 and the last non-space is 4, so 3 characters remain: "a b".
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Case matters here, so callers pass a lower-cased haystack and a lower-case needle.
bool contains(const std::string& haystack, const char* needle) { return haystack.find(needle) != std::string::npos; }

constexpr const char* kSettingsFile = "kmxwpcheck.txt";

}  // namespace

// Command1, Command2, List1 and Label1 are placed below the 4260-high client area, so they are out
// of the user's sight. The code still uses them: it fires the two buttons and collects its
// findings in the list and the label.
Form1::Form1(ui::Toolkit& toolkit, files::FileServices& files, selector_api::SelectorApi& api)
    : tk_(toolkit),
      files_(files),
      api_(api),
      form_(toolkit, windowSettings()),
      Command13(form_.add(button("Command13", "Click here to use Wordpad   (Windows 10 only)", {1140, 2670, 4000, 315}, 17))),
      Command10(form_.add(button("Command10", "Unavailable", {1080, 3780, 6795, 315}, 15, {.font = kArialBold}))),
      Command5(form_.add(button("Command5", "Click here to use OpenOffice", {1140, 1980, 4000, 315}, 14))),
      Command11(form_.add(button("Command11", "Click here to use LibreOffice", {1140, 1530, 4000, 315}, 12))),
      Command9(form_.add(button("Command9", "Clear Preferences", {5910, 615, 1815, 315}, 11))),
      Command8(form_.add(button("Command8", "Help!", {5910, 990, 1815, 390}, 9))),
      Command7(form_.add(button("Command7", "E&xit", {5910, 1440, 1815, 540}, 7))),
      Command6(form_.add(button("Command6", "Click here to use a different word processor", {2520, 8010, 4000, 315}, 6))),
      Command4(form_.add(button("Command4", "Click here to use WordPerfect", {1140, 1080, 4000, 315}, 5))),
      Command3(form_.add(button("Command3", "Click here to use Microsoft Word", {1140, 630, 4000, 315}, 4))),
      Command2(form_.add(button("Command2", "Command2", {5565, 8565, 1140, 465}, 2))),
      List1(form_.add(ui::ListBoxArgs{{"List1", {2415, 8490, 2040, 690}, 1, {.font = Font{"Courier New", 8.25, 400}}},
                                      /*sorted=*/true, /*tabStops=*/true})),
      Command1(form_.add(button("Command1", "Command1", {4515, 8565, 1065, 465}, 0))),
      Label5(form_.add(label("Label5", "Using the cloud?  Can't find your printer?", {1080, 3420, 4095, 255}, 18,
                             {.font = Font{"Arial", 9.75, 700}}))),
      Label6(form_.add(label("Label6", "Try this command line (if available).", {5400, 3420, 2715, 255}, 16,
                             {.fore = 0x00000000}))),
      Label4(form_.add(label("Label4", "Pick a word processor below...", {1005, 225, 4290, 285}, 13,
                             {.font = Font{"MS Sans Serif", 8.25, 700},
                              .back = 0x00A0C4E2,
                              .border = Border::FixedSingle,
                              .align = ui::Align::Centre}))),
      Label3(form_.add(label("Label3", "", {5835, 540, 1965, 1515}, 10, {.back = 0x00808000, .border = Border::FixedSingle}))),
      Label2(form_.add(label("Label2", "", {1005, 495, 4290, 2640}, 8, {.back = 0x00A0C4E2, .border = Border::FixedSingle}))),
      Label1(form_.add(label("Label1", "Label1", {90, 6210, 8790, 1590}, 3, {.back = 0x00C0E0FF, .border = Border::FixedSingle}))),
      Image1(form_.add(ui::ImageArgs{{"Image1", {-90, 0, 9225, 4575}}, toolkit.asset(ui::Asset::Photo), /*stretch=*/true})) {
  // The handlers capture this, so the object must stay at its address for as long as the controls
  // can raise events.
  form_.onLoad = [this] { Form1_Load(); };
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Command4.onClick = [this] { Command4_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  Command7.onClick = [this] { Command7_Click(); };
  Command8.onClick = [this] { Command8_Click(); };
  Command9.onClick = [this] { Command9_Click(); };
  Command10.onClick = [this] { Command10_Click(); };
  Command11.onClick = [this] { Command11_Click(); };
  Command13.onClick = [this] { Command13_Click(); };
}

// ---- Start-up -------------------------------------------------------------------------------

void Form1::Form1_Load() {
  // The four buttons that need a program found first; the discovery enables them.
  Command3.setEnabled(false);
  Command4.setEnabled(false);
  Command11.setEnabled(false);
  Command5.setEnabled(false);

  // Must come before the scan below, which writes its test files to the folder found here.
  getprogrampaths();

  // Default tab stops first, then one stop every 75 quarter-characters.
  std::array<std::int32_t, 1> tabs{75};
  api_.SendMessageA(List1.nativeHandle(), selector_api::kLbSetTabStops, 0, 0);
  // The message carries the array's address as an integer. SendMessage returns only when the list
  // box has handled it, so a local array lives long enough.
  api_.SendMessageA(List1.nativeHandle(), selector_api::kLbSetTabStops, 1, reinterpret_cast<std::int64_t>(tabs.data()));
  List1.refresh();

  Command1.setCaption("Get Associations");
  // Each pass empties List1 and resets Label1 before filling them, so the second one replaces the
  // findings of the first and does not double them.
  Command1.fire();
  Command1.fire();
}

void Form1::Command7_Click() { tk_.end(); }

// ---- Per-user configuration folder ----------------------------------------------------------

void Form1::getprogrampaths() {
  try {
    // Filled with NULs, so the text ends where the API stops writing, and a call that writes
    // nothing leaves an empty profile.
    std::string profile(255, '\0');
    const selector_api::Handle process = api_.GetCurrentProcess();
    selector_api::Handle token = 0;
    api_.OpenProcessToken(process, selector_api::kTokenQuery, token);
    std::uint32_t size = 255;
    api_.GetUserProfileDirectoryA(token, profile.data(), size);

    // The padding has to go before the next line looks at the last character, or that would be a
    // NUL and not the end of the path. "c:\Users\me" then gains a backslash, and the folder
    // becomes "c:\Users\me\2021KMXConfig" with a closing backslash.
    userp = StripTerminator(profile);
    if (userp.text().empty() || userp.text().back() != '\\') userp = userp.text() + "\\";
    userp = userp.text() + "2021KMXConfig\\";

    // Fails when the folder exists already, which is the normal case after the first start.
    files_.makeDirectory(userp.text());
  } catch (const platform::Failure&) {
    // userp is already complete at this point, so later code can build paths from it whether or
    // not the folder was created just now.
    return;
  }
}

// Input without a NUL comes back whole.
std::string Form1::StripTerminator(const std::string& sInput) {
  const auto nul = sInput.find('\0');
  return nul == std::string::npos ? sInput : sInput.substr(0, nul);
}

// ---- Association queries --------------------------------------------------------------------

std::string Form1::TrimNull(const std::string& startstr) {
  const auto nul = startstr.find('\0');
  return nul == std::string::npos ? startstr : startstr.substr(0, nul);
}

// Asks the shell how it describes a file type. The use-attributes flag makes it work from the name
// alone, so no such file has to exist. A failed call gives an empty string, which getassociations
// takes as a reason to skip .doc.
std::string Form1::GetFileTypeName(const std::string& ext) {
  selector_api::ShFileInfoA info{};
  // The shell reads ext only up to its first NUL, so a name buffer with leftovers is fine.
  if (api_.SHGetFileInfoA(ext.c_str(), 0, info, sizeof info, selector_api::kShgfiTypeName | selector_api::kShgfiUseFileAttributes) == 0)
    return {};
  // Passing the array's size keeps the read inside the array even if the name fills it without a
  // NUL.
  return TrimNull(std::string(info.szTypeName, sizeof info.szTypeName));
}

// Finds the program associated with the extension of f and leaves its path in cl. It is fired from
// getassociations and not called with arguments, so f and cl are its input and output.
void Form1::Command2_Click() {
  const std::string document = userp.text() + f.text();
  try {
    // 260 is MAX_PATH, the room FindExecutable expects for its result.
    std::string result(260, ' ');
    files_.closeAll();
    // The file has to exist, because FindExecutable reports an error for a document that is not
    // there.
    files_.openForOutput(document);
    files_.closeAll();  // left empty on purpose: only its extension matters to the lookup

    const auto lookup = static_cast<std::int32_t>(api_.FindExecutableA(document.c_str(), "", result.data()));
    if (lookup >= 32) {
      const auto nul = result.find('\0');
      if (nul != std::string::npos) cl = result.substr(0, nul);
    }
  } catch (const platform::Failure& failure) {
    files_.closeAll();
    // Only an access failure is shown to the user. For other codes the handler just returns and
    // the scan goes on.
    if (failure.code() == platform::kPathFileAccess)
      tk_.messageBox("Unable to access a required file in the location \r\n\r\n" + document +
                     "\r\n\r\nPlease make sure you have read/write access to all files in that location and try again.");
  }
}

// ---- Word-processor discovery ---------------------------------------------------------------

void Form1::Command1_Click() {
  List1.clear();
  form_.setPointer(ui::Pointer::Hourglass);
  getassociations();
  form_.setPointer(ui::Pointer::Default);
}

// Goes through the class keys of the registry, looks up the program for .doc, .rtf, .wpd and .odt,
// and notes in Label1 which word processors it recognises.
void Form1::getassociations() {
  // Ties a piece of a path to the field and the button it stands for. The references bind to this
  // form's members, so recognise changes the form directly.
  struct Recognition {
    const char* needle;
    Variant& program;
    const char* log;
    ui::Button& button;
  };
  // Each row is tested against the whole lower-cased path, while the stored path keeps its case.
  // "C:\Office\WINWORD.EXE" matches "winword", so ww1 receives it and Command3 is enabled. A later
  // match for the same row overwrites the earlier path.
  const std::array<Recognition, 4> recognitions{{
      {"winword", ww1, "     Found Microsoft Word at ", Command3},
      {"wpwin", wp1, "     Found WordPerfect at ", Command4},
      {"open", oo1, "     Found OpenOffice at ", Command5},
      {"swriter", lo1, "     Found LibreOffice at ", Command11},
  }};
  const auto log = [this](const std::string& entry) { Label1.setCaption(Label1.caption() + entry); };
  const auto recognise = [&] {
    for (const auto& r : recognitions) {
      if (!contains(lowerCase(cl.text()), r.needle)) continue;
      r.program = cl.text();
      log("\r" + std::string(r.log) + r.program.text());
      r.button.setEnabled(true);
    }
  };

  Label1.setCaption("\r");
  // One name buffer for the whole run: what follows the NUL is what longer names left there.
  std::string name(260, '\0');
  std::string keyClass(260, '\0');
  selector_api::FileTime lastWrite{};
  // The number of keys is not known beforehand; the first result other than success ends the walk.
  for (std::uint32_t index = 0;; ++index) {
    // The call overwrites both lengths with the sizes it returned. They are set again on each
    // turn, or a short name would leave too little room for a longer one after it.
    std::uint32_t nameLength = 260;
    std::uint32_t classLength = 260;
    if (api_.RegEnumKeyExA(selector_api::kHkeyClassesRoot, index, name.data(), nameLength, nullptr, keyClass.data(),
                           classLength, lastWrite) != selector_api::kErrorSuccess)
      break;
    // Extension keys start with a dot; the program identifiers and other classes under the same
    // root are passed over.
    if (name[0] != '.') continue;

    const std::string key = TrimNull(name);
    const std::string typeName = GetFileTypeName(name);
    // Only .doc needs a type name. .rtf, .wpd and .odt are accepted with an empty one, because &&
    // is grouped before the || terms.
    const bool accepted = (!typeName.empty() && key == ".doc") || key == ".rtf" || key == ".wpd" || key == ".odt";
    if (!accepted) continue;

    // Must be set before Command2 fires, which reads it: for ".rtf" the test file is "test.rtf".
    f = "test" + key;
    Command2.fire();
    // The tabs line up with the stops set in Form1_Load.
    List1.add(key + "\t" + typeName + "\t" + cl.text());

    // The program for .rtf counts as the default word processor. It is kept in dp, which
    // Command9_Click saves later.
    if (key == ".rtf") {
      log("\r\n     Default word processor: " + cl.text() + " (" + typeName + ")\r");
      dp = cl;
      if (contains(lowerCase(cl.text()), "write.exe")) {
        wr1 = cl;
        log("\r      Found Microsoft WordPad at " + wr1.text());
        Command13.setEnabled(true);
      }
    } else if (key == ".doc") {
      // A blank result leaves the caption as it was, at first "Unavailable", which Command10_Click
      // treats as nothing to save.
      if (!trimSpaces(cl.text()).empty()) Command10.setCaption(cl.text());
    }
    // Runs for each accepted extension, so a program found through .odt or .wpd alone is
    // recognised too.
    recognise();
  }
}

// ---- Settings file --------------------------------------------------------------------------

std::string Form1::settingsFile() const { return userp.text() + kSettingsFile; }

// Does not catch failures; the callers do, and answer with saveFailed. The first closeAll also
// closes a file that an earlier failed write left open.
void Form1::writeSettings(const std::string& value) {
  files_.closeAll();
  files_.openForOutput(settingsFile());
  files_.printLine(value);
  files_.closeAll();
}

void Form1::saveFailed() {
  tk_.messageBox("Unable to save settings for this word processor.  If this error continues, please delete the file " +
                 settingsFile() + " and retry.");
}

// The confirmation follows the write, so the user sees it only when the choice has been saved.
// After a failure the window stays open for another try, and after a success the program ends.
void Form1::recordChoice(const Variant& program, const std::string& confirmation) {
  try {
    writeSettings(program.text());
    tk_.messageBox(confirmation);
  } catch (const platform::Failure&) {
    saveFailed();
    return;
  }
  tk_.end();
}

// ww1, wp1, lo1 and oo1 are filled in the same step that enables their buttons, which start
// disabled, so a click on one of these four has a path to save.
void Form1::Command3_Click() { recordChoice(ww1, "The Kestrelmark will now use Microsoft Word for viewing and printing."); }
void Form1::Command4_Click() { recordChoice(wp1, "The Kestrelmark will now use WordPerfect for viewing and printing."); }
void Form1::Command11_Click() { recordChoice(lo1, "The Kestrelmark will now use LibreOffice for viewing and printing."); }
void Form1::Command5_Click() { recordChoice(oo1, "The Kestrelmark will now use OpenOffice for viewing and printing."); }
void Form1::Command13_Click() {
  recordChoice(wr1, "The Kestrelmark will now use WordPad (works on Windows 10 only) for viewing and printing.");
}

// ---- Clear Preferences and the command-line button ------------------------------------------

void Form1::Command9_Click() {
  try {
    // dp stays blank when the scan found no program for .rtf. Nothing is written then, and an
    // earlier choice remains in the file.
    if (trimSpaces(dp.text()).empty()) {
      tk_.messageBox("You have no word processor that has a file association with RTF files.");
      return;
    }
    // Unlike the program buttons, this one leaves the window open after saving.
    writeSettings(dp.text());
    tk_.messageBox("The default Windows printer handling Rich Text Files (RTF) will now be used.\r\r" + dp.text());
  } catch (const platform::Failure&) {
    saveFailed();
  }
}

void Form1::Command10_Click() {
  try {
    // The caption is the data here: getassociations puts the .doc program's path on the button,
    // and that text goes to the file as it stands.
    const std::string caption = Command10.caption();
    // "Unavailable" must match the caption given in the constructor. If the two differed, the
    // placeholder would be saved as if it were a program.
    if (trimSpaces(caption).empty() || caption == "Unavailable") {
      tk_.messageBox(
          "Sorry, nothing available.  If on the cloud, try using your cloud software such as Synch or Office365 "
          "Quick Repair to re-establish local file associations.");
      return;
    }
    writeSettings(caption);
    tk_.messageBox("The Kestrelmark will now use " + caption + " for viewing and printing.");
  } catch (const platform::Failure&) {
    saveFailed();
    return;
  }
  tk_.end();
}

// ---- Help -----------------------------------------------------------------------------------

void Form1::Command8_Click() {
  // The first piece is a std::string so that each + that follows joins text; two bare literals
  // cannot be added.
  const std::string help =
      std::string("If you are having viewing or printing troubles with a word processor try restarting your computer.") +
      "\r\r" +
      "If your word processor is not displayed then Windows has lost its file associations. Possible remedies are  "
      "manually changing your Windows file associations (see your Windows Help) or reinstallation of your word "
      "processor." +
      "\r\r" + "If nothing seems to help, please contact us at " + kSupportPhone + " for other solutions.";
  tk_.messageBox(help, "Help Selecting a Word Processor");
}

}  // namespace wordpick
