#pragma once
// The selector on a simulated Windows with a small HKEY_CLASSES_ROOT of its own.
#include <memory>
#include <set>
#include <string>

#include "sim/selector_api_sim.h"
#include "sim_fixture.h"
#include "wordpick/build_settings.h"
#include "wordpick/form1.h"

inline constexpr const char* kConfig = "C:\\users\\user1\\2021KMXConfig\\";
inline constexpr const char* kSettings = "C:\\users\\user1\\2021KMXConfig\\kmxwpcheck.txt";
inline constexpr const char* kWord = "C:\\Program Files\\Microsoft Office\\root\\Office16\\WINWORD.EXE";
inline constexpr const char* kWordPerfect = "C:\\Program Files\\Corel\\WordPerfect Office 2021\\Programs\\wpwin21.exe";
inline constexpr const char* kOpenOffice = "C:\\Program Files (x86)\\OpenOffice 4\\program\\soffice.exe";
inline constexpr const char* kLibreOffice = "C:\\Program Files\\LibreOffice\\program\\swriter.exe";
inline constexpr const char* kWordPad = "C:\\Program Files\\Windows NT\\Accessories\\write.exe";

class Selector : public SimWindows {
 protected:
  Selector() {
    // Keys every Windows has, around the extension keys the tests add.
    for (const char* key : {"*", ".bat", ".exe", ".txt", "AllFilesystemObjects", "CLSID", "Directory", "txtfile"})
      api.addKey(key);
  }

  void start() {
    form = std::make_unique<wordpick::Form1>(desktop, files, api);
    desktop.start(form->window());
  }

  // The buttons whose program the discovery may find, by name, that are enabled.
  std::set<std::string> enabledWordProcessors() const {
    std::set<std::string> on;
    for (ui::Button* b : {&form->Command3, &form->Command4, &form->Command5, &form->Command11, &form->Command13})
      if (b->enabled()) on.insert(b->name());
    return on;
  }

  sim::SimSelectorApi api{desktop.drives()};
  std::unique_ptr<wordpick::Form1> form;
};
