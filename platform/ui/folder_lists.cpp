/*
 * Keeps the state of the drive, directory and file lists and refills it from Volumes. The lists do
 * not call each other: a drive or directory change runs onChange, where a program can pass the new
 * place on. New contents are fetched before members are overwritten, so a failed read leaves a
 * list intact. The restore methods put back saved state and tell the peer without running
 * onChange.
 */
#include "ui/folder_lists.h"

#include <algorithm>

#include "failure.h"

namespace ui {
namespace {

// The rows of a directory list at `path`: the root, each ancestor, the folder, its subfolders.
std::vector<DirRow> rowsFor(const std::string& path, const std::vector<std::string>& subfolders) {
  std::vector<DirRow> rows;
  // The path must be full, with a three-character root, since the walk below starts at index 3.
  const std::string root = path.substr(0, 3);  // "c:\"
  rows.push_back({root, root, 0, false});
  std::string at = root;
  std::size_t from = 3;
  while (from < path.size()) {
    // The last component has no backslash after it, so find returns npos and min cuts it to the
    // path's length. For "c:\a\b" the rows are "c:\" at depth 0, "a" at 1 and "b" at 2; subfolders
    // then get depth 3.
    const std::size_t end = std::min(path.find('\\', from), path.size());
    at = path.substr(0, end);
    rows.push_back({path.substr(from, end - from), at, static_cast<int>(rows.size()), false});
    from = end + 1;
  }
  // This must come before the subfolders are added, while the last row is still the folder itself.
  // For a root path that is the root row.
  rows.back().current = true;
  const int depth = static_cast<int>(rows.size());
  const std::string prefix = withBackslash(path);
  for (const auto& name : subfolders) rows.push_back({name, prefix + name, depth, false});
  return rows;
}

}  // namespace

bool matchesPattern(const std::string& name, const std::string& pattern) {
  // The general match below would demand a dot for "*.*", so names without one need this shortcut.
  if (pattern == "*.*" || pattern == "*") return true;
  // Greedy match with one point to come back to after the last "*".
  std::size_t n = 0, p = 0, star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lowerCase(pattern[p]) == lowerCase(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first takes no characters; resume records where its run begins.
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      // On a mismatch the last star takes one more character and matching restarts behind it. For
      // "a.b.kmx" against "*.kmx", the first dot matches but 'b' fails against 'k', so the star
      // grows until it covers "a.b".
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// ---- Drive list ------------------------------------------------------------------------------

DriveList::DriveList(ControlArgs args, Volumes& volumes) : Control(Kind::DriveList, std::move(args)), drives_(volumes.drives()) {
  const std::string current = volumes.currentFolder();
  // When no drive has the current folder's letter, index_ stays 0, the first drive.
  for (std::size_t i = 0; i < drives_.size(); ++i)
    if (!current.empty() && drives_[i].letter == lowerCase(current[0])) index_ = static_cast<int>(i);
}

std::string DriveList::drive() const {
  return drives_.empty() ? std::string{} : drives_[static_cast<std::size_t>(index_)].text();
}

void DriveList::pick(int index) {
  // Picking the drive already shown does nothing, so onChange does not run again.
  if (index < 0 || index >= static_cast<int>(drives_.size()) || index == index_) return;
  index_ = index;
  notifyPeer(Change::Selection);
  if (onChange) onChange();
}

void DriveList::restore(int index) {
  // The index is not checked, so it must be one that listIndex returned earlier.
  index_ = index;
  notifyPeer(Change::Selection);
}

// ---- Directory list --------------------------------------------------------------------------

DirList::DirList(ControlArgs args, Volumes& volumes)
    : Control(Kind::DirList, std::move(args)), volumes_(volumes), path_(volumes.currentFolder()) {
  std::vector<std::string> subfolders;
  try {
    subfolders = volumes_.subfolders(path_);
  } catch (const platform::Failure&) {
    // The start-up folder is shown even when its subfolders cannot be listed.
  }
  rows_ = rowsFor(path_, subfolders);
}

void DirList::setPath(const std::string& text) {
  // Both calls can throw, so they run before path_ or rows_ changes.
  const std::string folder = volumes_.resolveFolder(path_, text);
  auto subfolders = volumes_.subfolders(folder);
  path_ = folder;
  rows_ = rowsFor(folder, subfolders);
  notifyPeer(Change::Items);
  if (onChange) onChange();
}

void DirList::open(int i) {
  if (i < 0 || i >= static_cast<int>(rows_.size())) return;
  // The target is copied because setPath replaces rows_, which would destroy the string a
  // reference pointed to.
  const std::string target = rows_[static_cast<std::size_t>(i)].path;
  setPath(target);
}

void DirList::restore(State s) {
  path_ = std::move(s.path);
  rows_ = std::move(s.rows);
  notifyPeer(Change::Items);
}

// ---- File list -------------------------------------------------------------------------------

FileList::FileList(FileListArgs args, Volumes& volumes)
    : Control(Kind::FileList, std::move(args.control)),
      volumes_(volumes),
      path_(volumes.currentFolder()),
      pattern_(std::move(args.pattern)) {
  try {
    names_ = volumes_.files(path_, pattern_);
  } catch (const platform::Failure&) {
    // An unreadable start-up folder shows no files.
  }
}

void FileList::setPath(const std::string& folder) {
  const std::string full = volumes_.resolveFolder(path_, folder);
  auto names = volumes_.files(full, pattern_);
  path_ = full;
  names_ = std::move(names);
  // The old index counted rows of the previous folder, so the selection is cleared.
  index_ = -1;
  notifyPeer(Change::Items);
}

// An index out of range, including the -1 of no selection, makes at throw std::out_of_range.
const std::string& FileList::entry(int i) const { return names_.at(static_cast<std::size_t>(i)); }

void FileList::select(int i) {
  if (i < -1 || i >= listCount()) return;
  index_ = i;
  notifyPeer(Change::Selection);
}

void FileList::restore(State s) {
  path_ = std::move(s.path);
  names_ = std::move(s.names);
  index_ = s.index;
  notifyPeer(Change::Items);
}

}  // namespace ui
