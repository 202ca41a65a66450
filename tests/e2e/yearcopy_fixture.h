#pragma once
// The copy program under test: installed as a user would have it, in "c:\Kestrelmark 2021" and
// started there, beside last year's folder "c:\2020 Kestrelmark" with its client files. The
// fixture makes both folders afresh, and always kills the program and removes them at the end.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assertions.h"
#include "driver/driver.h"
#include "driver/system.h"
#include "program_under_test.h"

namespace e2e {

inline const std::string kCopyCaption = "Copy Client Files - 2021 Kestrelmark";
inline const std::string kLastYear = "c:\\2020 Kestrelmark";
inline const std::string kInstalled = "c:\\Kestrelmark 2021";

// A 4 by 4 pixel JPEG of one flat colour, kTinyJpegColour, a picture the system can load.
inline const std::string kTinyJpeg(
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43"
    "\x00\x10\x0b\x0c\x0e\x0c\x0a\x10\x0e\x0d\x0e\x12\x11\x10\x13\x18\x28\x1a\x18\x16\x16\x18\x31\x23"
    "\x25\x1d\x28\x3a\x33\x3d\x3c\x39\x33\x38\x37\x40\x48\x5c\x4e\x40\x44\x57\x45\x37\x38\x50\x6d\x51"
    "\x57\x5f\x62\x67\x68\x67\x3e\x4d\x71\x79\x70\x64\x78\x5c\x65\x67\x63\xff\xdb\x00\x43\x01\x11\x12"
    "\x12\x18\x15\x18\x2f\x1a\x1a\x2f\x63\x42\x38\x42\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
    "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
    "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\xff\xc0\x00\x11\x08\x00\x04\x00\x04\x03"
    "\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xc4\x00\x15\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x05\xff\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\xff\xc4\x00\x15\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x05\x06\xff\xc4\x00\x14\x11\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\xae\x02\x44\xdb\xff\xd9",
    287);
inline constexpr COLORREF kTinyJpegColour = RGB(0xfe, 0xa7, 0x00);

class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    removeTree(kLastYear);
    removeTree(kInstalled);
    makeFolder(kInstalled);
    const std::string exe = kInstalled + "\\yearcopy.exe";
    if (!CopyFileA(programUnderTest().c_str(), exe.c_str(), FALSE))
      throw StepFailed("expected to install the program as " + quoted(exe) + ", error " + std::to_string(GetLastError()));
  }
  void TearDown() override {
    process_.kill();
    removeTree(kLastYear);
    removeTree(kInstalled);
  }

 public:

  // Starts the installed program in its own folder (the start-up folder) and waits for its window.
  Window& start() { return start(kInstalled + "\\yearcopy.exe", kInstalled); }
  // Starts the program by that path (another copy of it, or the installed one by another name)
  // in that folder.
  Window& start(const std::string& exe, const std::string& folder) {
    process_ = Process::start(exe, folder);
    window_.emplace(waitTopWindow(process_, kCopyCaption));
    return *window_;
  }
  Process& program() { return process_; }
  Window& window() {
    if (!window_) throw StepFailed("expected the copy window, the test has not started the program");
    return *window_;
  }

  // The control of that class whose top-left corner lies at the twips given (a drop-down
  // list's window is as high as its open list, so only the corner is compared).
  Control at(const std::string& className, int left, int top) {
    for (const Control& c : window().controls()) {
      if (c.className == className && c.rect.left == px(left) && c.rect.top == px(top)) return c;
    }
    throw StepFailed("expected a " + className + " at (" + std::to_string(px(left)) + ", " + std::to_string(px(top)) +
                     "); the window's controls:" + describe(window().controls()));
  }
  Control drive1() { return at("ComboBox", 585, 1005); }
  Control drive2() { return at("ComboBox", 3360, 1005); }
  Control dir1() { return at("ListBox", 585, 1380); }
  Control dir2() { return at("ListBox", 3360, 1380); }
  Control file1() { return at("ListBox", 585, 3030); }
  Control copyButton() { return window().control("Button", "COPY"); }
  Control exitButton() { return window().control("Button", "EXIT"); }

  // The row a drop-down list shows as chosen.
  static std::string chosen(const Control& combo) {
    const auto rows = comboBoxRows(combo.hwnd);
    const auto i = SendMessageW(combo.hwnd, CB_GETCURSEL, 0, 0);
    return i >= 0 && static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : "(none)";
  }

 private:
  Process process_;
  std::optional<Window> window_;
};

}  // namespace e2e
