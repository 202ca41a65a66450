#pragma once
// What the drive, directory and file lists read of the machine's drives and folders.
// Every call that cannot answer throws platform::Failure.
#include <string>
#include <vector>

namespace ui {

struct Drive {
  char letter = 'c';  // lower case
  std::string label;  // volume label, may be empty
  // As a drive list shows it: "c:" or "c: [LABEL]".
  std::string text() const { return std::string{letter, ':'} + (label.empty() ? "" : " [" + label + "]"); }
};

class Volumes {
 public:
  virtual ~Volumes() = default;
  virtual std::vector<Drive> drives() = 0;
  // The process's current folder, full path (backslash only at a drive's root).
  virtual std::string currentFolder() = 0;
  // The full path of the folder that `text` names: a drive text ("c:", "c: [LABEL]") means that
  // drive's current folder; other text is a path, absolute or relative to `base`. No trailing
  // backslash except at a drive's root. Fails when the drive is not ready (68) or the folder
  // does not exist (76).
  virtual std::string resolveFolder(const std::string& base, const std::string& text) = 0;
  // Names of the folder's subfolders, sorted case-insensitively. Fails when it cannot be listed.
  virtual std::vector<std::string> subfolders(const std::string& folder) = 0;
  // Names of the folder's files that match the pattern ("*.kmx": case-insensitive, the
  // extension matched whole), sorted case-insensitively. Fails when it cannot be listed.
  virtual std::vector<std::string> files(const std::string& folder, const std::string& pattern) = 0;
};

}  // namespace ui
