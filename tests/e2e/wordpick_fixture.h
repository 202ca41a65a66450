#pragma once
// The selector under test: its window's layout in twips, and a fixture that arranges the
// registry and the settings file, starts wordpick.exe and always kills it at the end.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assertions.h"
#include "driver/driver.h"
#include "driver/system.h"
#include "program_under_test.h"

namespace e2e {

inline const std::string kSelectorCaption = "Kestrelmark - Printing and Viewing - Select a word processor";


struct ControlPlace {
  const char* name;
  const char* className;
  const char* text;  // null: not fixed (the discovery writes it)
  int left, top, width, height;  // twips in the client area
  bool hidden;  // placed below the client area, never seen
};

// Every control of the window, front to back, as start-up leaves it with nothing associated.
inline const std::vector<ControlPlace> kSelectorControls = {
    {"Command13", "Button", "Click here to use Wordpad   (Windows 10 only)", 1140, 2670, 4000, 315, false},
    {"Command10", "Button", "Unavailable", 1080, 3780, 6795, 315, false},
    {"Command5", "Button", "Click here to use OpenOffice", 1140, 1980, 4000, 315, false},
    {"Command11", "Button", "Click here to use LibreOffice", 1140, 1530, 4000, 315, false},
    {"Command9", "Button", "Clear Preferences", 5910, 615, 1815, 315, false},
    {"Command8", "Button", "Help!", 5910, 990, 1815, 390, false},
    {"Command7", "Button", "E&xit", 5910, 1440, 1815, 540, false},
    {"Command6", "Button", "Click here to use a different word processor", 2520, 8010, 4000, 315, true},
    {"Command4", "Button", "Click here to use WordPerfect", 1140, 1080, 4000, 315, false},
    {"Command3", "Button", "Click here to use Microsoft Word", 1140, 630, 4000, 315, false},
    {"Command2", "Button", "Command2", 5565, 8565, 1140, 465, true},
    {"List1", "ListBox", "", 2415, 8490, 2040, 690, true},
    {"Command1", "Button", "Get Associations", 4515, 8565, 1065, 465, true},
    {"Label5", "Static", "Using the cloud?  Can't find your printer?", 1080, 3420, 4095, 255, false},
    {"Label6", "Static", "Try this command line (if available).", 5400, 3420, 2715, 255, false},
    {"Label4", "Static", "Pick a word processor below...", 1005, 225, 4290, 285, false},
    {"Label3", "Static", "", 5835, 540, 1965, 1515, false},
    {"Label2", "Static", "", 1005, 495, 4290, 2640, false},
    {"Label1", "Static", nullptr, 90, 6210, 8790, 1590, true},
    {"Image1", "Static", "", -90, 0, 9225, 4575, false},
};

inline const ControlPlace& selectorControl(const std::string& name) {
  for (const ControlPlace& s : kSelectorControls) {
    if (name == s.name) return s;
  }
  throw StepFailed("no control " + name + " in the selector's layout");
}

class SelectorTest : public ::testing::Test {
 protected:
  // Every test starts from an empty configuration folder: a read-only file left by a test that
  // failed half-way would otherwise change what the next one sees.
  void SetUp() override {
    for (const char* name : {"kmxwpcheck.txt", "test.doc", "test.rtf", "test.wpd", "test.odt"})
      removeFile(configFolder() + "\\" + name);
  }
  void TearDown() override { process_.kill(); }

 public:
  static std::string configFolder() { return profileFolder() + "\\2021KMXConfig"; }
  static std::string settingsFile() { return configFolder() + "\\kmxwpcheck.txt"; }

  // Arranged before start(); undone after the program has been killed.
  void associate(const std::string& ext, const std::string& progId, const std::string& program,
                 const std::string& description) {
    associations_.emplace_back(ext, progId, program, description);
  }

  // Starts the program in its own folder and waits for its window; a message box before the
  // window fails the test, naming the box. Later tests that expect boxes at start use launch().
  Window& start() {
    launch();
    return awaitWindow();
  }
  void launch() { process_ = Process::start(programUnderTest(), programFolder()); }
  Window& awaitWindow() {
    window_.emplace(waitTopWindow(process_, kSelectorCaption));
    return *window_;
  }

  Process& program() { return process_; }
  Window& window() {
    if (!window_) throw StepFailed("expected the selector's window, the test has not started the program");
    return *window_;
  }

  // The control of the layout that the window shows under that name: by its text where that
  // names one, else (no text, or Command10, whose caption follows the discovery) by its position.
  Control control(const std::string& name) {
    const ControlPlace& place = selectorControl(name);
    if (place.text && *place.text && name != "Command10") return window().control(place.className, place.text);
    const RECT want = pxRect(place.left, place.top, place.width, place.height);
    for (const Control& c : window().controls()) {
      if (c.className == place.className && EqualRect(&c.rect, &want)) return c;
    }
    throw StepFailed("expected a " + std::string(place.className) + " at " + describe(want) + " for " + name +
                     "; the window's controls:" + describe(window().controls()));
  }

  // The layout's name of the control, or its description when it is none of them.
  std::string nameOf(HWND hwnd) {
    if (!hwnd) return "(no focus)";
    for (const ControlPlace& place : kSelectorControls) {
      try {
        if (control(place.name).hwnd == hwnd) return place.name;
      } catch (const StepFailed&) {
        // Not this one, or not in the window: the layout test reports that.
      }
    }
    if (hwnd == window().handle()) return "(the window itself)";
    for (const Control& c : window().controls()) {
      if (c.hwnd == hwnd) return describe(c);
    }
    return "(a window outside the selector)";
  }

  std::string focusName() { return nameOf(window().focus()); }

  // Presses the key and waits for the focus to leave where it was; returns where it went.
  std::string pressAndFollowFocus(const Key& key) {
    const HWND before = window().focus();
    window().press({key});
    if (!waitUntil([&] { return window().focus() != before || !program().running(); }, Millis{3000})) {
      throw StepFailed("expected " + describe(key) + " to move the focus from " + nameOf(before) + ", it stayed");
    }
    if (!program().running()) throw StepFailed("expected " + describe(key) + " to move the focus, the program ended");
    return focusName();
  }

  // Tabs until the named control has the focus.
  void tabTo(const std::string& name) {
    std::vector<std::string> walk{focusName()};
    while (walk.back() != name) {
      if (walk.size() > kSelectorControls.size()) {
        std::string seen;
        for (const std::string& w : walk) seen += " " + w;
        throw StepFailed("expected Tab to reach " + name + ", it walked" + seen);
      }
      walk.push_back(pressAndFollowFocus(keys::Tab));
    }
  }

 private:
  std::vector<Association> associations_;  // before process_: removed after it is killed
  Process process_;
  std::optional<Window> window_;
};

}  // namespace e2e
