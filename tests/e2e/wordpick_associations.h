#pragma once
// The selector against real file associations in the prefix: placeholder programs at the paths
// where real installations put them, and the configuration folder cleared before each test.
#include <windows.h>

#include <string>
#include <vector>

#include "wordpick_fixture.h"

namespace e2e {

inline const std::string kWordExe = "C:\\Program Files\\Microsoft Office\\root\\Office16\\WINWORD.EXE";
inline const std::string kWordPerfectExe = "C:\\Program Files\\Corel\\WordPerfect Office 2021\\Programs\\wpwin21.exe";
inline const std::string kOpenOfficeExe = "C:\\Program Files (x86)\\OpenOffice 4\\program\\soffice.exe";
inline const std::string kLibreOfficeExe = "C:\\Program Files\\LibreOffice\\program\\swriter.exe";
inline const std::string kWriteExe = "C:\\Windows\\write.exe";

// Makes the folders of a Windows path and an empty file at its end, as an installed program.
inline void placeProgram(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  if (!fileExists(path)) writeFile(path, "");
}

// Takes the prefix's own ".rtf" class away for the length of a test: no document kind then has
// a program.
class NoRtfProgram {
 public:
  NoRtfProgram() {
    char value[256] = {};
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, ".rtf", value, &size) == ERROR_SUCCESS) previous_ = value;
    RegSetValueA(HKEY_CLASSES_ROOT, ".rtf", REG_SZ, "", 0);
  }
  ~NoRtfProgram() {
    RegSetValueA(HKEY_CLASSES_ROOT, ".rtf", REG_SZ, previous_.c_str(), static_cast<DWORD>(previous_.size()));
  }
  NoRtfProgram(const NoRtfProgram&) = delete;
  NoRtfProgram& operator=(const NoRtfProgram&) = delete;

 private:
  std::string previous_ = "rtffile";
};

class AssociationTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    CreateDirectoryA(configFolder().c_str(), nullptr);
    for (const auto& p : {kWordExe, kWordPerfectExe, kOpenOfficeExe, kLibreOfficeExe, kWriteExe}) placeProgram(p);
  }

  std::vector<std::string> associationTable() { return listBoxRows(control("List1").hwnd); }
  std::string discoveryLog() { return control("Label1").text; }
  Control button(const std::string& caption) { return window().control("Button", caption); }

  // Clicks a button whose handler shows a message box, and returns the box, still open.
  MessageBoxInfo clickForMessage(const std::string& caption) {
    window().click(button(caption));
    return waitMessageBox(program());
  }
};

}  // namespace e2e
