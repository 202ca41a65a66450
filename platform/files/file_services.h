#pragma once
// The file services both programs use. Every file they open is file number 1 and at most one
// is open at a time. Each operation throws platform::Failure with a numeric code on failure.
#include <string>

namespace files {

class FileServices {
 public:
  virtual ~FileServices() = default;

  // Closes every open file, also one left open by an earlier failure. No-op when none is open.
  virtual void closeAll() = 0;
  // Creates the file or empties an existing one. Fails (75) when it cannot be written or names
  // a folder; fails (76) when its folder does not exist; fails (55) when file 1 is open.
  virtual void openForOutput(const std::string& path) = 0;
  // Writes the text then CR LF, bare, to file number 1 (52 when none is open).
  virtual void printLine(const std::string& text) = 0;
  // Opens for reading only; nothing is read. 53 missing, 76 no folder, 75 unreadable.
  virtual void openForInput(const std::string& path) = 0;
  // Makes one folder; its parent must exist (76). Fails (75) when it exists already.
  virtual void makeDirectory(const std::string& path) = 0;
  // Copies the whole file, replacing a target of the same name whole or not at all. A copy
  // cut short, by a failure or by the end of the process, leaves no part of the new file as
  // the target. It may keep working files in the target's folder until finishCopies.
  virtual void copyFile(const std::string& source, const std::string& target) = 0;
  // Ends a run of copies into `folder`: removes the copy service's own working files there,
  // this run's and those of any copy cut short before, except those that another running copy
  // is still writing. Never fails.
  virtual void finishCopies(const std::string& folder) noexcept = 0;
};

}  // namespace files
