#pragma once
// Drive list, directory list and file list: the classic folder choosers.
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/paths.h"
#include "ui/volumes.h"

namespace ui {

class DriveList : public Control {
 public:
  DriveList(ControlArgs args, Volumes& volumes);  // starts at the current folder's drive

  // The drive as the list shows it: "c:" or "c: [LABEL]".
  std::string drive() const;
  const std::vector<Drive>& drives() const { return drives_; }
  int listIndex() const { return index_; }
  bool takesFocus() const override { return tabIndex() >= 0; }

  // The user picked row `index`: when that is another drive, the drive changes and onChange runs.
  void pick(int index);

  std::function<void()> onChange;

  // Puts the list back to a drive without raising onChange (recovery after a failed pick).
  void restore(int index);

 private:
  std::vector<Drive> drives_;
  int index_ = 0;
};

// One row of a directory list: the current folder's ancestors from the root down, the current
// folder itself, then its subfolders.
struct DirRow {
  std::string text;  // what the row shows: "c:\" for the root, else the folder's name
  std::string path;  // full path
  int depth = 0;     // indentation level
  bool current = false;
  bool operator==(const DirRow&) const = default;
};

class DirList : public Control {
 public:
  DirList(ControlArgs args, Volumes& volumes);  // starts at the current folder

  const std::string& path() const { return path_; }
  // Moves to the folder `text` names (a drive text moves to that drive's current folder) and
  // runs onChange inside the assignment. Fails, leaving the list as it was, when the folder
  // cannot be shown; a failure of onChange passes through after the path has changed.
  void setPath(const std::string& text);
  const std::vector<DirRow>& rows() const { return rows_; }
  bool takesFocus() const override { return tabIndex() >= 0; }

  // The user opened row `i` (double-click or Enter).
  void open(int i);

  std::function<void()> onChange;

  // Puts the list back to an earlier state without raising onChange.
  struct State {
    std::string path;
    std::vector<DirRow> rows;
  };
  State state() const { return {path_, rows_}; }
  void restore(State s);

 private:
  Volumes& volumes_;
  std::string path_;
  std::vector<DirRow> rows_;
};

struct FileListArgs {
  ControlArgs control;
  std::string pattern = "*.*";
};

class FileList : public Control {
 public:
  FileList(FileListArgs args, Volumes& volumes);  // starts at the current folder

  const std::string& path() const { return path_; }
  // Lists the folder's files that match the pattern. Fails, leaving the list as it was, when
  // the folder cannot be listed.
  void setPath(const std::string& folder);
  const std::string& pattern() const { return pattern_; }
  int listCount() const { return static_cast<int>(names_.size()); }
  // Entry i from 0: the name without folder.
  const std::string& entry(int i) const;
  int listIndex() const { return index_; }
  void select(int i);  // the user highlights an entry
  bool takesFocus() const override { return tabIndex() >= 0; }

  struct State {
    std::string path;
    std::vector<std::string> names;
    int index = -1;
  };
  State state() const { return {path_, names_, index_}; }
  void restore(State s);

 private:
  Volumes& volumes_;
  std::string path_;
  std::string pattern_;
  std::vector<std::string> names_;
  int index_ = -1;
};

// Whether a file name matches a list pattern as Windows users know it: "*" any run of
// characters, "?" any one, case-insensitive, the whole name ("*.kmx" takes "c.KMX", not
// "d.kmx.bak"); "*.*" takes every name, also one without a dot.
bool matchesPattern(const std::string& name, const std::string& pattern);

}  // namespace ui
